// Compact course rows: every edit reads back as the same edits on plain rows would, whatever
// the cell lengths, cell by cell or a row at once, and a cell may be set from the rows' own
// text.

#include "model/course_rows.h"

#include <gtest/gtest.h>

#include <random>

namespace terrion {
namespace {

TEST(CourseRows, SplitsTextAsRowFromText) {
    CourseRows rows;
    for (const char* t : {"N\t45\t\t\tE\t1000\t\t\t\t", "S\t10", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11", ""})
        rows.appendText(t);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], RowFromText("N\t45\t\t\tE\t1000\t\t\t\t"));
    EXPECT_EQ(rows[1], RowFromText("S\t10"));
    EXPECT_EQ(rows[2][ColPOB], "10");
    EXPECT_TRUE(rows.isBlank(3));
    EXPECT_FALSE(rows.isBlank(1));
}

TEST(CourseRows, FrontSlotTakesTheHeaderWithoutMovingRows) {
    CourseRows rows;
    rows.reserveFront();
    rows.appendText("S\t1");
    rows.appendText("N\t2");
    EXPECT_EQ(rows.size(), 2u);
    rows.pushFront(RowFromText("NS\tDeg"));
    rows.pushFront(RowFromText("first"));  // no free slot left: shifts
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.cell(0, 0), "first");
    EXPECT_EQ(rows.cell(1, 1), "Deg");
    EXPECT_EQ(rows.cell(3, 1), "2");
}

// Random edits on compact rows and on plain rows, with cells short, empty and longer than
// 65,535 bytes, cells set from the rows' own text, and enough rewrites to compact the text.
TEST(CourseRows, RandomEditsMatchPlainRows) {
    std::mt19937 rng(14);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    auto text = [&]() -> std::string {
        switch (pick(8)) {
        case 0: return "";
        case 1: return std::string(70000 + pick(10), 'x');
        default: return std::string(pick(20), static_cast<char>('a' + pick(26)));
        }
    };
    auto row = [&] {
        CourseRow r;
        for (auto& c : r) c = pick(3) ? text() : std::string();
        return r;
    };
    CourseRows compact;
    std::vector<CourseRow> plain;
    for (int step = 0; step < 4000; ++step) {
        const size_t n = plain.size();
        switch (n ? pick(7) : 0) {
        case 0: {
            CourseRow r = row();
            compact.push_back(r);
            plain.push_back(r);
            break;
        }
        case 1: {
            const size_t at = pick(n + 1);
            CourseRow r = row();
            compact.insert(at, r);
            plain.insert(plain.begin() + static_cast<long>(at), r);
            break;
        }
        case 2: {
            const size_t at = pick(n), count = 1 + pick(std::min<size_t>(3, n - at));
            compact.erase(at, count);
            plain.erase(plain.begin() + static_cast<long>(at),
                        plain.begin() + static_cast<long>(at + count));
            break;
        }
        case 3: {
            const size_t r = pick(n), from = pick(n);
            const int c = static_cast<int>(pick(kCourseColumns)), fc = static_cast<int>(pick(kCourseColumns));
            const std::string copy = plain[from][fc];
            compact.setCell(r, c, compact.cell(from, fc));  // a view into the rows themselves
            plain[r][c] = copy;
            break;
        }
        case 4: {
            const size_t r = pick(n);
            CourseRow v = row();
            compact.setRow(r, v);
            plain[r] = v;
            break;
        }
        case 5: {
            const size_t r = pick(n);
            const int c = static_cast<int>(pick(kCourseColumns));
            std::string t = text();
            compact.setCell(r, c, t);
            plain[r][c] = t;
            break;
        }
        default: {
            const size_t to = pick(n + 3);
            compact.resize(to);
            plain.resize(to);
        }
        }
        ASSERT_EQ(compact.size(), plain.size()) << "step " << step;
        if (step % 50 == 0 || step > 3990) {
            ASSERT_TRUE(compact == plain) << "step " << step;
            for (size_t r = 0; r < plain.size(); ++r) {
                bool blank = true;
                for (const auto& c : plain[r]) blank = blank && c.empty();
                ASSERT_EQ(compact.isBlank(r), blank) << "step " << step << " row " << r;
                const auto views = compact.cells(r);
                for (int c = 0; c < kCourseColumns; ++c)
                    ASSERT_EQ(views[c], plain[r][c]) << "step " << step << " row " << r;
            }
        }
    }
    EXPECT_TRUE(CourseRows(plain) == compact.toVector());
}

} // namespace
} // namespace terrion
