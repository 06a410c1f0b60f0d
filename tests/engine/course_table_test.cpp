// The table build: bearings and turns to screen angles, tangent curves, completed chords and
// arcs, and point numbers.

#include "engine/course_table.h"
#include "engine_fixture.h"

namespace terrion {
namespace {

struct DirectionCase {
    std::vector<const char*> rows;
    int row;
    double direction;
};

class DirectionTest : public EngineFixture, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionTest, ScreenAngle) {
    const auto& c = GetParam();
    CourseGrid g;
    std::vector<CourseRow> rs;
    for (const char* r : c.rows) rs.push_back(RowFromText(r));
    rs.emplace_back();
    g.assignRows(rs);
    ASSERT_TRUE(BuildCourseTable(state, g, sink));
    EXPECT_NEAR(state.CourseTable[c.row].direction, c.direction, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Bearings, DirectionTest,
    ::testing::Values(
        DirectionCase{{"E\t\t\t\t\t100"}, 1, 0}, DirectionCase{{"W\t\t\t\t\t100"}, 1, -180},
        DirectionCase{{"E\t30\t\t\t\t100"}, 1, 0},  // typed degrees give way to 90
        DirectionCase{{"N\t45\t\t\tE\t100"}, 1, -45}, DirectionCase{{"S\t45\t\t\tW\t100"}, 1, 135},
        DirectionCase{{"N\t45\t\t\tW\t100"}, 1, -135}, DirectionCase{{"S\t45\t\t\tE\t100"}, 1, 45},
        DirectionCase{{"N\t\t\t\t\t100"}, 1, -90}, DirectionCase{{"S\t\t\t\t\t100"}, 1, 90},
        DirectionCase{{"N\t10\t30\t36\tE\t100"}, 1, 10.51 - 90},
        DirectionCase{{"N\t45\t\t\tE\t100", "+\t20\t\t\t\t100"}, 2, -25},
        DirectionCase{{"N\t45\t\t\tE\t100", "+\t20\t\t\t\t100", "-\t40\t\t\t\t100"}, 3, -65},
        DirectionCase{{"N\t45\t\t\tE\t100", "+\t20\t\t\tE\t100"}, 2, 20},  // not a turn
        DirectionCase{{"S\t\t\t\t\t100", "\t\t\t\t\t300\t\t500\tR"}, 2, 90 + 17.1887},
        DirectionCase{{"S\t\t\t\t\t100", "\t\t\t\t\t300\t\t500\tR", "\t\t\t\t\t50"}, 3,
                      90 + 34.3775},
        DirectionCase{{"S\t\t\t\t\t100", "\t\t\t\t\t300\t\t500\tL"}, 2, 90 - 17.1887},
        DirectionCase{{"S\t\t\t\t\t100", "\t\t\t\t\t300\t\t500\tr"}, 2, 0},  // no side: empty
        DirectionCase{{"S\t\t\t\t\t100", "\t\t\t\t\t50"}, 2, 90}));

TEST_F(EngineFixture, ArcIsCompletedButTangentRuleReadsTypedDistance) {
    CourseGrid g = GridOf({"S\t\t\t\t\t100", "\t\t\t\t\t\t500\t600\tL"});
    ASSERT_TRUE(BuildCourseTable(state, g, sink));
    const auto& row = state.CourseTable[2];
    EXPECT_FALSE(row.hasDirection);
    EXPECT_EQ(row.direction, 0);
    ASSERT_EQ(row.distance.kind, TableCell::Number);
    EXPECT_NEAR(row.distance.value, 2 * 600 * std::asin(500.0 / 1200), 0.05);
}

TEST_F(EngineFixture, ChordIsCompletedFromArc) {
    CourseGrid g = GridOf({"N\t\t\t\t\t300\t\t500\tR"});
    ASSERT_TRUE(BuildCourseTable(state, g, sink));
    EXPECT_NEAR(state.CourseTable[1].chord.value, 2 * 500 * std::sin(0.3), 0.01);
}

TEST_F(EngineFixture, PointNumbers) {
    CourseGrid g = GridOf({"S\t\t\t\t\t100", "\t\t\t\t\t\t\t\t\tB", "E\t\t\t\t\t100\t\t\t\tO",
                           "\t\t\t\t\t\t\t\t\tN", "N\t\t\t\t\t100", "\t\t\t\t\t\t\t\t\tC"});
    ASSERT_TRUE(BuildCourseTable(state, g, sink));
    std::vector<int> numbers;
    for (int i = 1; i <= 6; ++i) numbers.push_back(state.CourseTable[i].pointNumber);
    EXPECT_EQ(numbers, (std::vector<int>{1, 1, 2, 2, 3, 4}));
}

TEST_F(EngineFixture, TableHasOneRowMoreThanTheGrid) {
    CourseGrid g = GridOf({"S\t\t\t\t\t100"});
    ASSERT_TRUE(BuildCourseTable(state, g, sink));
    EXPECT_EQ(state.CourseTable.size(), static_cast<size_t>(g.rowCount() + 1));
}

} // namespace
} // namespace terrion

