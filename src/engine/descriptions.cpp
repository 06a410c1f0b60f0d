#include "engine/descriptions.h"

#include "model/cell_number.h"
#include "model/dms_text.h"

#include <algorithm>
#include <array>

namespace terrion {

namespace {

// Appends the description of a row with cells `c` and the table's flag; `originSeen` tells
// whether an O row came before, and is set at one.
void appendDescription(std::string& out, const std::array<std::string_view, kCourseColumns>& c,
                       RowFlag flag, bool& originSeen) {
    if (flag == RowFlag::O) originSeen = true;
    if (flag == RowFlag::N) {
        out += "New";
        return;
    }
    if (flag == RowFlag::C) out += originSeen ? " Close" : " Back to pob";
    // A number part, written only when the cell's value is not 0.
    auto part = [&](int col, std::string_view before, std::string_view after) {
        if (CellValue(c[col]) == 0) return false;
        out.append(before).append(c[col]).append(after);
        return true;
    };
    if (!c[ColNS].empty()) out.append(" ").append(c[ColNS]);
    const bool deg = part(ColDeg, " ", kDegreeSign);
    const bool min = part(ColMin, " ", "'");
    const bool sec = part(ColSec, " ", "\"");
    if (!c[ColEW].empty() && (deg || min || sec)) out.append(" ").append(c[ColEW]);
    part(ColDistance, " ", "");
    part(ColChord, ", chord ", "");
    part(ColRadius, ", radius ", "");
    if (c[ColLR] == "R") out += ", right";
    else if (c[ColLR] == "L") out += ", left";
}

RowFlag tableFlag(const EngineState& s, int r) {
    return static_cast<size_t>(r) < s.CourseTable.size()
               ? s.CourseTable[static_cast<size_t>(r)].trimmedFlag
               : RowFlag::None;
}

// Writes the descriptions into the state and, when `out` is given, by row into it too.
void describe(EngineState& s, const CourseGrid& grid, std::vector<std::string>* out) {
    const int rc = grid.rowCount();
    if (out) out->assign(static_cast<size_t>(rc), std::string());
    s.Descriptions.assign(std::min(static_cast<size_t>(rc), s.CourseTable.size()), std::string());
    bool originSeen = false;
    for (int r = 1; r <= rc - 1; ++r) {
        std::string text;
        appendDescription(text, grid.cellViews(r), tableFlag(s, r), originSeen);
        if (static_cast<size_t>(r) < s.CourseTable.size()) {
            if (out) s.Descriptions[static_cast<size_t>(r)] = text;
            else s.Descriptions[static_cast<size_t>(r)] = std::move(text);
            s.DescriptionsWritten = true;
        }
        if (out) (*out)[static_cast<size_t>(r)] = std::move(text);
    }
}

} // namespace

std::vector<std::string> BuildDescriptions(EngineState& s, const CourseGrid& grid) {
    std::vector<std::string> out;
    describe(s, grid, &out);
    return out;
}

void WriteDescriptions(EngineState& s, const CourseGrid& grid) { describe(s, grid, nullptr); }

std::string DescriptionLines(const EngineState& s, const CourseGrid& grid) {
    const int rc = grid.rowCount();
    std::string out;
    out.reserve(static_cast<size_t>(std::max(rc, 0)) * 40);
    bool originSeen = false;
    for (int r = 1; r <= rc - 1; ++r) {
        appendDescription(out, grid.cellViews(r), tableFlag(s, r), originSeen);
        out += '\n';
    }
    return out;
}

std::string DescriptionsText(const std::vector<std::string>& d) {
    std::string out;
    for (size_t r = 1; r < d.size(); ++r) out += d[r] + "\r\n";
    return out;
}

} // namespace terrion
