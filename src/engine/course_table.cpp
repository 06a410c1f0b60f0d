#include "engine/course_table.h"

#include "engine/curves.h"
#include "model/cell_number.h"

#include <array>
#include <cmath>

namespace terrion {

TableCell TableCell::fromText(std::string_view text) {
    if (text.empty()) return {};
    TableCell c;
    c.kind = Text;
    std::optional<double> strict;
    c.value = CellReadings(text, strict);
    c.strictOk = strict.has_value();
    return c;
}

namespace {

RowFlag flagOf(std::string_view t) {
    if (t.empty()) return RowFlag::None;
    if (t.size() == 1) {
        switch (t[0]) {
        case 'B': return RowFlag::B;
        case 'O': return RowFlag::O;
        case 'C': return RowFlag::C;
        case 'N': return RowFlag::N;
        default: break;
        }
    }
    return RowFlag::Other;
}

RowFlag trimmedFlagOf(std::string_view t) {
    size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return RowFlag::None;
    size_t e = t.find_last_not_of(' ');
    return flagOf(t.substr(b, e - b + 1));
}

} // namespace

double QuadrantToScreen(std::string_view q, double a) {
    if (q == "NE" || q == "N") return a - 90;
    if (q == "NW") return -a - 90;
    if (q == "SE" || q == "S") return -a + 90;
    if (q == "SW") return a + 90;
    return a;
}

namespace {
// The quadrant code, NS text then EW text; only short codes can name a quadrant or a turn.
struct Quadrant {
    char buf[4] = {};
    size_t len = 0;
    bool longer = false;  // longer than any code, so "anything else"
    Quadrant(std::string_view ns, std::string_view ew) {
        if (ns.size() + ew.size() > 3) {
            longer = true;
            return;
        }
        for (char c : ns) buf[len++] = c;
        for (char c : ew) buf[len++] = c;
    }
    std::string_view view() const { return {buf, len}; }
    bool empty() const { return !longer && len == 0; }
    bool is(std::string_view t) const { return !longer && view() == t; }
};
} // namespace

namespace {

using Rule = CourseTableRow::Direction;

// Everything of a row that does not depend on the rows before it.
void readCells(const CourseGrid& grid, int r, CourseTableRow& row, EngineSink& sink) {
    const std::array<std::string_view, kCourseColumns> cells = grid.cellViews(r);
    row.radius = TableCell::fromText(cells[ColRadius]);
    row.sideIsR = cells[ColLR] == "R";
    row.distance = TableCell::fromText(cells[ColDistance]);
    row.chord = TableCell::fromText(cells[ColChord]);
    row.flag = flagOf(cells[ColPOB]);
    row.trimmedFlag = row.flag == RowFlag::Other ? trimmedFlagOf(cells[ColPOB]) : row.flag;
    // A new-lot row and a row that only marks the point of beginning share the number before.
    row.pointStep = row.flag == RowFlag::N ||
                            (row.radius.empty() && row.distance.empty() && row.flag == RowFlag::B)
                        ? 0
                        : 1;

    // Cardinal east and west: N 90 E or N 90 W.
    std::string_view ns = cells[ColNS];
    std::string_view ew = cells[ColEW];
    double deg = CellValue(cells[ColDeg]);
    if (ns == "E" || ns == "W") {
        ew = ns;
        ns = "N";
        deg = 90;
    }

    const double gridDist = row.distance.value;
    const double gridRadius = row.radius.value;
    if (row.chord.value == 0 && gridRadius != 0 && gridDist != 0) {
        auto c = ChordFromArc(gridRadius, gridDist, sink);
        row.chord = c ? TableCell::fromNumber(static_cast<float>(*c)) : TableCell{};
    }
    if (row.distance.value == 0 && gridRadius != 0 && row.chord.value != 0) {
        auto a = ArcFromChord(gridRadius, row.chord.value, sink);
        row.distance = a ? TableCell::fromNumber(static_cast<float>(*a)) : TableCell{};
    }

    const double A = deg + CellValue(cells[ColMin]) / 60 + CellValue(cells[ColSec]) / 3600;
    const Quadrant q(ns, ew);
    row.directionRule = Rule::None;
    if (q.is("+")) {
        row.directionRule = Rule::TurnRight, row.directionValue = A;
    } else if (q.is("-")) {
        row.directionRule = Rule::TurnLeft, row.directionValue = A;
    } else if (!q.empty()) {
        row.directionRule = Rule::Fixed;
        row.directionValue = q.longer ? A : QuadrantToScreen(q.view(), A);
    } else if (gridDist > 0 && gridRadius > 0) {
        // Tangent curve: the chord turns by half the central angle.
        row.directionValue = gridDist * 360 / (2 * gridRadius * kPi);
        if (cells[ColLR] == "L") row.directionRule = Rule::TangentLeft;
        else if (cells[ColLR] == "R") row.directionRule = Rule::TangentRight;
    } else if (gridDist > 0) {
        row.directionRule = Rule::Straight;
    }
}

// readCells, keeping what it showed so that a reuse of the row can show it again.
void readRow(const CourseGrid& grid, int r, CourseTableRow& row, EngineSink& outer) {
    std::vector<std::string> messages;
    RememberingSink sink(outer, messages);
    readCells(grid, r, row, sink);
    if (!messages.empty())
        row.messages = std::make_unique<std::vector<std::string>>(std::move(messages));
}

// The row's direction from the running direction, which it updates.
void applyDirection(const CourseTableRow& row, float& lastDir, float& dir, bool& has) {
    const double v = row.directionValue;
    has = true;
    switch (row.directionRule) {
    case Rule::Fixed: dir = lastDir = static_cast<float>(v); break;
    case Rule::TurnRight: dir = lastDir = static_cast<float>(lastDir + v); break;
    case Rule::TurnLeft: dir = lastDir = static_cast<float>(lastDir - v); break;
    case Rule::TangentLeft:
        dir = static_cast<float>(lastDir - v / 2);
        lastDir = static_cast<float>(dir - v / 2);
        break;
    case Rule::TangentRight:
        dir = static_cast<float>(lastDir + v / 2);
        lastDir = static_cast<float>(dir + v / 2);
        break;
    case Rule::Straight: dir = lastDir; break;
    case Rule::None: dir = 0, has = false; break;
    }
}

} // namespace

namespace {

// The part of a row that follows from the rows before it: point number and direction.
bool finishRow(CourseTableRow& row, bool reused, int& counter, float& lastDir) {
    counter += row.pointStep;
    row.pointNumber = counter;
    float dir = 0;
    bool has = false;
    applyDirection(row, lastDir, dir, has);
    if (!std::isfinite(dir) || !std::isfinite(lastDir)) return false;
    if (!reused || has != row.hasDirection || dir != row.direction) {
        row.direction = dir;
        row.hasDirection = has;
        const double a = dir * kPi / 180;
        row.cosA = std::cos(a);
        row.sinA = std::sin(a);
    }
    return true;
}

// Reuses a kept row: its messages are shown again.
void reuse(const CourseTableRow& row, EngineSink& sink) {
    if (row.messages)
        for (const auto& m : *row.messages) sink.message(m);
}

// Same number of rows as the last build: rows whose stamp is unchanged stay where they are.
bool buildInPlace(EngineState& s, const CourseGrid& grid, EngineSink& sink) {
    const int rc = grid.rowCount();
    auto& table = s.CourseTable;
    for (size_t r : {size_t{0}, static_cast<size_t>(rc - 1), static_cast<size_t>(rc)})
        table[r] = CourseTableRow{};
    int counter = 0;
    for (int i = 1; i <= rc - 2; ++i) {
        CourseTableRow& row = table[static_cast<size_t>(i)];
        const unsigned long long stamp = grid.rowStamp(i);
        const bool reused = row.stamp == stamp;
        if (reused) {
            reuse(row, sink);
        } else {
            row = CourseTableRow{};
            readRow(grid, i, row, sink);
            row.stamp = stamp;
        }
        if (!finishRow(row, reused, counter, s.LastDir)) return false;
    }
    return true;
}

// Rows were inserted or removed: kept rows are matched in order from the last build.
bool buildShifted(EngineState& s, const CourseGrid& grid, EngineSink& sink) {
    const int rc = grid.rowCount();
    std::swap(s.CourseTable, s.PreviousTable);
    std::vector<CourseTableRow>& old = s.PreviousTable;
    s.CourseTable.clear();
    s.CourseTable.resize(static_cast<size_t>(rc) + 1);
    size_t next = 1;
    int counter = 0;
    for (int i = 1; i <= rc - 2; ++i) {
        CourseTableRow& row = s.CourseTable[static_cast<size_t>(i)];
        const unsigned long long stamp = grid.rowStamp(i);
        // A row typed, inserted or removed shifts the rest by at most a few places.
        CourseTableRow* kept = nullptr;
        for (size_t k = next; k < old.size() && k < next + 4; ++k) {
            if (old[k].stamp == stamp) {
                kept = &old[k];
                next = k + 1;
                break;
            }
        }
        if (kept) {
            row = std::move(*kept);
            kept->stamp = 0;  // moved from: never matched again
            reuse(row, sink);
        } else {
            readRow(grid, i, row, sink);
            row.stamp = stamp;
        }
        if (!finishRow(row, kept != nullptr, counter, s.LastDir)) return false;
    }
    return true;
}

} // namespace

bool BuildCourseTable(EngineState& s, const CourseGrid& grid, EngineSink& sink) {
    s.Descriptions.clear();  // written again after the build, by BuildDescriptions
    if (s.CourseTable.size() == static_cast<size_t>(grid.rowCount()) + 1)
        return buildInPlace(s, grid, sink);
    return buildShifted(s, grid, sink);
}

} // namespace terrion
