// Course descriptions for the reference list, Copy Data and the command line, and the sample
// lots drawn.

#include "engine/descriptions.h"
#include "engine/reports.h"
#include "engine_fixture.h"
#include "ui/main/sample_lots.h"

namespace terrion {
namespace {

struct DescriptionCase {
    std::vector<const char*> rows;
    int row;
    const char* expected;
};

// The descriptions as `terrion describe` prints them: each row's, then a line feed.
std::string lines(const std::vector<std::string>& d) {
    std::string out;
    for (size_t r = 1; r < d.size(); ++r) out += d[r] + "\n";
    return out;
}

class DescriptionTest : public EngineFixture,
                        public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(DescriptionTest, Text) {
    const auto& c = GetParam();
    CourseGrid g;
    std::vector<CourseRow> rs;
    for (const char* r : c.rows) rs.push_back(RowFromText(r));
    rs.emplace_back();
    g.assignRows(rs);
    draw(g);
    const std::string printed = DescriptionLines(state, g);
    EXPECT_EQ(BuildDescriptions(state, g)[c.row], c.expected);
    EXPECT_EQ(DescriptionOf(state, c.row), c.expected);
    EXPECT_EQ(printed, lines(BuildDescriptions(state, g)));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DescriptionTest,
    ::testing::Values(
        DescriptionCase{{"N\t45\t\t\tE\t1000"}, 1, " N 45\xC2\xB0 E 1000"},
        DescriptionCase{{"+\t20\t\t\t\t400"}, 1, " + 20\xC2\xB0 400"},
        DescriptionCase{{"N\t45\t\t\tW\t\t500\t600\tL"}, 1,
                        " N 45\xC2\xB0 W, chord 500, radius 600, left"},
        DescriptionCase{{"\t\t\t\t\t\t\t600\tR\tC"}, 1, " Back to pob, radius 600, right"},
        DescriptionCase{{"E\t\t\t\t\t100\t\t\t\tO", "\t\t\t\t\t\t\t600\tR\tC"}, 2,
                        " Close, radius 600, right"},
        DescriptionCase{{"N\t0\t30\t\tE\t10"}, 1, " N 30' E 10"},
        DescriptionCase{{"N\t10\t5\t7.5\tE\t10"}, 1, " N 10\xC2\xB0 5' 7.5\" E 10"},
        DescriptionCase{{"\t\t\t\tE\t10"}, 1, " 10"},
        DescriptionCase{{"S\t\t\t\t\t1000\t\t\t\tB"}, 1, " S 1000"},
        DescriptionCase{{"N\t\t\t\t\t5\t\t\t\tN"}, 1, "New"},
        DescriptionCase{{"N\t\t\t\t\t5"}, 2, ""}));  // the spare row

CourseGrid sampleGrid(int n) {
    CourseGrid g;
    std::vector<CourseRow> rs;
    for (const auto& t : SampleLotRows(n)) rs.push_back(RowFromText(t));
    rs.emplace_back();
    g.assignRows(rs);
    return g;
}

TEST_F(EngineFixture, SampleOneCopyData) {
    CourseGrid g = sampleGrid(1);
    draw(g);
    const std::string text = DescriptionsText(BuildDescriptions(state, g));
    EXPECT_EQ(text,
              " S 1000\r\n N 45\xC2\xB0 E 1000\r\n S 45\xC2\xB0 E 400\r\n + 20\xC2\xB0 400\r\n"
              " - 40\xC2\xB0 400\r\n S 45\xC2\xB0 W 1000\r\n"
              " N 45\xC2\xB0 W, chord 500, radius 600, left\r\n"
              " Back to pob, radius 600, right\r\n\r\n");
}

TEST_F(EngineFixture, SampleThreeDescriptions) {
    CourseGrid g = sampleGrid(3);
    draw(g);
    auto d = BuildDescriptions(state, g);
    EXPECT_EQ(DescriptionLines(state, g), lines(d));
    EXPECT_EQ(d[1], " E 1000");
    EXPECT_EQ(d[6].rfind(" Close", 0), 0u);
    EXPECT_EQ(d[12].rfind(" Close", 0), 0u);
    EXPECT_EQ(d[7], "New");
    EXPECT_EQ(d[10], "New");
}

TEST_F(EngineFixture, DescriptionsNeverReadPastTheComputedTable) {
    CourseGrid g = sampleGrid(1);
    draw(g);
    g.appendRow(RowFromText("N\t\t\t\t\t5\t\t\t\tC"));  // the grid grew after the draw
    g.appendRow();
    auto d = BuildDescriptions(state, g);
    EXPECT_EQ(DescriptionLines(state, g), lines(d));
    EXPECT_EQ(d.size(), static_cast<size_t>(g.rowCount()));
    EXPECT_EQ(d[g.rowCount() - 2], " N 5");
}

// Every sample draws without a message, with finite results, and twice the same.
class SampleTest : public EngineFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SampleTest, DrawsCleanly) {
    CourseGrid g = sampleGrid(GetParam());
    draw(g);
    EXPECT_TRUE(sink.messages.empty()) << sink.messages.front();
    EXPECT_EQ(state.DrawFailed, 0);
    EXPECT_TRUE(allFinite(map));
    EXPECT_TRUE(map.ofKind(Primitive::Text).size() == 1u);  // only the end mark
    const std::string first = map.dump();
    draw(g);
    EXPECT_EQ(map.dump(), first);
    EXPECT_FALSE(GapCommand(state, g, {map}, sink).warning);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, ::testing::Range(1, kSampleLotCount + 1));

TEST_F(EngineFixture, SampleTwoClosesToItsStartPoint) {
    CourseGrid g = sampleGrid(2);
    draw(g);
    EXPECT_EQ(state.PobX, 0);
    EXPECT_EQ(state.PobY, 0);
    EXPECT_NEAR(map.currentX(), 0, 1e-3);
    EXPECT_NEAR(map.currentY(), 0, 1e-3);
}

} // namespace
} // namespace terrion
