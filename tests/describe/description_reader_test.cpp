// The reader beyond the corpus: offsets and the JSON form, text encodings, the lot's unit and
// the vara, the heading, and the rules a row must meet.

#include "describe/description_json.h"
#include "describe/description_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace terrion {
namespace {

TEST(DescriptionJson, PrintsTheCallsInTheDocumentedShape) {
    const std::string text =
        "BEGINNING at a pin; THENCE South 33 degrees 20 minutes East 60.00 feet; thence "
        "along the creek to the beginning, containing 10,000 square feet.";
    const Description d = ReadDescription(text);
    EXPECT_EQ(DescriptionJson(text, d),
              "{ \"calls\": [\n"
              "    {\"start\": 20, \"end\": 70, \"text\": \"THENCE South 33 degrees 20 minutes "
              "East 60.00 feet\", \"kind\": \"line\", \"row\": "
              "[\"S\",\"33\",\"20\",\"\",\"E\",\"60\",\"\",\"\",\"\",\"\"], \"note\": "
              "\"S 33°20' E, 60 feet\"},\n"
              "    {\"start\": 72, \"end\": 111, \"text\": \"thence along the creek to the "
              "beginning\", \"kind\": \"unread\", \"row\": "
              "[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"], \"note\": \"follows the "
              "creek: a meander has no single bearing and distance\"}\n"
              "  ],\n"
              "  \"stated_area\": {\"value\": 10000, \"unit\": \"square feet\"} }\n");
    EXPECT_EQ(DescriptionJson("", ReadDescription("")),
              "{ \"calls\": [],\n  \"stated_area\": null }\n");
}

TEST(DescriptionJson, CountsCharactersNotBytesAndEscapes) {
    // Two-byte degree signs before the second call shift its byte offsets, not its characters.
    const std::string text = "thence N 45\xC2\xB0 E 10 feet;\nthence S 45\xC2\xB0 E 10 feet \"more or less\"";
    const Description d = ReadDescription(text);
    ASSERT_EQ(d.calls.size(), 2u);
    EXPECT_EQ(d.calls[1].start, 25u);
    const std::string json = DescriptionJson(text, d);
    EXPECT_NE(json.find("\"start\": 24, \"end\": 61, \"text\": \"thence S 45\xC2\xB0 E 10 feet \\\"more or less\\\"\""),
              std::string::npos)
        << json;
    EXPECT_EQ(JsonString("a\"b\\c\n\x01\xFF"), "\"a\\\"b\\\\c\\n\\u0001\xEF\xBF\xBD\"");
}

TEST(DescriptionText, AcceptsUtf8AndWindows1252) {
    EXPECT_EQ(DescriptionTextFromBytes("\xEF\xBB\xBFN 45\xC2\xB0 E"), "N 45\xC2\xB0 E");
    // 0xB0 alone is the degree sign of Windows-1252; 0x94 its closing quote.
    EXPECT_EQ(DescriptionTextFromBytes("N 45\xB0 30' 15\x94 E"),
              "N 45\xC2\xB0 30' 15\xE2\x80\x9D E");
    const Description d = ReadDescription(DescriptionTextFromBytes("thence N 45\xB0 30' 15\x94 E 9 ft"));
    ASSERT_EQ(d.calls.size(), 1u);
    EXPECT_EQ(RowText(d.calls[0].row), "N\t45\t30\t15\tE\t9\t\t\t\t");
}

TEST(DescriptionReader, ConvertsToTheLotUnitAndKeepsTheOriginal) {
    DescriptionOptions meters;
    meters.unit = DescriptionUnit::Meters;
    const std::string text = "thence N 10 E 100 meters; thence S 10 E 328.1 feet; thence "
                             "S 80 W 2 chains; thence N 80 W 50";
    const Description d = ReadDescription(text, meters);
    ASSERT_EQ(d.calls.size(), 4u);
    EXPECT_EQ(d.calls[0].row[ColDistance], "100");
    EXPECT_EQ(d.calls[0].note, "N 10° E, 100 meters");
    EXPECT_EQ(d.calls[1].row[ColDistance], "100");
    EXPECT_NE(d.calls[1].note.find("328.1 feet = 100 meters"), std::string::npos);
    EXPECT_EQ(d.calls[2].row[ColDistance], "40.2316");  // 132 / 3.281
    EXPECT_NE(d.calls[3].note.find("no unit given: read as meters"), std::string::npos);

    DescriptionOptions vara;
    vara.varaInches = 33;
    const Description v = ReadDescription("thence N 10 E 12 varas", vara);
    ASSERT_EQ(v.calls.size(), 1u);
    EXPECT_EQ(v.calls[0].row[ColDistance], "33");
    EXPECT_NE(v.calls[0].note.find("(a vara of 33.0 inches)"), std::string::npos) << v.calls[0].note;
}

