#include "ui/main/grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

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
    // A change of the row count lays the view out at once and repaints only the rows from
    // the first one moved down, not the whole table (Qt's own handler repaints it all, which
    // every Draw Map pays for when it appends the spare row). Qt connects its handler by
    // name, so it is disconnected by name.
    disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int, int)), this,
               SLOT(rowCountChanged(int, int)));
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this,
            &GridView::rowCountChangedHere);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row() + 1, i.column()); });
}

void GridView::setRowHeightPx(int h) {
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(h);
    horizontalHeader()->setFixedHeight(h);
}

void GridView::setModel(QAbstractItemModel* m) {
    disconnect(m_inserting);
    disconnect(m_removing);
    m_changedFrom = -1;
    QTableView::setModel(m);
    if (!m) return;
    const auto note = [this](const QModelIndex& parent, int first, int) {
        if (!parent.isValid()) noteRowsChanging(first);
    };
    m_inserting = connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, note);
    m_removing = connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, note);
}

void GridView::noteRowsChanging(int first) {
    m_changedFrom = m_changedFrom < 0 ? first : std::min(m_changedFrom, first);
}

void GridView::rowCountChangedHere() {
    const int from = m_changedFrom;
    m_changedFrom = -1;
    if (from < 0) {
        // A count changed some other way (a reset): the full layout, as Qt does it.
        scheduleDelayedItemsLayout();
        return;
    }
    const int vOffset = verticalHeader()->offset(), hOffset = horizontalHeader()->offset();
    updateGeometries();
    if (verticalHeader()->offset() != vOffset || horizontalHeader()->offset() != hOffset) {
        // The layout moved the rows without scrolling them: all of them are repainted.
        viewport()->update();
        return;
    }
    // Repainted once the rows stand where they end up: a region marked before a scroll
    // would be moved by it.
    m_repaintFrom = m_repaintFrom < 0 ? from : std::min(m_repaintFrom, from);
    if (!m_holding) repaintRowsMoved();
}

void GridView::repaintRowsMoved() {
    const int from = m_repaintFrom;
    m_repaintFrom = -1;
    if (from < 0) return;
    QRect dirty = viewport()->rect();
    const int y = rowViewportPosition(from);
    if (y >= 0) dirty.setTop(y);
    else if (from > 0 && rowViewportPosition(from - 1) >= 0)
        dirty.setTop(rowViewportPosition(from - 1));
    viewport()->update(dirty);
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

void GridView::holdScrolling() { m_holding = true; }

void GridView::releaseScrolling() {
    m_holding = false;
    const int dx = m_heldDx, dy = m_heldDy;
    m_heldDx = m_heldDy = 0;
    if (dx || dy) QTableView::scrollContentsBy(dx, dy);
    repaintRowsMoved();
}

void GridView::scrollContentsBy(int dx, int dy) {
    if (!m_holding) return QTableView::scrollContentsBy(dx, dy);
    // The steps add up: the one move at the end reads where the scroll bars now are.
    m_heldDx += dx;
    m_heldDy += dy;
}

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
