// Number texts as the user sees them: digit patterns, the named formats, half-away rounding
// on the exact binary value, and the shortest plain form.

#include "model/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace terrion {
namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatNumberTest,
    ::testing::Values(
        FormatCase{153.1, "##0.0###", "153.1"}, FormatCase{0.5, "##0.0###", "0.5"},
        FormatCase{2, "##0.0###", "2.0"}, FormatCase{1.23456, "##0.0###", "1.2346"},
        FormatCase{0.00004, "##0.0###", "0.0"}, FormatCase{0.00005, "##0.0###", "0.0001"},
        FormatCase{1.5, "0.0##", "1.5"}, FormatCase{0.0123, "0.0##", "0.012"},
        FormatCase{0.0125, "0.0##", "0.013"},  // 0.0125 is just above the tie in binary
        FormatCase{3.6, "###", "4"}, FormatCase{0.4, "###", ""}, FormatCase{0.5, "###", "1"},
        FormatCase{2.5, "###", "3"}, FormatCase{-2.5, "###", "-3"}, FormatCase{-0.3, "###", ""},
        FormatCase{1234567, "###", "1234567"}, FormatCase{5, "##.###", "5."},
        FormatCase{0.5, "##.###", ".5"}, FormatCase{49.12345, "##.###", "49.123"},
        FormatCase{59.9996, "##.###", "60."}, FormatCase{3, "#.##", "3."},
        FormatCase{0.333, "#.##", ".33"}, FormatCase{231.4, "##0", "231"},
        FormatCase{0.2, "##0", "0"}, FormatCase{43560, "Standard", "43,560.00"},
        FormatCase{1000000, "standard", "1,000,000.00"}, FormatCase{0.004, "Standard", "0.00"},
        FormatCase{0.005, "Standard", "0.01"}, FormatCase{-1234.5, "Standard", "-1,234.50"},
        FormatCase{999.995, "Standard", "1,000.00"}, FormatCase{22.956841138659, "Standard", "22.96"},
        FormatCase{0.0012, "Percent", "0.12%"}, FormatCase{1, "Percent", "100.00%"},
        FormatCase{1.005, "Standard", "1.00"}));  // 1.005 lies below the tie in binary

TEST(FormatNumber, NonFiniteGivesEmptyText) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "Standard"), "");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "###"), "");
}

TEST(FormatNumber, HugeAndTinyValues) {
    EXPECT_EQ(FormatNumber(1e30, "###"), "1000000000000000019884624838656");
    EXPECT_EQ(FormatNumber(1e-300, "0.0##"), "0.0");
}

TEST(PlainNumber, ShortestWithoutExponent) {
    EXPECT_EQ(PlainNumber(0.1), "0.1");
    EXPECT_EQ(PlainNumber(1000.0), "1000");
    EXPECT_EQ(PlainNumber(1e21), "1000000000000000000000");
    EXPECT_EQ(PlainNumber(1.5e-7), "0.00000015");
    EXPECT_EQ(PlainNumber(-39.5), "-39.5");
    EXPECT_EQ(PlainNumber(0.1f), "0.1");
    EXPECT_EQ(PlainNumber(3.281f), "3.281");
    EXPECT_EQ(SignedNumberText(50), " 50");
    EXPECT_EQ(SignedNumberText(-3), "-3");
    EXPECT_EQ(SignedNumberText(-0.0), " 0");
    EXPECT_EQ(PlainNumber(-0.0), "0");
}

} // namespace
} // namespace terrion
