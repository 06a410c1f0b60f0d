#pragma once
// Course rows held compactly: the cell texts of every row in one buffer, and per row a slot
// with its start and its ten cell ends. About the row text's own size per row, where ten
// strings a row take several times that.

#include "model/course_row.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace terrion {

class CourseRows {
public:
    CourseRows() = default;
    explicit CourseRows(const std::vector<CourseRow>& rows);

    size_t size() const { return m_slots.size() - m_front; }
    bool empty() const { return size() == 0; }
    // Room for `rows` rows holding `textBytes` bytes of cell text in all.
    void reserve(size_t rows, size_t textBytes = 0);
    void clear();

    // Valid until the rows change.
    std::string_view cell(size_t r, int c) const;
    std::array<std::string_view, kCourseColumns> cells(size_t r) const;
    CourseRow operator[](size_t r) const;
    bool isBlank(size_t r) const { return slotAt(r).end[kCourseColumns - 1] == 0; }

    void push_back(const CourseRow& row);
    void emplace_back() { m_slots.emplace_back(); }
    // Appends the row of a TAB-joined text, split as RowFromText splits it.
    void appendText(std::string_view text);
    // Keeps one slot free in front of an empty list, so that pushFront needs no shift.
    void reserveFront();
    void pushFront(const CourseRow& row);
    void insert(size_t before, const CourseRow& row);
    void erase(size_t first, size_t count = 1);
    // Truncates, or extends with blank rows.
    void resize(size_t n);
    void setRow(size_t r, const CourseRow& row);
    void setCell(size_t r, int c, std::string_view text);

    std::vector<CourseRow> toVector() const;
    operator std::vector<CourseRow>() const { return toVector(); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CourseRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CourseRow;
        const_iterator() = default;
        const_iterator(const CourseRows* rows, size_t i) : m_rows(rows), m_i(i) {}
        CourseRow operator*() const { return (*m_rows)[m_i]; }
        const_iterator& operator++() { ++m_i; return *this; }
        const_iterator operator++(int) { auto t = *this; ++m_i; return t; }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
    private:
        const CourseRows* m_rows = nullptr;
        size_t m_i = 0;
    };
    using iterator = const_iterator;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const CourseRows& a, const CourseRows& b);
    friend bool operator==(const CourseRows& a, const std::vector<CourseRow>& b);

private:
    // Cell c runs from end[c-1] (0 for the first) to end[c], counted from start. A row too
    // long for 16-bit ends lives in m_long, at index start, and has end[9] == kLong.
    struct Slot {
        uint32_t start = 0;
        std::array<uint16_t, kCourseColumns> end{};
    };
    static constexpr uint16_t kLong = 0xFFFF;

    const Slot& slotAt(size_t r) const { return m_slots[r + m_front]; }
    Slot store(const std::array<std::string_view, kCourseColumns>& cells);
    void release(const Slot& s);
    void compactIfWasteful();

    std::string m_text;
    std::vector<Slot> m_slots;
    std::vector<CourseRow> m_long;
    size_t m_front = 0;  // 1 while a free slot waits in front
    size_t m_waste = 0;  // bytes of m_text no row uses
};

} // namespace terrion
