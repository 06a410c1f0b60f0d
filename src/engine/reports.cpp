#include "engine/reports.h"

#include "engine/min_draw.h"
#include "model/dms_text.h"
#include "model/number_format.h"

#include <cmath>

namespace terrion {

namespace {
const char* const kDivisionByZero = "Division by zero";

ReportOutcome warning(std::string text) { return {true, std::move(text)}; }
ReportOutcome result(std::string text) { return {false, std::move(text)}; }
} // namespace

std::optional<ReportOutcome> AreaClosureCheck(const EngineState& s, bool hectares) {
    // The pass's own end point, not the picture's current point: printing or clearing the
    // picture since then says nothing about the lot.
    const double dx = s.EndX - s.PobX;
    const double dy = s.EndY - s.PobY;
    if (s.DrawScale == 0) return warning(kDivisionByZero);
    const double gap = std::sqrt(dx * dx + dy * dy) / s.DrawScale;
    if (!(gap > 1)) return std::nullopt;
    return warning(std::string("Before you can calculate the ") +
                   (hectares ? "hectares" : "acreage") + ", please close the " +
                   FormatNumber(gap, "###") + "  gap.");
}

ReportOutcome PerimeterText(const EngineState& s) {
    if (s.DrawScale == 0) return warning(kDivisionByZero);
    return result("Perimeter = " + FormatNumber(s.Perimeter / s.DrawScale, "standard"));
}

ReportOutcome GapText(const EngineState& s) {
    if (s.DrawScale == 0) return warning(kDivisionByZero);
    const double perimeter = s.Perimeter / s.DrawScale;
    const bool useLast = s.LastX != 0 || s.LastY != 0;
    const double ex = useLast ? s.LastX : s.PenX;
    const double ey = useLast ? s.LastY : s.PenY;
    const float dx = static_cast<float>(ex - s.PobX);
    const float dy = static_cast<float>(ey - s.PobY);
    if (dx == 0 && dy == 0) return result("Gap = 0");
    const double gap = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) /
                       s.DrawScale;
    if (perimeter == 0) return warning(kDivisionByZero);
    const std::string share = " (" + FormatNumber(gap / perimeter, "Percent") + ")";
    if (std::fabs(dx) < 0.1 && std::fabs(dy) < 0.1)
        return result("Gap = " + FormatNumber(gap, "0.0##") + share);
    const double den = static_cast<double>(dy) + 0.001;
    if (den == 0) return warning(kDivisionByZero);
    const double a = std::fabs(std::atan((dx + 0.001) / den)) * 180 / kPi;
    const std::string bearing = BearingDmsText(RoundedDms(a));
    const char* ew = dx > 0 ? "W" : "E";
    const char* ns = dy > 0 ? "N" : "S";
    return result("Gap = " + FormatNumber(gap, "standard") + ".  " + ns + " " + bearing + " " +
                  ew + share);
}

namespace {
ReportOutcome areaCommand(EngineState& s, const CourseGrid& grid, DrawTargets t, EngineSink& sink,
                          bool hectares) {
    if (auto w = AreaClosureCheck(s, hectares)) return *w;
    (hectares ? s.MetricText : s.AcresText) = "0";
    s.AreaOn = 1;
    MinDraw(s, grid, t, sink);
    s.AreaOn = 0;
    return result(hectares ? s.MetricText : s.AcresText);
}
} // namespace

ReportOutcome AcresCommand(EngineState& s, const CourseGrid& grid, DrawTargets t,
                           EngineSink& sink) {
    return areaCommand(s, grid, t, sink, false);
}

ReportOutcome HectaresCommand(EngineState& s, const CourseGrid& grid, DrawTargets t,
                              EngineSink& sink) {
    return areaCommand(s, grid, t, sink, true);
}

ReportOutcome PerimeterCommand(EngineState& s, const CourseGrid& grid, DrawTargets t,
                               EngineSink& sink) {
    s.Perimeter = 0;
    s.PerimeterOn = 1;
    MinDraw(s, grid, t, sink);
    s.PerimeterOn = 0;
    return PerimeterText(s);
}

ReportOutcome GapCommand(EngineState& s, const CourseGrid& grid, DrawTargets t,
                         EngineSink& sink) {
    s.Perimeter = 0;
    s.PerimeterOn = 1;
    MinDraw(s, grid, t, sink);
    s.PerimeterOn = 0;
    return GapText(s);
}

// Why a pass can stand in for the next one: with the table reused as built, the layout walk
// finds the scale from the table alone when it covers a row (four table rows or more) and
// reports no error, and the drawing pass then starts from what MinDraw resets. Summing the
// perimeter changes nothing else a pass does. Summing the area can only stop the pass (a
// message) or fail the closing curve (its "CANNOT CLOSE." texts, beyond the end mark); a
// pass without either moves the pen as one without the sum.
std::array<ReportOutcome, 3> ReportLines(EngineState& s, const CourseGrid& grid,
                                         CountingSurface& map, EngineSink& sink, bool hectares) {
    const DrawTargets t{map};
    const bool reusedTable = TableIsCurrent(s, grid) && s.CourseTable.size() >= 4;
    std::vector<std::string> shown;
    RememberingSink keeping(sink, shown);
    const long long textsBefore = map.texts();
    std::array<ReportOutcome, 3> lines;
    const auto warned = AreaClosureCheck(s, hectares);
    if (warned) {
        lines[0] = *warned;
        lines[1] = PerimeterCommand(s, grid, t, keeping);
    } else {
        // The area command's pass, which sums the perimeter as the next command's would.
        (hectares ? s.MetricText : s.AcresText) = "0";
        s.AreaOn = 1;
        s.Perimeter = 0;
        s.PerimeterOn = 1;
        MinDraw(s, grid, t, keeping);
        s.AreaOn = 0;
        s.PerimeterOn = 0;
        lines[0] = result(hectares ? s.MetricText : s.AcresText);
    }
    const bool repeats = reusedTable && shown == s.BuildMessages &&
                         map.texts() - textsBefore == 1;
    if (!repeats) {
        if (!warned) lines[1] = PerimeterCommand(s, grid, t, sink);
        lines[2] = GapCommand(s, grid, t, sink);
        return lines;
    }
    if (!warned) {
        lines[1] = PerimeterText(s);
        for (const std::string& m : shown) sink.message(m);
    }
    lines[2] = GapText(s);
    for (const std::string& m : shown) sink.message(m);
    return lines;
}

} // namespace terrion
