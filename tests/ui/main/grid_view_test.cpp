// The course table draws its blank cells the quick way with the very pixels the style's
// drawing gives: the table grabbed with its own cell drawing and with Qt's stock delegate is
// the same, on a sample lot and a lot of long cells, with the current row selected, with the
// current cell moved by keys in the table, with the mouse over a blank cell and scrolled down
// to the spare rows. Whatever part of the table Draw Map repaints, the table on the screen after
// a few courses typed and drawn is the table drawn afresh: with the current row in view, with
// the table scrolled far above it, and while the rows still fit without a scroll bar.

#include "plotter_fixture.h"

#include "model/course_row.h"

#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>

using namespace terrion;
using namespace terrion::test;

namespace {

// The table as drawn now, then as the stock delegate draws it.
void expectSameTable(PlotterFixture& f, const char* what) {
    GridView* grid = f.w->Thegrid;
    QAbstractItemDelegate* own = grid->itemDelegate();
    const QImage mine = grid->grab().toImage();
    QStyledItemDelegate stock;
    grid->setItemDelegate(&stock);
    const QImage theirs = grid->grab().toImage();
    grid->setItemDelegate(own);
    QVERIFY2(mine == theirs, what);
}

// Rows of `n` courses round a square, and the two blank rows at the end.
void fillSquare(PlotterFixture& f, int n) {
    static const char* const kTexts[4] = {"N\t\t\t\t\t10", "E\t\t\t\t\t10", "S\t\t\t\t\t10",
                                          "W\t\t\t\t\t10"};
    std::vector<CourseRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back(RowFromText(kTexts[i % 4]));
    rows.emplace_back();
    rows.emplace_back();
    f.w->grid().assignRows(std::move(rows));
    f.w->Thegrid->setCurrentGridRow(n + 1);
    f.w->LoadEntry();
}

// The table as it stands on the screen, painted bit by bit, against the table drawn afresh.
void expectScreenIsFresh(PlotterFixture& f, const char* what) {
    GridView* grid = f.w->Thegrid;
    QCoreApplication::processEvents();  // as the event loop runs before the user looks
    f.w->repaint();
    const QPoint at = grid->mapTo(f.w.get(), QPoint(0, 0));
    const QImage shown = f.w->screen()
                             ->grabWindow(f.w->winId(), at.x(), at.y(), grid->width(),
                                          grid->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    QVERIFY2(shown == fresh, what);
}

} // namespace

class GridViewTest : public QObject {
    Q_OBJECT
  private slots:
    void blankCellsLookTheSame() {
        PlotterFixture f;
        QCOMPARE(f.w->Thegrid->style()->name(), QStringLiteral("fusion"));  // the quick way on
        for (const char* lot : {"sample", LOTS_DIR "/long_cells.map"}) {
            if (QByteArray(lot) == "sample") f.w->LoadSample(1);
            else QVERIFY(f.w->OpenLot(lot));
            expectSameTable(f, "as opened");
            f.w->Thegrid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f.w->Thegrid, Qt::Key_Down);
            QTest::keyClick(f.w->Thegrid, Qt::Key_Right);
            expectSameTable(f, "keys in the table");
            const QModelIndex blank = f.w->Thegrid->model()->index(1, 3);
            QTest::mouseMove(f.w->Thegrid->viewport(), f.w->Thegrid->visualRect(blank).center());
            expectSameTable(f, "mouse over a blank cell");
            f.w->Thegrid->setTopGridRow(f.rows() - 2);
            expectSameTable(f, "spare rows");
            f.field(0)->setFocus(Qt::TabFocusReason);
            expectSameTable(f, "keyboard back in the entry");
        }
    }

    void screenAfterDrawMapIsTheFreshTable() {
        struct Case {
            const char* what;
            int courses;
            int top;  // 0: as the table stands after filling it
        };
        const Case cases[] = {{"current row in view", 40, 33},
                              {"scrolled far above the current row", 40, 1},
                              {"rows fit without a scroll bar", 3, 0}};
        for (const Case& c : cases) {
            PlotterFixture f;
            fillSquare(f, c.courses);
            if (c.top) f.w->Thegrid->setTopGridRow(c.top);
            expectScreenIsFresh(f, c.what);
            for (int i = 0; i < 8; ++i) {
                f.type(0, "N");
                f.field(5)->selectAll();
                f.type(5, "10");
                f.type(8, "");
                QTest::keyClick(f.field(8), Qt::Key_Return);  // Draw Map, as from the keyboard
                expectScreenIsFresh(f, c.what);
            }
            QCOMPARE(f.rows(), c.courses + 2 + 8 + 1);
        }
    }
};

QTEST_MAIN(GridViewTest)
#include "grid_view_test.moc"
