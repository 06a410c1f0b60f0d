#include "model/course_rows.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace terrion {

namespace {
std::array<std::string_view, kCourseColumns> viewsOf(const CourseRow& row) {
    std::array<std::string_view, kCourseColumns> v;
    for (int c = 0; c < kCourseColumns; ++c) v[c] = row[c];
    return v;
}
} // namespace

CourseRows::CourseRows(const std::vector<CourseRow>& rows) {
    size_t bytes = 0;
    for (const CourseRow& r : rows)
        for (const std::string& c : r) bytes += c.size();
    reserve(rows.size(), bytes);
    for (const CourseRow& r : rows) push_back(r);
}

void CourseRows::reserve(size_t rows, size_t textBytes) {
    m_slots.reserve(rows + m_front);
    if (textBytes) m_text.reserve(textBytes);
}

void CourseRows::clear() {
    m_text.clear();
    m_slots.clear();
    m_long.clear();
    m_front = 0;
    m_waste = 0;
}

std::string_view CourseRows::cell(size_t r, int c) const {
    const Slot& s = slotAt(r);
    if (s.end[kCourseColumns - 1] == kLong) return m_long[s.start][c];
    const size_t from = c ? s.end[c - 1] : 0;
    return std::string_view(m_text).substr(s.start + from, s.end[c] - from);
}

std::array<std::string_view, kCourseColumns> CourseRows::cells(size_t r) const {
    const Slot& s = slotAt(r);
    std::array<std::string_view, kCourseColumns> v;
    if (s.end[kCourseColumns - 1] == kLong) {
        for (int c = 0; c < kCourseColumns; ++c) v[c] = m_long[s.start][c];
        return v;
    }
    const char* const row = m_text.data() + s.start;
    size_t from = 0;
    for (int c = 0; c < kCourseColumns; ++c) {
        v[c] = std::string_view(row + from, s.end[c] - from);
        from = s.end[c];
    }
    return v;
}

CourseRow CourseRows::operator[](size_t r) const {
    CourseRow row;
    for (int c = 0; c < kCourseColumns; ++c) row[c] = cell(r, c);
    return row;
}

CourseRows::Slot CourseRows::store(const std::array<std::string_view, kCourseColumns>& cells) {
    size_t total = 0;
    for (std::string_view c : cells) total += c.size();
    Slot s;
    if (total == 0) return s;
    if (total >= kLong) {
        if (m_long.size() >= std::numeric_limits<uint32_t>::max())
            throw std::length_error("too many long course rows");
        CourseRow row;
        for (int c = 0; c < kCourseColumns; ++c) row[c] = cells[c];
        s.start = static_cast<uint32_t>(m_long.size());
        s.end.fill(kLong);
        m_long.push_back(std::move(row));
        return s;
    }
    if (m_text.size() + total > std::numeric_limits<uint32_t>::max())
        throw std::length_error("course rows too large");
    // Cells that lie in m_text itself would move with the append: copy them out first.
    const char* const b = m_text.data();
    for (std::string_view c : cells) {
        if (!c.empty() && c.data() >= b && c.data() < b + m_text.capacity()) {
            std::string copy;
            std::array<std::string_view, kCourseColumns> moved;
            for (std::string_view k : cells) copy += k;
            for (size_t i = 0, n = 0; i < cells.size(); n += cells[i].size(), ++i)
                moved[i] = std::string_view(copy).substr(n, cells[i].size());
            return store(moved);
        }
    }
    size_t n = 0;
    s.start = static_cast<uint32_t>(m_text.size());
    for (int c = 0; c < kCourseColumns; ++c) {
        m_text += cells[c];
        n += cells[c].size();
        s.end[c] = static_cast<uint16_t>(n);
    }
    return s;
}

void CourseRows::release(const Slot& s) {
    if (s.end[kCourseColumns - 1] != kLong) m_waste += s.end[kCourseColumns - 1];
}

void CourseRows::compactIfWasteful() {
    if (m_waste < 4096 || m_waste < m_text.size() / 2) return;
    std::string text;
    text.reserve(m_text.size() - m_waste);
    for (Slot& s : m_slots) {
        if (s.end[kCourseColumns - 1] == kLong) continue;
        const size_t n = s.end[kCourseColumns - 1];
        const size_t from = s.start;
        s.start = static_cast<uint32_t>(text.size());
        text.append(m_text, from, n);
    }
    m_text = std::move(text);
    m_waste = 0;
}

