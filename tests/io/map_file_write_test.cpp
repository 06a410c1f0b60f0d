// Writing lot files: the exact bytes of the Save As and Quick Backup forms, round trips that
// give back rows, heading, unit and scale, and content the format cannot carry.

#include "io/map_file.h"
#include "io_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace terrion {
namespace {

using testing::ReadFixture;

const std::vector<CourseRow> kTwoCourses = {RowFromText("S\t\t\t\t\t1000\t\t\t\tB"),
                                            RowFromText("N\t45\t\t\tE\t1000\t\t\t\t")};
const char* const kTwoLineHeading = "Lot 7, Block C\r\nRiverside Addition";

TEST(MapWrite, SaveAsGivesTheFiveLinesOfTheExample) {
    const EncodedText out = FormatMapFile(kTwoCourses, kTwoLineHeading, LotUnit::Feet, "Standard");
    EXPECT_EQ(out.bytes, ReadFixture("two_courses.map"));
    EXPECT_EQ(out.unmappable, "");
    EXPECT_FALSE(out.cellsAltered || out.headingHasSpec);
}

TEST(MapWrite, BackupStopsAfterTheHeading) {
    const EncodedText out = FormatBackupFile(kTwoCourses, kTwoLineHeading);
    EXPECT_EQ(out.bytes, ReadFixture("backup.map"));
}

TEST(MapWrite, EmptyHeadingIsTheLineTilde) {
    EXPECT_EQ(FormatMapFile({}, "", LotUnit::Other, " 400").bytes, "~\r\n*spec=2 400\r\n");
    EXPECT_EQ(FormatBackupFile({}, "").bytes, "~\r\n");
    const MapFileContent m = ParseMapFile("~\r\n*spec=2 400\r\n");
    EXPECT_TRUE(m.hasHeader);
    EXPECT_EQ(m.heading, "");
}

TEST(MapWrite, UnitDigits) {
    EXPECT_EQ(FormatMapFile({}, "", LotUnit::Feet, "S").bytes, "~\r\n*spec=0S\r\n");
    EXPECT_EQ(FormatMapFile({}, "", LotUnit::Meters, "S").bytes, "~\r\n*spec=1S\r\n");
    EXPECT_EQ(FormatMapFile({}, "", LotUnit::Other, "S").bytes, "~\r\n*spec=2S\r\n");
}

struct Lot {
    std::vector<CourseRow> rows;
    std::string heading;
    LotUnit unit;
    std::string scale;
};

Lot SaveAndOpen(const Lot& lot) {
    const EncodedText out = FormatMapFile(lot.rows, lot.heading, lot.unit, lot.scale);
    EXPECT_EQ(out.unmappable, "");
    const MapFileContent m = ParseMapFile(out.bytes);
    EXPECT_TRUE(m.hasHeader && m.hasSpec);
    return {m.rows, m.heading, m.unit, m.scaleText};
}

void ExpectSameLot(const Lot& a, const Lot& b) {
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.heading, b.heading);
    EXPECT_EQ(a.unit, b.unit);
    EXPECT_EQ(a.scale, b.scale);
}

TEST(MapWrite, SaveThenOpenGivesTheSameLotEvenAfterFiftyCycles) {
    const Lot lots[] = {
        {kTwoCourses, kTwoLineHeading, LotUnit::Feet, " 400"},
        {{RowFromText("N\t12\t5\t30\tW\t\t141.42\t100\tR\t"),
          RowFromText("+\t90\t\t\t\t250.5\t\t\t\tC"), CourseRow{}},
         "Parcel \xC2\xBD, \xE2\x82\xAC 5\r\n\r\n  indented\r\n~ not a header", LotUnit::Meters,
         "1000:1"},
        {{}, "\r\nStarts and ends with a break\r\n", LotUnit::Other, ""},
        {kTwoCourses, "", LotUnit::Feet, "Standard"},
    };
    for (const Lot& lot : lots) {
        SCOPED_TRACE(lot.heading);
        Lot current = lot;
        for (int cycle = 0; cycle < 50; ++cycle) current = SaveAndOpen(current);
        ExpectSameLot(current, lot);
    }
}

TEST(MapWrite, BackupOpensWithFeetStandardAndTheExactHeading) {
    for (const char* heading : {"", "One line", "Two\r\nlines\r\n", "\r\n"}) {
        const MapFileContent m = ParseMapFile(FormatBackupFile(kTwoCourses, heading).bytes);
        EXPECT_EQ(m.rows, kTwoCourses);
        EXPECT_EQ(m.heading, heading);
        EXPECT_FALSE(m.hasSpec);
        EXPECT_EQ(m.unit, LotUnit::Feet);
        EXPECT_EQ(m.scaleText, "Standard");
    }
}

// Every byte but the three that end cells and lines, in a cell, the heading and the scale:
// opening and saving gives the file back byte for byte.
TEST(MapWrite, EveryWindows1252ByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '\t' && b != '\r' && b != '\n') all += static_cast<char>(b);
    const std::string file = "N" + all + "\t1\t\t\t\t\t\t\t\t\r\n~" + all + "\r\n*spec=1" + all + "\r\n";
    const MapFileContent m = ParseMapFile(file);
    const EncodedText out = FormatMapFile(m.rows, m.heading, m.unit, m.scaleText);
    EXPECT_EQ(out.bytes, file);
    EXPECT_EQ(out.unmappable, "");
}

