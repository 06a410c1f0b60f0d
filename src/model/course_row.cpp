#include "model/course_row.h"

namespace terrion {

const std::array<ColumnInfo, kCourseColumns> kColumns = {{
    {"NS", 300, false},
    {"Deg", 360, false},
    {"Min", 336, false},
    {"Sec", 336, false},
    {"EW", 336, false},
    {"Distance", 720, true},
    {"Chord", 720, true},
    {"Radius", 720, true},
    {"LR", 336, false},
    {"POB", 360, false},
}};

CourseRow RowFromText(std::string_view text) {
    CourseRow row;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int col = 0; col < kCourseColumns; ++col) {
        const char* q = p;
        while (q != end && *q != '\t') ++q;  // cells are short: a plain scan beats memchr
        row[col].assign(p, static_cast<size_t>(q - p));
        if (q == end) break;
        p = q + 1;
    }
    return row;
}

std::string RowText(const CourseRow& row) {
    size_t n = kCourseColumns - 1;
    for (const auto& c : row) n += c.size();
    std::string out;
    out.reserve(n);
    for (int i = 0; i < kCourseColumns; ++i) {
        if (i) out += '\t';
        out += row[i];
    }
    return out;
}

bool IsBlank(const CourseRow& row) {
    for (const auto& c : row)
        if (!c.empty()) return false;
    return true;
}

} // namespace terrion
