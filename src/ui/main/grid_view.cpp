#include "ui/main/grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace terrion {

namespace {

// Most cells of a lot are blank. The Fusion style draws nothing for a blank cell that is not
// selected, focused or under the mouse and has no background, check box or icon (no text, no
// panel, no focus frame), so such a cell skips the style's layout of its empty text; every
// other cell, and every cell under another style, is drawn by the style as usual.
class GridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        constexpr auto kMarked =
            QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
        const bool blank = !(o.state & kMarked) && i.data(Qt::DisplayRole).toString().isEmpty() &&
                           !i.data(Qt::BackgroundRole).isValid() &&
                           !i.data(Qt::DecorationRole).isValid() &&
                           !i.data(Qt::CheckStateRole).isValid();
        const QWidget* w = o.widget;
        if (blank && w && w->style()->name() == QLatin1String("fusion")) return;
        QStyledItemDelegate::paint(p, o, i);
    }
};

} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new GridDelegate(this));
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
