#include "ui/main/grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace terrion {

GridView::GridView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    // Fixed, uniform rows keep a lot of 100,000 courses as fast as one of ten.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row() + 1, i.column()); });
}

void GridView::setRowHeightPx(int h) {
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(h);
    horizontalHeader()->setFixedHeight(h);
}

int GridView::currentGridRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int GridView::currentColumn() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void GridView::setCurrentGridRow(int r, int col) {
    if (!model() || r < 1 || r > model()->rowCount()) return;
    const QModelIndex i = model()->index(r - 1, col);
    selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int GridView::topGridRow() const { return verticalScrollBar()->value() + 1; }

void GridView::setTopGridRow(int r) { verticalScrollBar()->setValue(r - 1); }

void GridView::keyPressEvent(QKeyEvent* e) {
    const int before = currentGridRow();
    QTableView::keyPressEvent(e);
    const int after = currentGridRow();
    if (after != before && after > 0) emit cellClicked(after, currentColumn());
}

void GridView::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    emit focusedIn();
}

} // namespace terrion
