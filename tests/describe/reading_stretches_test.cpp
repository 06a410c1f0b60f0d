// A long text is read through a window of its tokens, cut a stretch at a time and let go of
// once read. The window's edges must change nothing: every stretch, down to one token at a
// time, reads what a reading of all the tokens at once reads, on texts whose readings reach
// far back or far ahead.

#include "describe/description_json.h"
#include "describe/description_reader.h"
#include "description_generator.h"

#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace terrion {
namespace {

namespace fs = std::filesystem;

// Everything a reading gives, as text.
std::string everything(const std::string& text, const Description& d) {
    std::string out = DescriptionJson(text, d);
    out += "\nheading: " + d.heading;
    if (d.statedArea)
        out += "\narea at " + std::to_string(d.statedArea->start) + "-" +
               std::to_string(d.statedArea->end);
    return out;
}

std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

std::vector<std::pair<std::string, std::string>> longTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    const std::string calls = repeated("thence N 10 E 100 feet; thence S 80 E 50.5 feet. ", 1500);
    // The heading's sentence runs over many stretches before its full stop.
    texts.emplace_back("long first sentence",
                       "All that lot" + repeated(" and the land", 3000) + ". " + calls);
    // A stated area far at the end, a first one without "containing" before it, and one
    // written as a run of figure words far longer than a stretch.
    texts.emplace_back("areas far apart",
                       "Lot 1 of 2 acres. " + calls + " containing" + repeated(" one", 9000) +
                           " square feet, more or less.");
    texts.emplace_back("figure word run in a call",
                       calls + "thence N 10 E" + repeated(" one", 7000) + " feet. " + calls);
    // Repairs of both kinds in calls all through the text, both in one word ("5ou-th").
    texts.emplace_back("repairs throughout",
                       repeated("thence 5outh 1O E 1O0.00 feet along the div-\nision line; "
                                "thence N 45 E l5 feet; thence 5ou-\nth 10 W 20 feet; ",
                                1200));
    // A call after a semicolon whose bearing and distance take many words to read, and the
    // word "containing" read a few words back from its area, behind the call it is in.
    texts.emplace_back("reading far ahead and back",
                       "Lot 1 of 5 acres. " +
                           repeated("thence N 10 E 100 feet; North, a distance of one hundred "
                                    "and twenty-five and 50/100 feet; North forty-five degrees "
                                    "thirty minutes fifteen seconds East, a distance of one "
                                    "hundred and twenty feet; N. 45 deg. 30 min. 15 sec. E., a "
                                    "distance of 100.00 feet; ",
                                    300) +
                           "containing thence 2 acres; " + calls);
    // One call of many stretches, then numbered calls and calls after semicolons.
    texts.emplace_back("long call then numbered calls",
                       "Beginning at a pin" + repeated(" near the old oak tree", 2500) +
                           repeated("; (1) N 10 E 20 feet; South 30 feet; (2) twenty (20) feet", 800));
    texts.emplace_back("commencement far from its beginning",
                       "Commencing at a monument; " + calls +
                           "thence N 10 W 20 feet to the point of beginning. Beginning at the "
                           "end of the last course; " + calls + " to the point of beginning.");
    texts.emplace_back("generated", bench::description(200 << 10));
    for (const auto& entry : fs::directory_iterator(fs::path(TERRION_TEST_DATA) / "descriptions"))
        if (entry.path().extension() == ".txt")
            texts.emplace_back(entry.path().filename().string(),
                               DescriptionTextFromBytes(test::Slurp(entry.path())));
    return texts;
}

TEST(ReadingStretches, EveryStretchReadsAsAllTheTokensAtOnce) {
    for (const auto& [name, text] : longTexts()) {
        const std::string whole =
            everything(text, describe::ReadDescriptionInStretches(text, {}, describe::kWholeText));
        for (size_t stretch : {size_t(1), size_t(3), size_t(64), size_t(2048)})
            EXPECT_EQ(everything(text, describe::ReadDescriptionInStretches(text, {}, stretch)), whole)
                << name << ", " << stretch << " tokens at a time";
        EXPECT_EQ(everything(text, ReadDescription(text)), whole) << name;
    }
}

TEST(ReadingStretches, LongReadingsFindWhatLiesFarApart) {
    // The stretches agree with each other; this holds them to what the texts say.
    const auto texts = longTexts();
    const Description areas = ReadDescription(texts[1].second);
    ASSERT_TRUE(areas.statedArea);
    EXPECT_EQ(areas.statedArea->value, 9000);
    EXPECT_EQ(areas.statedArea->unit, "square feet");
    const Description repairs = ReadDescription(texts[3].second);
    ASSERT_EQ(repairs.calls.size(), 3600u);
    EXPECT_NE(repairs.calls[3597].note.find("read \xE2\x80\x9C" "5outh"), std::string::npos);
    EXPECT_NE(repairs.calls[3597].note.find("joined"), std::string::npos);
    EXPECT_NE(repairs.calls[3598].note.find("read \xE2\x80\x9C" "l5"), std::string::npos);
    EXPECT_NE(repairs.calls.back().note.find("; joined"), std::string::npos);
    const Description far = ReadDescription(texts[4].second);
    ASSERT_TRUE(far.statedArea);
    EXPECT_EQ(far.statedArea->value, 2);
    EXPECT_EQ(RowText(far.calls[1197].row), "N\t\t\t\t\t125.5\t\t\t\t");
    EXPECT_EQ(RowText(far.calls[1198].row), "N\t45\t30\t15\tE\t120\t\t\t\t");
    EXPECT_EQ(RowText(far.calls[1199].row), "N\t45\t30\t15\tE\t100\t\t\t\t");
    EXPECT_EQ(ReadDescription(texts[0].second).heading.substr(0, 25), "All that lot and the land");
}

} // namespace
} // namespace terrion
