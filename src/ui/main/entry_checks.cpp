// The checks of a course row before it is committed: CheckCourse (direction, distance and
// flag rules) and CheckCurve (angle limits and curve geometry).

#include "engine/curves.h"
#include "model/cell_number.h"
#include "model/number_format.h"
#include "ui/main/number_text.h"
#include "ui/main/plotter.h"

#include <QLineEdit>

namespace terrion {

namespace {

// Engine messages met during a check are shown like any other.
class DialogSink final : public EngineSink {
public:
    explicit DialogSink(Dialogs& d) : m_d(d) {}
    void message(const std::string& text) override { m_d.warn(text); }

private:
    Dialogs& m_d;
};

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

} // namespace

std::string Plotter::CheckCourse() {
    const std::string ns = fieldText(0), ew = fieldText(4);
    const bool angle = !fieldText(1).empty() || !fieldText(2).empty() || !fieldText(3).empty();
    const bool nOrS = ns == "N" || ns == "S";
    const bool turn = ns == "+" || ns == "-";
    const bool noLength = fieldText(5).empty() && fieldText(6).empty();
    auto fail = [&](const char* text, int focus) {
        m_dialogs.message(text, kAppTitle, MessageIcon::Exclamation);
        focusField(focus);
        return std::string("error");
    };
    if (angle) {
        if (ns.empty()) return fail("Enter Direction", 0);
        if (ew.empty() && nOrS) return fail("Enter E or W", 4);
        if (ew.empty() && !nOrS && !turn) return fail("Incorrect Direction", 0);
        if (!ew.empty() && turn) return fail("Invalid Input", 4);
    }
    if ((ns == "E" || ns == "W") && (angle || !ew.empty()))
        return fail("Incorrect input", ew.empty() ? 1 : 4);
    if (!ns.empty() && noLength) return fail("Enter the Distance or Chord.", 5);
    if (ns.empty() && !fieldText(7).empty() && fieldText(9) != "C" && noLength)
        return fail("Enter distance or chord, or mark as 'Close' ", 5);
    return {};
}

std::string Plotter::CheckCurve() {
    if (!trimmed(fieldText(0)).empty()) {
        const double D = CellValue(fieldText(1)), M = CellValue(fieldText(2)),
                     S = CellValue(fieldText(3));
        if (D + M / 60 + S / 3600 > 90 || M > 59.999 || S > 59.9999)
            return "Invalid value in angle fields.";
    }
    // Pasted text that is not a number is refused here rather than breaking the draw.
    float values[3] = {0, 0, 0};  // distance, chord, radius
    for (int i = 0; i < 3; ++i) {
        const std::string t = fieldText(5 + i);
        if (t.empty()) continue;
        const auto v = IsNumberText(t) ? ToSingle(*StrictNumber(t)) : std::nullopt;
        if (!v) {
            focusField(5 + i);
            return "Invalid entry";
        }
        values[i] = *v;
    }
    const float d = values[0], c = values[1], r = values[2];
    if (d != 0 && r != 0 && d > 3.14159265 * r) return "Distance is too long for given radius.";
    if (c > 2 * r) {
        focusField(6);
        return " Chord is too long for given radius";
    }
    if (r != 0 && c != 0 && d != 0) {
        DialogSink sink(m_dialogs);
        const auto k = ChordFromArc(r, d, sink);
        if (k && std::abs(c - *k) > *k / 1000) {
            const std::string q =
                "Chord is incorrect based on radius and distance given.  Correct chord is " +
                FormatNumber(*k, "Standard") +
                ".  If you press 'Yes' then your input will be substituted with correct value.";
            if (m_dialogs.askYesNo(q, kAppTitle, MessageIcon::Exclamation))
                setFieldText(6, FormatNumber(*k, "#.##"));
        }
    }
    return {};
}

} // namespace terrion
