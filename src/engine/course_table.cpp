#include "engine/course_table.h"

#include "engine/curves.h"
#include "model/cell_number.h"

#include <cmath>

namespace terrion {

TableCell TableCell::fromText(const std::string& text) {
    if (text.empty()) return {};
    TableCell c;
    c.kind = Text;
    std::optional<double> strict;
    c.value = CellReadings(text, strict);
    c.strictOk = strict.has_value();
    return c;
}

namespace {

RowFlag flagOf(const std::string& t) {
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

RowFlag trimmedFlagOf(const std::string& t) {
    size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return RowFlag::None;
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
    Quadrant(const std::string& ns, const std::string& ew) {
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

bool BuildCourseTable(EngineState& s, const CourseGrid& grid, EngineSink& sink) {
    const int rc = grid.rowCount();
    s.CourseTable.assign(static_cast<size_t>(rc) + 1, CourseTableRow{});
    int counter = 0;
    for (int i = 1; i <= rc - 2; ++i) {
        const CourseRow& cells = grid.row(i);
        CourseTableRow& row = s.CourseTable[static_cast<size_t>(i)];
        ++counter;
        row.radius = TableCell::fromText(cells[ColRadius]);
        row.sideIsR = cells[ColLR] == "R";
        row.distance = TableCell::fromText(cells[ColDistance]);
        row.chord = TableCell::fromText(cells[ColChord]);
        row.flag = flagOf(cells[ColPOB]);
        row.trimmedFlag = row.flag == RowFlag::Other ? trimmedFlagOf(cells[ColPOB]) : row.flag;

        if (row.flag == RowFlag::N) --counter;
        if (row.radius.empty() && row.distance.empty() && row.flag == RowFlag::B) --counter;
        row.pointNumber = counter;

        // Cardinal east and west: N 90 E or N 90 W.
        const std::string* ns = &cells[ColNS];
        const std::string* ew = &cells[ColEW];
        double deg = CellValue(cells[ColDeg]);
        static const std::string kN = "N";
        if (*ns == "E" || *ns == "W") {
            ew = ns;
            ns = &kN;
            deg = 90;
        }

        const double gridDist = row.distance.value;
        const double gridRadius = row.radius.value;
        const double radius = row.radius.value;
        if (row.chord.value == 0 && radius != 0 && row.distance.value != 0) {
            auto c = ChordFromArc(radius, row.distance.value, sink);
            row.chord = c ? TableCell::fromNumber(static_cast<float>(*c)) : TableCell{};
        }
        if (row.distance.value == 0 && radius != 0 && row.chord.value != 0) {
            auto a = ArcFromChord(radius, row.chord.value, sink);
            row.distance = a ? TableCell::fromNumber(static_cast<float>(*a)) : TableCell{};
        }

        const double A = deg + CellValue(cells[ColMin]) / 60 + CellValue(cells[ColSec]) / 3600;
        const Quadrant q(*ns, *ew);
        auto set = [&](double dir) {
            row.direction = static_cast<float>(dir);
            row.hasDirection = true;
        };
        if (q.is("+")) {
            set(s.LastDir + A);
            s.LastDir = row.direction;
        } else if (q.is("-")) {
            set(s.LastDir - A);
            s.LastDir = row.direction;
        } else if (!q.empty()) {
            set(q.longer ? A : QuadrantToScreen(q.view(), A));
            s.LastDir = row.direction;
        } else if (gridDist > 0 && gridRadius > 0) {
            // Tangent curve: the chord turns by half the central angle.
            const double D = gridDist * 360 / (2 * gridRadius * kPi);
            if (cells[ColLR] == "L") {
                set(s.LastDir - D / 2);
                s.LastDir = static_cast<float>(row.direction - D / 2);
            } else if (cells[ColLR] == "R") {
                set(s.LastDir + D / 2);
                s.LastDir = static_cast<float>(row.direction + D / 2);
            }
        } else if (gridDist > 0) {
            set(s.LastDir);
        }
        if (!std::isfinite(row.direction) || !std::isfinite(s.LastDir)) return false;
        const double a = row.direction * kPi / 180;
        row.cosA = std::cos(a);
        row.sinA = std::sin(a);
    }
    return true;
}

} // namespace terrion
