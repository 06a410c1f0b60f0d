#pragma once
// The course grid data: header row 0, course rows, entry row and spare row.

#include "model/course_row.h"
#include "model/course_rows.h"

#include <vector>

namespace terrion {

// Told about every change, so a view (the Qt table model) can follow the data.
class CourseGridObserver {
public:
    virtual ~CourseGridObserver() = default;
    virtual void rowsInserted(int first, int count) = 0;
    virtual void rowsRemoved(int first, int count) = 0;
    virtual void cellChanged(int row, int col) = 0;
    virtual void gridReset() = 0;
};

class CourseGrid {
public:
    // The empty table: header and two blank rows.
    CourseGrid();
    // Copies and moves are new grids with new identities; observers are not carried over.
    CourseGrid(const CourseGrid& o);
    CourseGrid& operator=(const CourseGrid& o);
    CourseGrid(CourseGrid&& o) noexcept;
    CourseGrid& operator=(CourseGrid&& o) noexcept;

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Copies of a row and of a cell.
    CourseRow row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    std::string cell(int r, int c) const { return std::string(cellView(r, c)); }
    // A cell's text in place, valid until the grid changes.
    std::string_view cellView(int r, int c) const { return m_rows.cell(static_cast<size_t>(r), c); }
    // Every cell of a row in place, valid until the grid changes.
    std::array<std::string_view, kCourseColumns> cellViews(int r) const {
        return m_rows.cells(static_cast<size_t>(r));
    }
    bool isBlankRow(int r) const { return m_rows.isBlank(static_cast<size_t>(r)); }
    void setCell(int r, int c, std::string text);
    void setRow(int r, CourseRow row);

    // Inserts before row `before`; `before` == rowCount() appends.
    void insertRow(int before, CourseRow row);
    void appendRow(CourseRow row = {}) { insertRow(rowCount(), std::move(row)); }
    void removeRow(int r);
    // Truncates or extends (with blank rows); never below the header row.
    void setRowCount(int n);
    // Replaces every course row at once (header kept): cheaper than row-by-row inserts.
    void assignRows(const std::vector<CourseRow>& rows);
    // The same, taking the rows over; a list with a free slot in front takes the header there.
    void assignRows(CourseRows&& rows);

    // First visible row of the view, moved by the growth rule.
    int topRow() const { return m_topRow; }
    void setTopRow(int r) { m_topRow = r; }

    // Course rows are 1 .. rowCount()-2.
    int firstCourseRow() const { return 1; }
    int lastCourseRow() const { return rowCount() - 2; }

    void setObserver(CourseGridObserver* o) { m_observer = o; }

    // Identity of this grid and a count of its changes: equal pairs mean equal contents.
    unsigned long long id() const { return m_id; }
    unsigned long long revision() const { return m_revision; }
    // A stamp per row, new whenever the row's cells change: equal stamps mean equal rows,
    // in this grid or any other.
    unsigned long long rowStamp(int r) const { return m_stamps[static_cast<size_t>(r)]; }

private:
    void changed() { ++m_revision; }

    CourseRows m_rows;
    std::vector<unsigned long long> m_stamps;  // parallel to m_rows
    unsigned long long m_id;
    unsigned long long m_revision = 0;
    int m_topRow = 1;
    CourseGridObserver* m_observer = nullptr;
};

// Appends a blank row when row (rowCount-2) holds any text.
void EnsureEntryRow(CourseGrid& grid);

// Empties the table to the header and two blank rows.
void ResetTable(CourseGrid& grid);

} // namespace terrion