TEST(MapWrite, CharactersWithoutAByteAreReported) {
    // Arrow and omega in a cell and the heading, check mark in the scale.
    const std::vector<CourseRow> rows = {RowFromText("N\t45\xE2\x86\x92")};
    const EncodedText out =
        FormatMapFile(rows, "Lot \xCE\xA9 \xE2\x86\x92", LotUnit::Feet, "\xE2\x9C\x93");
    EXPECT_EQ(out.unmappable, "\xE2\x86\x92\xCE\xA9\xE2\x9C\x93");
    EXPECT_EQ(out.bytes, "N\t45?\t\t\t\t\t\t\t\t\r\n~Lot ? ?\r\n*spec=0?\r\n");
}

// A TAB or line break in a cell, or a "~" opening a row, would shift cells, split the row or
// turn the rest of the file into header text; they are written as '?' and reported.
TEST(MapWrite, CellTextThatWouldBreakTheFileIsReplacedAndReported) {
    const std::vector<CourseRow> rows = {
        RowFromText("~N\t45"), {"S", "1\r\n\r\n2", "3\n", "4\r", "E", "10", "", "", "", "~"}};
    const EncodedText out = FormatMapFile(rows, "H", LotUnit::Feet, "Standard");
    EXPECT_TRUE(out.cellsAltered);
    const MapFileContent m = ParseMapFile(out.bytes);
    ASSERT_EQ(m.rows.size(), 2u);
    EXPECT_EQ(m.rows[0][ColNS], "?N");
    EXPECT_EQ(m.rows[1], (CourseRow{"S", "1????2", "3?", "4?", "E", "10", "", "", "", "~"}));
    EXPECT_EQ(m.heading, "H");
    EXPECT_FALSE(FormatMapFile(kTwoCourses, "H", LotUnit::Feet, "S").cellsAltered);
}

// The format has no escape for "*spec=" in the heading: reading cuts the heading there, so
// the writer says so for the caller to warn.
TEST(MapWrite, HeadingHoldingTheSpecMarkerIsReported) {
    const EncodedText out = FormatMapFile({}, "Note *spec=1 x", LotUnit::Feet, "Standard");
    EXPECT_TRUE(out.headingHasSpec);
    EXPECT_TRUE(FormatBackupFile({}, "*spec=").headingHasSpec);
    EXPECT_EQ(ParseMapFile(out.bytes).heading, "Note ");
}

TEST(MapWrite, HeadingLineBreaksAreWrittenAsCrLf) {
    const EncodedText out = FormatBackupFile({}, "a\nb\rc\r\nd");
    EXPECT_EQ(out.bytes, "~a\r\nb\r\nc\r\nd\r\n");
}

TEST(MapWrite, LargeLotWritesQuickly) {
    std::vector<CourseRow> rows(100000, RowFromText("N\t45\t30\t15\tE\t1000.25\t\t\t\t"));
    std::string heading;
    for (int i = 0; i < 100000; ++i) heading += "Lot 7, Block C, Riverside Addition\r\n";
    auto start = std::chrono::steady_clock::now();
    const EncodedText out = FormatMapFile(rows, heading, LotUnit::Feet, "Standard");
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(out.bytes.size(), 100000u * 26 + 1 + heading.size() + 2 + 17);
    EXPECT_LT(seconds, 5.0);
}

std::string Utf8(char32_t cp) {
    std::string out;
    if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    }
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

// Each distinct character is reported once, without searching the report for every one.
TEST(MapWrite, ManyDistinctUnmappableCharactersAreReportedQuickly) {
    std::string heading;
    size_t count = 0;
    for (char32_t cp = 0x3400; count < 200000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;  // surrogates are no characters
        heading += Utf8(cp);
        ++count;
    }
    auto start = std::chrono::steady_clock::now();
    const EncodedText out = FormatBackupFile({}, heading + heading);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(out.unmappable, heading);
    EXPECT_EQ(out.bytes, "~" + std::string(2 * count, '?') + "\r\n");
    EXPECT_LT(seconds, 5.0);
}

TEST(MapFileName, MapExtensionUnlessTheFourthCharacterFromTheEndIsAPoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"lot", "lot.map"},
        {"/home/ann/lots/lot12", "/home/ann/lots/lot12.map"},
        {"lot.txt", "lot.txt"},
        {"lot.MAP", "lot.MAP"},
        {"lot.m", "lot.m.map"},
        {"lot.ma", "lot.ma.map"},
        {"lot.mapx", "lot.mapx.map"},
        {"a.b", "a.b.map"},
        {".map", ".map"},
        {"", ".map"},
        {"lot.\xC3\xA9t\xC3\xA9", "lot.\xC3\xA9t\xC3\xA9"},  // "lot.été": characters, not bytes
    };
    for (const auto& [name, saved] : cases) EXPECT_EQ(WithMapExtension(name), saved) << name;
}

} // namespace
} // namespace terrion