void CourseRows::push_back(const CourseRow& row) { m_slots.push_back(store(viewsOf(row))); }

void CourseRows::appendText(std::string_view text) {
    std::array<std::string_view, kCourseColumns> cells;
    size_t p = 0, total = 0;
    for (int col = 0; col < kCourseColumns; ++col) {
        size_t q = p;
        while (q != text.size() && text[q] != '\t') ++q;  // cells are short: a plain scan
        cells[col] = text.substr(p, q - p);
        total += q - p;
        if (q == text.size()) break;
        p = q + 1;
    }
    const char* const b = m_text.data();
    const bool inText = !text.empty() && text.data() >= b && text.data() < b + m_text.capacity();
    if (total == 0 || total >= kLong || inText ||
        m_text.size() + total > std::numeric_limits<uint32_t>::max()) {
        m_slots.push_back(store(cells));
        return;
    }
    // The common row: its cells copied in one go, as store() would.
    Slot s;
    s.start = static_cast<uint32_t>(m_text.size());
    m_text.resize(m_text.size() + total);
    char* out = m_text.data() + s.start;
    size_t n = 0;
    for (int c = 0; c < kCourseColumns; ++c) {
        if (!cells[c].empty()) std::memcpy(out + n, cells[c].data(), cells[c].size());
        n += cells[c].size();
        s.end[c] = static_cast<uint16_t>(n);
    }
    m_slots.push_back(s);
}

void CourseRows::reserveFront() {
    if (m_slots.empty()) m_front = 1, m_slots.emplace_back();
}

void CourseRows::pushFront(const CourseRow& row) {
    const Slot s = store(viewsOf(row));
    if (m_front) {
        m_front = 0;
        m_slots[0] = s;
    } else {
        m_slots.insert(m_slots.begin(), s);
    }
}

void CourseRows::insert(size_t before, const CourseRow& row) {
    const Slot s = store(viewsOf(row));
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(before + m_front), s);
}

void CourseRows::erase(size_t first, size_t count) {
    const auto b = m_slots.begin() + static_cast<std::ptrdiff_t>(first + m_front);
    for (auto it = b; it != b + static_cast<std::ptrdiff_t>(count); ++it) release(*it);
    m_slots.erase(b, b + static_cast<std::ptrdiff_t>(count));
    compactIfWasteful();
}

void CourseRows::resize(size_t n) {
    if (n < size()) erase(n, size() - n);
    else m_slots.resize(n + m_front);
}

void CourseRows::setRow(size_t r, const CourseRow& row) {
    const Slot s = store(viewsOf(row));
    release(slotAt(r));
    m_slots[r + m_front] = s;
    compactIfWasteful();
}

void CourseRows::setCell(size_t r, int c, std::string_view text) {
    std::array<std::string_view, kCourseColumns> cells;
    for (int k = 0; k < kCourseColumns; ++k) cells[k] = k == c ? text : cell(r, k);
    const Slot s = store(cells);
    release(slotAt(r));
    m_slots[r + m_front] = s;
    compactIfWasteful();
}

std::vector<CourseRow> CourseRows::toVector() const {
    std::vector<CourseRow> v;
    v.reserve(size());
    for (size_t r = 0; r < size(); ++r) v.push_back((*this)[r]);
    return v;
}

bool operator==(const CourseRows& a, const CourseRows& b) {
    if (a.size() != b.size()) return false;
    for (size_t r = 0; r < a.size(); ++r)
        for (int c = 0; c < kCourseColumns; ++c)
            if (a.cell(r, c) != b.cell(r, c)) return false;
    return true;
}

bool operator==(const CourseRows& a, const std::vector<CourseRow>& b) {
    if (a.size() != b.size()) return false;
    for (size_t r = 0; r < a.size(); ++r)
        for (int c = 0; c < kCourseColumns; ++c)
            if (a.cell(r, c) != b[r][c]) return false;
    return true;
}

} // namespace terrion
