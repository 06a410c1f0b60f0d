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

signals:
    // A click on a cell, or a move of the current row by keyboard.
    void cellClicked(int gridRow, int col);
    void focusedIn();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

} // namespace terrion
