// Line-by-line printing: the word-wrap rule, TAB stops, line breaks inside a text.

#include "print/page_writer.h"
#include "print_fixture.h"

namespace terrion {
namespace {

struct WrapCase {
    const char* text;
    double limit;
    std::vector<const char*> lines;  // "x:text" runs by line, as Lines() joins them
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

// Arial 12 on the recording page: 120 twips a character.
TEST_P(WrapTest, Lines) {
    const WrapCase& c = GetParam();
    RecordingPage page;
    PageWriter out(page);
    out.printWrapped(c.text, c.limit);
    std::vector<std::string> got;
    for (const auto& [y, l] : Lines(page, 0, 0)) got.push_back(l);
    EXPECT_EQ(got, std::vector<std::string>(c.lines.begin(), c.lines.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(
        // "aaa " and "bbb " fill 960 exactly: not greater than the limit, so they share a line.
        WrapCase{"aaa bbb ccc", 960, {"0:aaa bbb ", "0:ccc"}},
        WrapCase{"aaa bbb ccc", 959, {"0:aaa ", "0:bbb ccc"}},
        // The blank stays with its word, so doubled blanks are printed where they fall.
        WrapCase{"a  b", 10000, {"0:a  b"}},
        // A word longer than the limit at the start of a line is printed there.
        WrapCase{"abcdefghij k", 600, {"0:abcdefghij ", "0:k"}},
        // Line breaks are no cut points; the part before the break decides.
        WrapCase{"aa bb\r\ncc dd", 720, {"0:aa bb", "0:cc dd"}},
        WrapCase{"aaaa bb\ncccccc", 720, {"0:aaaa ", "0:bb", "0:cccccc"}},
        // TAB stops count from the line's start, not the word's.
        WrapCase{"ab cd\tx", 10000, {"0:ab cd|720:x"}},
        WrapCase{"", 720, {}}));

TEST(PageWriter, TabGoesToTheNextStopFromWhereTheTextBegan) {
    RecordingPage page;
    PageWriter out(page);
    out.moveTo(4860, 0);
    out.printLine("12\tN 45");
    out.moveTo(4860, out.y());
    out.printLine("\t New");
    out.moveTo(0, out.y());
    out.printLine("1234567\tx");  // 840 wide: past the first stop
    auto lines = Lines(page, 0, 0);
    EXPECT_EQ(lines[0], "4860:12|5580:N 45");
    EXPECT_EQ(lines[240], "5580: New");
    EXPECT_EQ(lines[480], "0:1234567|1440:x");
    EXPECT_EQ(out.x(), 0);
    EXPECT_EQ(out.y(), 720);
}

} // namespace
} // namespace terrion
