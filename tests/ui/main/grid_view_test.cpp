// The course table draws its blank cells the quick way with the very pixels the style's
// drawing gives: the table grabbed with its own cell drawing and with Qt's stock delegate is
// the same, on a sample lot and a lot of long cells, with the current row selected, with the
// current cell moved by keys in the table, with the mouse over a blank cell and scrolled down
// to the spare rows.

#include "plotter_fixture.h"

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
};

QTEST_MAIN(GridViewTest)
#include "grid_view_test.moc"
