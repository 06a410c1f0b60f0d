#pragma once
// One course of a lot: the ten cell texts of a grid row, and the TAB-joined row text.

#include <array>
#include <string>
#include <string_view>

namespace terrion {

enum CourseColumn : int {
    ColNS = 0,
    ColDeg = 1,
    ColMin = 2,
    ColSec = 3,
    ColEW = 4,
    ColDistance = 5,
    ColChord = 6,
    ColRadius = 7,
    ColLR = 8,
    ColPOB = 9,
};

inline constexpr int kCourseColumns = 10;

using CourseRow = std::array<std::string, kCourseColumns>;

struct ColumnInfo {
    const char* title;
    int widthTwips;
    bool rightAligned;
};

// Titles, widths (twips) and alignment of the ten grid columns.
extern const std::array<ColumnInfo, kCourseColumns> kColumns;

// Splits a row text at TAB characters: piece k fills cell k; missing pieces leave cells
// empty and pieces past the tenth are dropped.
CourseRow RowFromText(std::string_view text);

// The ten cells joined with TAB (nine TABs, no line end).
std::string RowText(const CourseRow& row);

bool IsBlank(const CourseRow& row);

} // namespace terrion
