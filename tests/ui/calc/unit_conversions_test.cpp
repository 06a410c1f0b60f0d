// The prompt converters, the shortcut conversions and the whole-table conversion.

#include "ui/calc/unit_conversions.h"

#include <gtest/gtest.h>

namespace terrion {
namespace {

struct ConverterCase {
    const char* menu;
    const char* answer;
    const char* sentence;
    const char* clipboard;
};

class PromptConverterTest : public ::testing::TestWithParam<ConverterCase> {};

TEST_P(PromptConverterTest, SentenceAndClipboard) {
    const auto& c = GetParam();
    const PromptConverter* conv = FindConverter(c.menu);
    ASSERT_NE(conv, nullptr);
    const CalcOutcome r = RunPromptConverter(*conv, c.answer);
    if (!*c.sentence) {
        EXPECT_EQ(r.kind, CalcOutcome::Nothing);
        return;
    }
    EXPECT_EQ(r.kind, CalcOutcome::Result);
    EXPECT_EQ(r.text, c.sentence);
    EXPECT_EQ(r.clipboard, c.clipboard);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, PromptConverterTest,
    ::testing::Values(
        ConverterCase{"mnuConvChains", "10.05", "10.05 Chains = 663.3 feet", "663.3"},
        ConverterCase{"mnuConvLinks", "5", "5 Links = 3.3 feet", "3.3"},
        ConverterCase{"mnuConvRods", "1", "1 Rods = 16.5 feet", "16.5"},
        ConverterCase{"mnuConvPerches", "1", "1 Perches = 16.5 feet", "16.5"},
        ConverterCase{"mnuConvFurlongs", "1", "1 Furlongs = 660.0 feet", "660.0"},
        ConverterCase{"mnuConvInches", "1", "1 Inches = 0.0833 feet", "0.0833"},
        ConverterCase{"mnuFeet2Meters", "100", "100 Feet = 30.4785 Meters", "30.4785"},
        ConverterCase{"mnuMeters2Feet", "100", "100 Meters = 328.1 Feet", "328.1"},
        ConverterCase{"mnuConvFeet", "100", "100 Meters = 328.1 Feet", "328.1"},
        ConverterCase{"mnuConvYardsM", "100", "100 Meters = 109.3667 Yards", "109.3667"},
        ConverterCase{"mnuConvChains", "  7", "  7 Chains = 462.0 feet", "462.0"},
        ConverterCase{"mnuConvChains", "", "", ""}, ConverterCase{"mnuConvChains", "   ", "", ""},
        ConverterCase{"mnuConvChains", "ten", "", ""}));

TEST(PromptConverter, PromptText) {
    EXPECT_EQ(ConverterPrompt(*FindConverter("mnuConvLinks")),
              "Enter Links.\r\nThe result can be pasted from the clipboard.");
}

TEST(ShortcutConversion, FocusedField) {
    EXPECT_EQ(ShortcutConversion("2.5", kChainFeet), "165.0");
    EXPECT_EQ(ShortcutConversion("2", kPerchFeet), "33.0");
    EXPECT_FALSE(ShortcutConversion("", kChainFeet));
    EXPECT_FALSE(ShortcutConversion("N", kChainFeet));
}

CourseGrid gridOf(std::vector<const char*> rows) {
    CourseGrid g;
    std::vector<CourseRow> rs;
    for (const char* r : rows) rs.push_back(RowFromText(r));
    rs.emplace_back();
    g.assignRows(std::move(rs));
    return g;
}

TEST(GlobalConversion, FeetToMetersRoundsToHundredths) {
    CourseGrid g = gridOf({"N\t45\t\t\tE\t100", "\t\t\t\t\t\t500\t600\tL", "\t\t\t\t\t\t\t\t\tC"});
    GlobalPlan plan = PlanGlobalConversion(g, true);
    ASSERT_TRUE(plan.failure.empty());
    ApplyPlan(g, plan);
    EXPECT_EQ(g.cell(1, ColDistance), "30.48");
    EXPECT_EQ(g.cell(1, ColChord), "");
    EXPECT_EQ(g.cell(1, ColRadius), "");
    EXPECT_EQ(g.cell(2, ColChord), "152.39");
    EXPECT_EQ(g.cell(2, ColRadius), "182.87");
    EXPECT_EQ(g.cell(1, ColDeg), "45");
}

TEST(GlobalConversion, RoundTripMayDifferInTheSecondDecimal) {
    EXPECT_EQ(ConvertLength("100", true), "30.48");
    EXPECT_EQ(ConvertLength("30.48", false), "100");
    EXPECT_EQ(ConvertLength("1", true), "0.3");
    EXPECT_EQ(ConvertLength("0.3", false), "0.98");
    EXPECT_EQ(ConvertLength("  12.5 ", false), "41.01");
    EXPECT_EQ(ConvertLength("3.281", true), "1");
}

TEST(GlobalConversion, ZeroAndNegativeLengths) {
    EXPECT_EQ(ConvertLength("0", false), "0");
    EXPECT_EQ(ConvertLength("-100", true), "-30.48");
    EXPECT_FALSE(ConvertLength("", true));
}

TEST(GlobalConversion, UnconvertibleCellIsNamedAndNothingChanges) {
    CourseGrid g = gridOf({"N\t\t\t\t\t100", "E\t\t\t\t\tabc", "S\t\t\t\t\t1e9"});
    GlobalPlan plan = PlanGlobalConversion(g, true);
    EXPECT_NE(plan.failure.find("Row 2, Distance"), std::string::npos) << plan.failure;
    ApplyPlan(g, plan);
    EXPECT_EQ(g.cell(1, ColDistance), "100");
    g.setCell(2, ColDistance, "5");
    plan = PlanGlobalConversion(g, false);  // 1e9 ft * 3.281 * 100 leaves the 32-bit range
    EXPECT_NE(plan.failure.find("Row 3, Distance"), std::string::npos) << plan.failure;
}

} // namespace
} // namespace terrion
