#include "engine/closure.h"

#include "model/cell_number.h"
#include "model/number_format.h"

#include <cmath>

namespace terrion {

bool AddAreaTerm(EngineState& s, double dx, double dy) {
    const double x1 = s.AreaX, y1 = s.AreaY;
    const double x0 = x1 - dx, y0 = y1 - dy;
    const double sum = s.AreaSum + (x0 * y1 - x1 * y0) / 2;
    if (!FitsSingle(sum)) return false;
    s.AreaSum = static_cast<float>(sum);
    return true;
}

std::string ClosingCurve(EngineState& s, DrawTargets& t, int row, PassMode mode) {
    if (s.PassRows < 3) return {};
    const double dx = static_cast<double>(s.PobX) - s.PenX;
    const double dy = static_cast<double>(s.PobY) - s.PenY;
    const double tdeg = (dx == 0 || dy == 0) ? 0 : std::atan(std::fabs(dx) / std::fabs(dy)) * 180 / kPi;
    double theta;
    if (s.PobY < s.PenY) theta = s.PobX < s.PenX ? -tdeg - 90 : s.PobX > s.PenX ? tdeg - 90 : -90;
    else if (s.PobY > s.PenY) theta = s.PobX < s.PenX ? tdeg + 90 : s.PobX > s.PenX ? -tdeg + 90 : 90;
    else theta = s.PobX < s.PenX ? 180 : 0;
    const float chord = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    if (!std::isfinite(chord)) return "Error in closing leg.  Review radius, etc.";
    theta = theta * kPi / 180;
    if (mode == PassMode::Main && s.AreaOn == 1) {
        const double mx = std::cos(theta) * chord, my = std::sin(theta) * chord;
        s.AreaX = static_cast<float>(s.AreaX + mx);
        s.AreaY = static_cast<float>(s.AreaY + my);
        if (!AddAreaTerm(s, mx, my)) return "Error in closing leg.  Review radius, etc.";
    }
    if (s.CloseSideIsR) {
        if (!CurveRight(s, t, theta, s.CloseRadius, chord, row, mode).empty())
            return "Error int curve";
    } else {
        if (!CurveLeft(s, t, theta, s.CloseRadius, chord, row, mode).empty())
            return "Error in curve";
    }
    s.ClosePending = 0;
    return {};
}

bool CloseLot(EngineState& s, DrawTargets& t, int row, PassMode mode) {
    if (s.ClosePending != 1) return true;
    const bool main = mode == PassMode::Main;
    s.LastX = s.PenX;
    s.LastY = s.PenY;
    if (s.CloseRadius == 0) {
        if (main && s.AreaOn == 1) {
            const double dx = static_cast<double>(s.PobX) - s.AreaX;
            const double dy = static_cast<double>(s.PobY) - s.AreaY;
            s.AreaX = s.PobX;
            s.AreaY = s.PobY;
            if (!AddAreaTerm(s, dx, dy)) return false;
        }
        const double lx = static_cast<double>(s.PobX) - s.LastX;
        const double ly = static_cast<double>(s.PobY) - s.LastY;
        if (main && s.PerimeterOn == 1) s.Perimeter += std::sqrt(lx * lx + ly * ly);
        if (main && s.PrintTarget == 1 && t.printer) {
            const double x0 = t.map.currentX(), y0 = t.map.currentY();
            PrintedLabel(s, t, x0, y0, s.PobX - x0, s.PobY - y0, row);
            t.printer->line(x0, y0, s.PobX, s.PobY);
        }
        t.map.lineTo(s.PobX, s.PobY);
        s.PenX = s.PobX;
        s.PenY = s.PobY;
        s.ClosePending = 0;
        return true;
    }
    const std::string r = ClosingCurve(s, t, row, mode);
    if (!r.empty()) {
        t.map.setColor(kDarkRed);
        t.map.text("x");
        t.map.setLeft(-360);
        t.map.setCurrent(0, 600);
        t.map.text("CANNOT CLOSE.");
        t.map.text(r);
    }
    return true;
}

bool MakeAreaTexts(EngineState& s) {
    const double scale = s.DrawScale;
    if (scale == 0) return false;
    const double q = static_cast<double>(s.AreaSum) / scale / scale;
    if (!FitsSingle(q)) return false;
    const double A = std::fabs(static_cast<float>(q));
    s.AcresText = FormatNumber(A / 43560, "Standard") + " acres [" + FormatNumber(A, "Standard") +
                  " sq ft]";
    s.MetricText = FormatNumber(A, "###") + " Square Meters [" + FormatNumber(A / 10000, "Standard") +
                   " Ha]";
    return true;
}

} // namespace terrion