TEST(DescriptionReader, EveryOffsetFramesTheCallsWords) {
    const std::string text = "Lot 4.  BEGINNING at a stake;\r\n  thence N 45 E 100 feet;\r\n"
                             "thence S 45 E 100 feet to the point of beginning.";
    const Description d = ReadDescription(text);
    ASSERT_EQ(d.calls.size(), 2u);
    EXPECT_EQ(text.substr(d.calls[0].start, d.calls[0].end - d.calls[0].start),
              "thence N 45 E 100 feet");
    EXPECT_EQ(text.substr(d.calls[1].start, d.calls[1].end - d.calls[1].start),
              "thence S 45 E 100 feet to the point of beginning");
    EXPECT_EQ(d.heading, "Lot 4.");
    EXPECT_EQ(DescriptionRows(d).size(), 2u);
}

TEST(DescriptionReader, ACallEndsAfterTheWholeOfItsLastCharacter) {
    // The last character of a call may be written in several bytes, at the end of the text,
    // before a soft hyphen or a blank, or be one the cleaner writes as several ("\xC2\xBD").
    for (const char* end : {"\xE2\x80\xB3", "\xC2\xB0", "\xE2\x80\xB2", "\xC2\xBD",
                            "\xE2\x80\xB3\xC2\xAD", "\xC2\xB0 ", "\xC2\xBD;"}) {
        const std::string text = std::string("thence N 45 E 100") + end;
        const Description d = ReadDescription(text);
        ASSERT_EQ(d.calls.size(), 1u) << text;
        std::string want = text;
        while (!want.empty() && (want.back() == ' ' || want.back() == ';')) want.pop_back();
        if (want.size() > 2 && want.substr(want.size() - 2) == "\xC2\xAD") want.resize(want.size() - 2);
        EXPECT_EQ(text.substr(d.calls[0].start, d.calls[0].end - d.calls[0].start), want);
    }
}

TEST(DescriptionReader, HeadingIsTheFirstSentenceTidiedAndBounded) {
    EXPECT_EQ(ReadDescription("All  that\n lot *spec=1 in Elm   County. Beginning at a pin.").heading,
              "All that lot 1 in Elm County.");
    const std::string longText(600, 'x');
    const std::string h = ReadDescription("Parcel " + longText + " and more words").heading;
    EXPECT_LE(h.size(), 260u);
    EXPECT_EQ(h.substr(h.size() - 3), "\xE2\x80\xA6");
}

TEST(DescriptionReader, CommencementWithoutACallToTheBeginning) {
    // The beginning is named in a sentence of its own: the last tie reaches it.
    const Description d = ReadDescription(
        "Commencing at a monument; thence N 10 E 50 feet. Beginning at the end of the last "
        "course; thence S 80 E 100 feet; thence S 10 W 50 feet; thence to the beginning.");
    ASSERT_EQ(d.calls.size(), 4u);
    EXPECT_EQ(d.calls[0].kind, CallKind::Tie);
    EXPECT_EQ(d.calls[0].row[ColPOB], "B");
    EXPECT_EQ(d.calls[1].kind, CallKind::Line);
    EXPECT_EQ(RowText(d.calls[3].row), "\t\t\t\t\t\t\t\t\tC");
}

TEST(DescriptionReader, SentencesAreCallsOnlyWhenTheyGiveACourse) {
    // A sentence starting with a direction word is a call when a distance follows it; the
    // preamble's "North Carolina" and a street name are not.
    const Description d = ReadDescription(
        "North Carolina, Wake County. Beginning at a stake; thence N 45 E 100 feet. North 10 "
        "feet. South Street runs beside it.");
    ASSERT_EQ(d.calls.size(), 2u);
    EXPECT_EQ(RowText(d.calls[1].row), "N\t\t\t\t\t10\t\t\t\t");
}

