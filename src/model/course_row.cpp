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
    int col = 0;
    size_t start = 0;
    while (col < kCourseColumns) {
        size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) {
            row[col].assign(text.substr(start));
            break;
        }
        row[col].assign(text.substr(start, tab - start));
        start = tab + 1;
        ++col;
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
