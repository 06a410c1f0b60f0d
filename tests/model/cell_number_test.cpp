// The two readings of a cell: its numeric value (number at the start, 0 when none) and the
// strict conversion (the whole text must be a number).

#include "model/cell_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace terrion {
namespace {

struct CellCase {
    const char* text;
    double value;
    bool strictOk;
};

class CellNumberTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellNumberTest, Reads) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(CellValue(c.text), c.value) << '"' << c.text << '"';
    auto strict = StrictNumber(c.text);
    EXPECT_EQ(strict.has_value(), c.strictOk) << '"' << c.text << '"';
    if (strict && c.strictOk) {
        EXPECT_DOUBLE_EQ(*strict, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellNumberTest,
    ::testing::Values(CellCase{"", 0, false}, CellCase{"1000", 1000, true},
                      CellCase{"  12.5  ", 12.5, true}, CellCase{"12abc", 12, false},
                      CellCase{"abc", 0, false}, CellCase{"-3", -3, true},
                      CellCase{"+.5", 0.5, true}, CellCase{"5.", 5, true},
                      CellCase{".", 0, false}, CellCase{"-", 0, false},
                      CellCase{"1e3", 1000, true}, CellCase{"1D2", 100, true},
                      CellCase{"1e", 1, false}, CellCase{"1e30", 1e30, true},
                      CellCase{"0.1", 0.1, true}, CellCase{"1000:1", 1000, false},
                      CellCase{" 400", 400, true}, CellCase{"12 34", 12, false},
                      CellCase{"1234567890123456789", 1234567890123456789.0, true},
                      CellCase{"0.000000000000000000000000001", 1e-27, true}));

TEST(CellNumber, OverflowIsNotANumber) {
    EXPECT_TRUE(std::isinf(CellValue("1e400")));
    EXPECT_FALSE(StrictNumber("1e400").has_value());
    EXPECT_FALSE(ToSingle(1e39).has_value());
    EXPECT_TRUE(ToSingle(1e30).has_value());
}

TEST(CellNumber, FastPathAgreesWithStrtod) {
    for (const char* t : {"0.3", "2.675", "123456.789", "0.1234567890123", "999999999999999",
                          "3.14159265", "1.7976931348623157"}) {
        EXPECT_EQ(CellValue(t), std::strtod(t, nullptr)) << t;
    }
}

} // namespace
} // namespace terrion
