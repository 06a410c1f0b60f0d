// The table model over the course grid: the grid's header row is the view's header, and
// every grid change reaches the view in a form Qt's model checker accepts.

#include "ui/main/grid_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace terrion;

class GridModelTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheGrid();
};

void GridModelTest::followsTheGrid() {
    CourseGrid grid;
    GridModel model(grid);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Distance"));
    QCOMPARE(model.data(model.index(0, 5), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    grid.setCell(1, 0, "N");
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QString("N"));
    grid.appendRow(RowFromText("S\t\t\t\t\t100"));
    grid.insertRow(1, {});
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QString("N"));
    grid.removeRow(1);
    QCOMPARE(model.rowCount(), 3);
    grid.assignRows(std::vector<CourseRow>(100000));
    QCOMPARE(model.rowCount(), 100000);
    ResetTable(grid);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QString());
}

QTEST_MAIN(GridModelTest)
#include "grid_model_test.moc"
