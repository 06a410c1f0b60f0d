// Course rows and the grid's growth and clearing rules.

#include "model/course_grid.h"

#include <gtest/gtest.h>

namespace terrion {
namespace {

TEST(CourseRow, RowTextRoundTrip) {
    CourseRow r = RowFromText("N\t45\t\t\tE\t1000\t\t\t\t");
    EXPECT_EQ(r[ColNS], "N");
    EXPECT_EQ(r[ColDistance], "1000");
    EXPECT_EQ(RowText(r), "N\t45\t\t\tE\t1000\t\t\t\t");
}

TEST(CourseRow, MissingAndExtraPieces) {
    CourseRow shortRow = RowFromText("S\t10");
    EXPECT_EQ(shortRow[ColDeg], "10");
    EXPECT_TRUE(shortRow[ColMin].empty() && shortRow[ColPOB].empty());
    CourseRow longRow = RowFromText("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12");
    EXPECT_EQ(longRow[ColPOB], "10");
    EXPECT_EQ(RowText(longRow), "1\t2\t3\t4\t5\t6\t7\t8\t9\t10");
}

TEST(CourseGrid, EmptyTableHasHeaderAndTwoBlankRows) {
    CourseGrid g;
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cell(0, ColDistance), "Distance");
    EXPECT_TRUE(IsBlank(g.row(1)) && IsBlank(g.row(2)));
}

TEST(CourseGrid, GrowthRule) {
    CourseGrid g;
    EnsureEntryRow(g);  // row 1 blank: nothing
    EXPECT_EQ(g.rowCount(), 3);
    g.setCell(1, ColNS, "S");
    EnsureEntryRow(g);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.topRow(), 1);
    for (int i = 0; i < 7; ++i) {
        g.setCell(g.rowCount() - 2, ColNS, "N");
        EnsureEntryRow(g);
    }
    EXPECT_EQ(g.rowCount(), 11);
    EXPECT_EQ(g.topRow(), 2);  // the view scrolls once the table passes ten rows
}

TEST(CourseGrid, ResetLeavesThreeRowsWhateverItHeld) {
    CourseGrid g;
    for (int i = 0; i < 20; ++i) g.appendRow(RowFromText("N\t\t\t\t\t5"));
    g.setTopRow(12);
    ResetTable(g);
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_TRUE(IsBlank(g.row(1)) && IsBlank(g.row(2)));
    EXPECT_EQ(g.topRow(), 1);
    EXPECT_EQ(g.cell(0, ColNS), "NS");
}

} // namespace
} // namespace terrion