TEST(CourseRowProblem, RefusesWhatTheEntryEditorRefuses) {
    struct Case {
        const char* row;
        const char* problem;
    };
    const Case cases[] = {
        {"N\t45\t\t\tE\t100\t\t\t\t", ""},
        {"\t\t\t\t\t300\t\t500\tR\t", ""},
        {"\t\t\t\t\t\t\t600\tR\tC", ""},
        {"E\t\t\t\t\t10\t\t\t\t", ""},
        {"N\t91\t\t\tE\t100\t\t\t\t", "the degrees are over 90"},
        {"N\t90\t1\t\tE\t100\t\t\t\t", "the angle is over 90 degrees"},
        {"N\t45\t\t\t\t100\t\t\t\t", "no E or W after the angle"},
        {"N\t45\t\t\tE\t\t\t\t\t", "no distance"},
        {"N\t45\t\t\tE\tabc\t\t\t\t", "Distance is not a number"},
        {"\t\t\t\t\t2000\t\t600\tR\t", "the arc is longer than half the circle"},
        {"\t\t\t\t\t\t500\t\t\t", "the chord is longer than the diameter"},
        {"\t\t\t\t\t\t\t\t\tC", ""},
        {"\t\t\t\t\t100\t\t\t\tC", "a closing or new-lot row with a length of its own"},
        {"X\t\t\t\t\t1\t\t\t\t", "the direction is not N, S, E, W, + or -"},
        {"NS\t\t\t\t\t1\t\t\t\t", "the direction is not N, S, E, W, + or -"},
        // Figures as a cell may hold them: plain, with blanks, points at either end, exponents.
        {"N\t45.\t\t\tE\t.5\t\t\t\t", ""},
        {"N\t 45 \t\t\tE\t1e3\t\t\t\t", ""},
        {"N\t00045\t59.999\t\tE\t123456789012345\t\t\t\t", ""},
        {"N\t45\t59.9991\t\tE\t100\t\t\t\t", "the minutes or seconds are 60 or more"},
        {"N\t4.5.1\t\t\tE\t100\t\t\t\t", "Deg is not a number"},
        {"N\t45\t\t\tE\t-5\t\t\t\t", "Distance is not a number"},
        {"N\t45\t\t\tE\t1e39\t\t\t\t", "Distance is not a number"},
        {"N\t45\t\t\tE\t1234567890123456\t\t\t\t", ""},
        {"+\t45\t\t\t\t100\t\t\t\t", ""},
        {"+\t45\t\t\tE\t100\t\t\t\t", "a turn with an E or W"},
        {"W\t10\t\t\tE\t100\t\t\t\t", "a due east or west course with an angle"},
    };
    for (const Case& c : cases) EXPECT_EQ(CourseRowProblem(RowFromText(c.row)), c.problem) << c.row;
}

// A line's row is let through, or refused with the reason, as the row check says of the row
// its figures make: angles near and past the quadrant's edge, minutes and seconds near 60,
// and figures too long to be written the short way.
TEST(CourseRowProblem, DecidesEveryLineTheReaderWrites) {
    std::mt19937 random(11);
    auto pick = [&](int below) { return int(random() % unsigned(below)); };
    // Figures as the reader writes them: no trailing zeros after the point.
    auto figures = [&](int whole) {
        std::string f = std::to_string(whole);
        const int decimals = pick(3) == 0 ? pick(7) : 0;
        if (decimals == 0) return f;
        std::string frac;
        for (int k = 0; k < decimals; ++k) frac += char('0' + (pick(4) == 0 ? 9 : pick(10)));
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
        return frac.empty() ? f : f + "." + frac;
    };
    for (int n = 0; n < 4000; ++n) {
        const int shape = pick(3);  // degrees; and minutes; and seconds
        const std::string deg = figures(pick(4) == 0 ? 89 + pick(3) : pick(92));
        const std::string min = shape > 0 ? figures(pick(3) == 0 ? 59 + pick(2) : pick(61)) : "";
        const std::string sec = shape > 1 ? figures(pick(3) == 0 ? 59 + pick(2) : pick(61)) : "";
        const char* ns = pick(2) ? "N" : "S";
        const char* ew = pick(2) ? "E" : "W";
        std::string text = std::string("thence ") + ns + " " + deg + "\xC2\xB0";
        if (shape > 0) text += min + "'";
        if (shape > 1) text += sec + "\"";
        text += std::string(" ") + ew + " 100.25 feet";
        const CourseRow row =
            RowFromText(std::string(ns) + "\t" + deg + "\t" + min + "\t" + sec + "\t" + ew + "\t100.25\t\t\t\t");
        const std::string problem = CourseRowProblem(row);
        const Description d = ReadDescription(text);
        ASSERT_EQ(d.calls.size(), 1u) << text;
        if (problem.empty()) {
            EXPECT_EQ(d.calls[0].kind, CallKind::Line) << text;
            EXPECT_EQ(RowText(d.calls[0].row), RowText(row)) << text;
        } else {
            EXPECT_EQ(d.calls[0].kind, CallKind::Unread) << text;
            EXPECT_EQ(d.calls[0].note, problem) << text;
        }
    }
}

} // namespace
} // namespace terrion
