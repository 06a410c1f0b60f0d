// Reading lot files: course lines up to an empty line or a "~" line, the header section split
// at its first "*spec=", every kind of line end, and junk that must read without harm.

#include "io/map_file.h"
#include "io_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace terrion {
namespace {

using testing::ReadFixture;
using namespace std::string_literals;

const CourseRow kSouth = RowFromText("S\t\t\t\t\t1000\t\t\t\tB");
const CourseRow kNorthEast = RowFromText("N\t45\t\t\tE\t1000\t\t\t\t");

struct FileCase {
    const char* name;
    std::vector<CourseRow> rows;
    bool hasHeader;
    const char* heading;
    bool hasSpec;
    LotUnit unit;
    const char* scale;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

std::string FixtureName(const ::testing::TestParamInfo<FileCase>& param) {
    std::string n = param.param.name;
    return n.substr(0, n.find('.'));
}

class MapFixture : public ::testing::TestWithParam<FileCase> {};

TEST_P(MapFixture, Reads) {
    const FileCase& c = GetParam();
    const MapFileContent m = ParseMapFile(ReadFixture(c.name));
    EXPECT_EQ(m.rows, c.rows);
    EXPECT_EQ(m.hasHeader, c.hasHeader);
    EXPECT_EQ(m.heading, c.heading);
    EXPECT_EQ(m.hasSpec, c.hasSpec);
    EXPECT_EQ(m.unit, c.unit);
    EXPECT_EQ(m.scaleText, c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MapFixture,
    ::testing::Values(
        FileCase{"two_courses.map", {kSouth, kNorthEast}, true,
                 "Lot 7, Block C\r\nRiverside Addition", true, LotUnit::Feet, "Standard"},
        // No specification line: Feet, "Standard" and the exact heading.
        FileCase{"backup.map", {kSouth, kNorthEast}, true,
                 "Lot 7, Block C\r\nRiverside Addition", false, LotUnit::Feet, "Standard"},
        // Nothing after the empty line is read, not even the header.
        FileCase{"empty_line.map", {kSouth}, false, "", false, LotUnit::Feet, "Standard"},
        FileCase{"no_header.map", {kSouth, kNorthEast}, false, "", false, LotUnit::Feet,
                 "Standard"},
        // "~" inside a cell is text; a "~" line mid-list takes every later line as header.
        FileCase{"stray_tilde.map", {RowFromText("S\t~\t\t\t\t1000\t\t\t\tB")}, true,
                 "\r\nN\t45\t\t\tE\t1000\t\t\t\t", true, LotUnit::Other, " 400"},
        FileCase{"cr_only.map", {kSouth, kNorthEast}, true,
                 "Lot 7, Block C\r\nRiverside Addition", true, LotUnit::Meters, " 400"},
        FileCase{"lf_only.map", {kSouth, kNorthEast}, true,
                 "Lot 7, Block C\r\nRiverside Addition", true, LotUnit::Meters, " 400"},
        // Split at the first "*spec=", which has no line break before it to drop.
        FileCase{"spec_in_header.map", {kSouth}, true, "Lot 5\r\nNote: ", true,
                 LotUnit::Meters, " was typed here\r\n*spec=0Standard"}),
    FixtureName);

struct BytesCase {
    const char* what;
    std::string bytes;
    size_t rowCount;
    const char* heading;
    LotUnit unit;
    const char* scale;
};

TEST(MapRead, HeaderSectionCases) {
    const BytesCase cases[] = {
        {"empty file", "", 0, "", LotUnit::Feet, "Standard"},
        {"empty heading", "~\r\n*spec=1 400\r\n", 0, "", LotUnit::Meters, " 400"},
        {"only one CR LF before the *spec= line is dropped", "~A\r\n\r\n\r\n*spec=2x\r\n", 0,
         "A\r\n\r\n", LotUnit::Other, "x"},
        {"empty lines inside the header are kept", "~A\r\n\r\nB\r\n*spec=0S", 0, "A\r\n\r\nB",
         LotUnit::Feet, "S"},
        {"everything after the digit is scale text", "~H\r\n*spec=0 400\r\nmore\r\n", 0, "H",
         LotUnit::Feet, " 400\r\nmore"},
        {"unit digit out of range", "~H\r\n*spec=7 400\r\n", 0, "H", LotUnit::Feet, " 400"},
        {"no unit digit at all", "~H\r\n*spec=", 0, "H", LotUnit::Feet, ""},
        {"spec ending its line keeps the break", "~H\r\n*spec=\r\n 400", 0, "H", LotUnit::Feet,
         "\r\n 400"},
        {"no line end at the end", "S\t\t\t\t\t1\r\n~H", 1, "H", LotUnit::Feet, "Standard"},
        {"empty line first", "\r\nS\t\t\t\t\t1\r\n~H\r\n", 0, "", LotUnit::Feet, "Standard"},
        {"blank-only line is a course", " \r\n~H\r\n", 1, "H", LotUnit::Feet, "Standard"},
        {"mixed line ends", "S\t1\nN\t2\r~A\nB\r\n*spec=1z\r", 2, "A\r\nB", LotUnit::Meters,
         "z"},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MapFileContent m = ParseMapFile(c.bytes);
        EXPECT_EQ(m.rows.size(), c.rowCount);
        EXPECT_EQ(m.heading, c.heading);
        EXPECT_EQ(m.unit, c.unit);
        EXPECT_EQ(m.scaleText, c.scale);
    }
}

TEST(MapRead, CourseLinesWithFewerOrMoreThanTenFields) {
    const MapFileContent m = ParseMapFile("S\t10\r\n1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n");
    ASSERT_EQ(m.rows.size(), 2u);
    EXPECT_EQ(m.rows[0], RowFromText("S\t10\t\t\t\t\t\t\t\t"));
    EXPECT_EQ(m.rows[1][ColPOB], "10");  // the 11th and 12th fields are dropped
}

TEST(MapRead, HighBytesBecomeTheirCharacters) {
    const MapFileContent m = ParseMapFile("N\t45\xB0\r\n~Caf\xE9 \x80 5\r\n*spec=0\x93x\x94\r\n");
    ASSERT_EQ(m.rows.size(), 1u);
    EXPECT_EQ(m.rows[0][ColDeg], "45\xC2\xB0");             // degree sign
    EXPECT_EQ(m.heading, "Caf\xC3\xA9 \xE2\x82\xAC 5");       // é, euro sign
    EXPECT_EQ(m.scaleText, "\xE2\x80\x9Cx\xE2\x80\x9D");     // curly quotes
}

// Bytes that no writer produces: whatever they read as, reading must end normally and give
// cells without line breaks, so that the content can be written back.
TEST(MapRead, JunkReadsWithoutHarm) {
    std::mt19937 random(20240611);
    std::string junk(1 << 20, '\0');
    for (char& c : junk) c = static_cast<char>(random() & 0xFF);
    const std::string nulBytes = "S\0\t1\0\r\n~\0H\0\r\n*spec=\0\0"s;
    const std::string inputs[] = {
        junk,
        nulBytes,
        std::string(1 << 20, 'x'),                       // one 1 MB line, no line end
        "N\t" + std::string(1 << 20, '\t') + "\r\n",     // a line of a million TABs
        std::string(1 << 20, '\r'),                      // empty lines only
        std::string(1 << 20, '~'),
        "~" + std::string(1 << 20, '\n'),                // a header of a million empty lines
        "~*spec=",
    };
    for (const std::string& in : inputs) {
        const MapFileContent m = ParseMapFile(in);
        for (const CourseRow& row : m.rows)
            for (const std::string& cell : row)
                EXPECT_EQ(cell.find_first_of("\t\r\n"), std::string::npos);
    }
    const MapFileContent nul = ParseMapFile(nulBytes);
    ASSERT_EQ(nul.rows.size(), 1u);
    EXPECT_EQ(nul.rows[0][ColNS], "S\0"s);
    EXPECT_EQ(nul.heading, "\0H\0"s);
    EXPECT_EQ(nul.scaleText, "\0"s);  // the first NUL was the unit digit
}

// A file of 100,000 courses and a header of 100,000 lines reads in linear time; a quadratic
// reader would take minutes.
TEST(MapRead, LargeFileReadsQuickly) {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) bytes += "N\t45\t30\t15\tE\t1000.25\t\t\t\t\r\n";
    bytes += '~';
    for (int i = 0; i < 100000; ++i) bytes += "Lot 7, Block C, Riverside Addition\r\n";
    bytes += "*spec=0Standard\r\n";
    auto start = std::chrono::steady_clock::now();
    const MapFileContent m = ParseMapFile(bytes);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(m.rows.size(), 100000u);
    EXPECT_EQ(m.heading.size(), 100000u * 36 - 2);
    EXPECT_LT(seconds, 5.0);
}

} // namespace
} // namespace terrion