#include <random>

namespace terrion {
namespace {

// A table built over the previous one (reusing unchanged rows) equals a table built afresh,
// through random typing, inserting and removing of rows.
TEST(CourseTableReuse, MatchesAFreshBuildThroughRandomEdits) {
    const char* const texts[] = {"N\t45\t\t\tE\t100",      "+\t20\t\t\t\t50",
                                 "-\t10\t30\t\t\t70",       "\t\t\t\t\t300\t\t500\tR",
                                 "\t\t\t\t\t300\t\t500\tL", "\t\t\t\t\t40",
                                 "S\t\t\t\t\t1000\t\t\t\tB", "\t\t\t\t\t\t\t\t\tN",
                                 "E\t\t\t\t\t10\t\t\t\tO",  "N\t\t\t\t\t\t300\t100\tR",
                                 "\t\t\t\t\t\t\t600\tR\tC"};
    std::mt19937 rng(7);
    auto pick = [&] { return RowFromText(texts[rng() % std::size(texts)]); };
    CourseGrid g;
    std::vector<CourseRow> rows;
    for (int i = 0; i < 40; ++i) rows.push_back(pick());
    rows.emplace_back();
    g.assignRows(rows);
    EngineState incremental;
    RecordingSink sinkA;
    for (int step = 0; step < 300; ++step) {
        const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(g.rowCount() - 2));
        switch (rng() % 4) {
        case 0: g.setRow(r, pick()); break;
        case 1: g.insertRow(r, pick()); break;
        case 2:
            if (g.rowCount() > 4) g.removeRow(r);
            break;
        default: g.setCell(r, static_cast<int>(rng() % kCourseColumns), std::to_string(rng() % 90));
        }
        incremental.LastDir = 0;
        sinkA.messages.clear();
        ASSERT_TRUE(BuildCourseTable(incremental, g, sinkA));
        EngineState fresh;
        RecordingSink sinkB;
        ASSERT_TRUE(BuildCourseTable(fresh, g, sinkB));
        ASSERT_EQ(sinkA.messages, sinkB.messages) << "step " << step;
        ASSERT_EQ(incremental.CourseTable.size(), fresh.CourseTable.size());
        ASSERT_EQ(incremental.LastDir, fresh.LastDir);
        for (size_t i = 0; i < fresh.CourseTable.size(); ++i) {
            const auto& a = incremental.CourseTable[i];
            const auto& b = fresh.CourseTable[i];
            const auto cell = [](const TableCell& c) {
                return std::tuple(c.kind, c.strictOk, c.value);
            };
            ASSERT_EQ(std::tuple(a.direction, a.hasDirection, a.cosA, a.sinA, a.sideIsR, a.flag,
                                 a.trimmedFlag, a.pointNumber, cell(a.distance), cell(a.radius),
                                 cell(a.chord)),
                      std::tuple(b.direction, b.hasDirection, b.cosA, b.sinA, b.sideIsR, b.flag,
                                 b.trimmedFlag, b.pointNumber, cell(b.distance), cell(b.radius),
                                 cell(b.chord)))
                << "step " << step << " row " << i;
        }
    }
}

} // namespace
} // namespace terrion
