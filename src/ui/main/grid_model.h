#pragma once
// The table model over the one CourseGrid: model row i is grid row i + 1 (the grid's header
// row is the view's horizontal header). It follows the grid through its observer.

#include "model/course_grid.h"

#include <QAbstractTableModel>

namespace terrion {

class GridModel final : public QAbstractTableModel, public CourseGridObserver {
    Q_OBJECT
public:
    explicit GridModel(CourseGrid& grid, QObject* parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void rowsInserted(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void cellChanged(int row, int col) override;
    void gridReset() override;

private:
    CourseGrid& m_grid;
    int m_rows;  // rows the view knows of; changes only between begin and end notifications
    // The grid tells of a change after making it; until the view has been told, rows are
    // read as they were before it.
    enum class Pending { None, Insert, Remove } m_pending = Pending::None;
    int m_pendingFirst = 0, m_pendingCount = 0;  // model rows
};

} // namespace terrion
