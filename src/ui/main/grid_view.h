#pragma once
// Thegrid: the course table view. Rows are addressed by grid row (1 = first course row).

#include <QTableView>

namespace terrion {

class GridView final : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // Current grid row (0 when there is none) and column.
    int currentGridRow() const;
    int currentColumn() const;
    // Makes row r current, selected over all ten columns.
    void setCurrentGridRow(int r, int col = 0);
    // First visible grid row.
    int topGridRow() const;
    void setTopGridRow(int r);
    void setRowHeightPx(int h);
    void setModel(QAbstractItemModel* model) override;
    // Between these, the scroll bars move as always but the rows move once, at the release,
    // by the sum of the steps: a jump to a far row and back costs one short scroll, not two
    // repaints of the whole table.
    void holdScrolling();
    void releaseScrolling();

signals:
    // A click on a cell, or a move of the current row by keyboard.
    void cellClicked(int gridRow, int col);
    void focusedIn();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void noteRowsChanging(int first);
    void rowCountChangedHere();
    void repaintRowsMoved();
    QMetaObject::Connection m_inserting, m_removing;
    int m_changedFrom = -1;  // first model row moved by an insertion or removal under way
    int m_repaintFrom = -1;  // first model row to repaint once the rows have moved
    bool m_holding = false;
    int m_heldDx = 0, m_heldDy = 0;
};

} // namespace terrion
