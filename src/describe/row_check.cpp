// The rules a course row must meet before the entry editor commits it, told as reasons.

#include "describe/description_reader.h"

#include "model/cell_number.h"

#include <string_view>

namespace terrion {

namespace {

// The cell is empty or one of the single letters in `letters`.
bool emptyOrOneOf(const std::string& s, std::string_view letters) {
    return s.empty() || (s.size() == 1 && letters.find(s[0]) != std::string_view::npos);
}

bool is(const std::string& s, char c) { return s.size() == 1 && s[0] == c; }

// The cell read as a number that is not negative and fits single precision. Plain figures
// of up to 15 characters ("45", "1234.56") are read here: the digits and the power of ten
// are exact doubles, so the one division rounds as the general reading does.
bool cellNumber(const std::string& s, double& v) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
    if (s.size() <= 15) {
        uint64_t m = 0;
        int frac = -1, digits = 0;
        bool plain = true;
        for (char c : s) {
            if (c >= '0' && c <= '9') {
                m = m * 10 + uint64_t(c - '0');
                ++digits;
                if (frac >= 0) ++frac;
            } else if (c == '.' && frac < 0) {
                frac = 0;
            } else {
                plain = false;
                break;
            }
        }
        if (plain && digits > 0) {
            v = frac > 0 ? double(m) / kTens[frac] : double(m);
            return true;
        }
    }
    const auto n = StrictNumber(s);
    if (!n || *n < 0 || !ToSingle(*n)) return false;
    v = *n;
    return true;
}

} // namespace

std::string CourseRowProblem(const CourseRow& row) {
    const std::string& ns = row[ColNS];
    const std::string& ew = row[ColEW];
    if (!emptyOrOneOf(ns, "NSEW+-")) return "the direction is not N, S, E, W, + or -";
    if (!emptyOrOneOf(ew, "EW")) return "the second direction is not E or W";
    if (!emptyOrOneOf(row[ColLR], "RL")) return "the curve's side is not R or L";
    if (!emptyOrOneOf(row[ColPOB], "BOCN")) return "the flag is not B, O, C or N";
    double v[kCourseColumns] = {};
    for (int c : {ColDeg, ColMin, ColSec, ColDistance, ColChord, ColRadius}) {
        if (row[c].empty()) continue;
        if (!cellNumber(row[c], v[c])) return std::string(kColumns[c].title) + " is not a number";
    }
    const bool angle = !row[ColDeg].empty() || !row[ColMin].empty() || !row[ColSec].empty();
    if (v[ColDeg] > 90) return "the degrees are over 90";
    if (v[ColMin] > 59.999 || v[ColSec] > 59.999) return "the minutes or seconds are 60 or more";
    const bool turn = is(ns, '+') || is(ns, '-');
    const bool dueEastWest = is(ns, 'E') || is(ns, 'W');
    if (angle) {
        if (ns.empty()) return "an angle without a direction";
        if (ew.empty() && (is(ns, 'N') || is(ns, 'S'))) return "no E or W after the angle";
        if (ew.empty() && !turn) return "an angle after a due east or west direction";
        if (!ew.empty() && turn) return "a turn with an E or W";
    }
    if (dueEastWest && (angle || !ew.empty())) return "a due east or west course with an angle";
    const bool length = !row[ColDistance].empty() || !row[ColChord].empty();
    if (!ns.empty() && !length) return "no distance";
    const bool closing = is(row[ColPOB], 'C');
    if (ns.empty() && !row[ColRadius].empty() && !closing && !length)
        return "a curve without an arc length or chord";
    if ((closing || is(row[ColPOB], 'N')) && (v[ColDistance] > 0 || v[ColChord] > 0))
        return "a closing or new-lot row with a length of its own";
    if (!ns.empty() && v[ColDeg] + v[ColMin] / 60 + v[ColSec] / 3600 > 90)
        return "the angle is over 90 degrees";
    const double d = v[ColDistance], r = v[ColRadius], c = v[ColChord];
    if (d != 0 && r != 0 && d > 3.14159265 * r) return "the arc is longer than half the circle";
    if (c > 2 * r) return "the chord is longer than the diameter";
    return {};
}

} // namespace terrion
