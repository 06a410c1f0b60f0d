// Closing legs, running area and perimeter, and the area texts.

#include "engine/closure.h"
#include "engine/course_table.h"
#include "engine_fixture.h"

namespace terrion {
namespace {

// Builds the table and runs the drawing pass at a fixed scale.
struct PassFixture : EngineFixture {
    std::string pass(const CourseGrid& g, float scale) {
        EXPECT_TRUE(BuildCourseTable(state, g, sink));
        state.DrawScale = scale;
        DrawTargets t{map, nullptr};
        return DrawMap(state, t, sink);
    }
};

TEST_F(PassFixture, ClockwiseSquareArea) {
    state.AreaOn = 1;
    ASSERT_EQ(pass(GridOf({"N\t\t\t\t\t1000", "E\t\t\t\t\t1000", "S\t\t\t\t\t1000",
                           "\t\t\t\t\t\t\t\t\tC"}),
                   2),
              "");
    EXPECT_FLOAT_EQ(state.AreaSum, 4e6f);
    ASSERT_TRUE(MakeAreaTexts(state));
    EXPECT_EQ(state.AcresText, "22.96 acres [1,000,000.00 sq ft]");
    EXPECT_EQ(state.MetricText, "1000000 Square Meters [100.00 Ha]");
}

TEST_F(PassFixture, CounterclockwiseSquareHasNegativeSumAndSameTexts) {
    state.AreaOn = 1;
    ASSERT_EQ(pass(GridOf({"E\t\t\t\t\t1000", "N\t\t\t\t\t1000", "W\t\t\t\t\t1000",
                           "\t\t\t\t\t\t\t\t\tC"}),
                   2),
              "");
    EXPECT_FLOAT_EQ(state.AreaSum, -4e6f);
    ASSERT_TRUE(MakeAreaTexts(state));
    EXPECT_EQ(state.AcresText, "22.96 acres [1,000,000.00 sq ft]");
}

TEST_F(PassFixture, ExactCloseHasZeroClosingLeg) {
    state.PerimeterOn = 1;
    ASSERT_EQ(pass(GridOf({"N\t\t\t\t\t100", "E\t\t\t\t\t100", "S\t\t\t\t\t100", "W\t\t\t\t\t100",
                           "\t\t\t\t\t\t\t\t\tC"}),
                   1),
              "");
    EXPECT_NEAR(state.Perimeter, 400, 1e-3);
    EXPECT_NEAR(state.LastX, 0, 1e-3);
    EXPECT_NEAR(state.LastY, 0, 1e-3);
}

TEST_F(PassFixture, WithoutCloseRowLastPointStaysZero) {
    ASSERT_EQ(pass(GridOf({"N\t\t\t\t\t100", "E\t\t\t\t\t100"}), 1), "");
    EXPECT_EQ(state.LastX, 0);
    EXPECT_EQ(state.LastY, 0);
    EXPECT_NEAR(state.PenX, 100, 1e-3);
}

struct CurvedCloseCase {
    const char* lastLeg;
    bool closes;
};

class CurvedCloseTest : public PassFixture, public ::testing::WithParamInterface<CurvedCloseCase> {};

TEST_P(CurvedCloseTest, RadiusSixHundred) {
    ASSERT_EQ(pass(GridOf({GetParam().lastLeg, "\t\t\t\t\t\t\t600\tR\tC"}), 1), "");
    auto texts = map.ofKind(Primitive::Text);
    if (GetParam().closes) {
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(map.ofKind(Primitive::Arc).size(), 1u);
        EXPECT_NEAR(state.PenX, 0, 1e-2);
    } else {
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].text, "x");
        EXPECT_EQ(texts[1].text, "CANNOT CLOSE.");
        EXPECT_EQ(texts[2].text, "Error int curve");
        EXPECT_EQ(texts[1].color, kDarkRed);
        EXPECT_EQ(map.left(), -360);
        EXPECT_EQ(state.ClosePending, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, CurvedCloseTest,
                         ::testing::Values(CurvedCloseCase{"E\t\t\t\t\t1100", true},
                                           CurvedCloseCase{"E\t\t\t\t\t1300", false}));

TEST_F(PassFixture, LeftSideFailureText) {
    ASSERT_EQ(pass(GridOf({"E\t\t\t\t\t1300", "\t\t\t\t\t\t\t600\tL\tC"}), 1), "");
    EXPECT_EQ(map.ofKind(Primitive::Text).back().text, "Error in curve");
}

TEST_F(PassFixture, AreaCountsFromTheLastPointOfBeginning) {
    state.AreaOn = 1;
    state.PerimeterOn = 1;
    ASSERT_EQ(pass(GridOf({"S\t\t\t\t\t500\t\t\t\tB", "E\t\t\t\t\t300", "S\t\t\t\t\t100\t\t\t\tB",
                           "E\t\t\t\t\t10", "S\t\t\t\t\t10", "W\t\t\t\t\t10", "\t\t\t\t\t\t\t\t\tC"}),
                   1),
              "");
    ASSERT_TRUE(MakeAreaTexts(state));
    EXPECT_NEAR(std::fabs(state.AreaSum), 100, 1e-3);
    EXPECT_NEAR(state.Perimeter, 40, 1e-3);
}

TEST_F(PassFixture, TinyAreaHasEmptyWholePart) {
    state.AreaOn = 1;
    ASSERT_EQ(pass(GridOf({"N\t\t\t\t\t0.5", "E\t\t\t\t\t0.5", "\t\t\t\t\t\t\t\t\tC"}), 1), "");
    ASSERT_TRUE(MakeAreaTexts(state));
    EXPECT_EQ(state.MetricText.rfind(" Square Meters [", 0), 0u);
}

TEST_F(PassFixture, NotANumberFailsThePass) {
    EXPECT_EQ(pass(GridOf({"N\t\t\t\t\tabc"}), 1), "Error in drawing map (drawmap)");
    EXPECT_EQ(pass(GridOf({"N\t\t\t\t\t 12 "}), 1), "");
}

} // namespace
} // namespace terrion
