#include "engine/min_draw.h"

#include "engine/breather.h"
#include "engine/closure.h"
#include "engine/course_table.h"
#include "engine/layout.h"
#include "model/cell_number.h"
#include "model/number_format.h"

#include <cmath>

namespace terrion {

namespace {

const char* const kDrawMapError = "Error in drawing map (drawmap)";

// A table length times the scale, as the pass reads it: 0 when empty; no value when the
// text is not a number or the product leaves single precision.
bool scaled(const TableCell& c, float scale, float& out) {
    if (c.empty()) {
        out = 0;
        return true;
    }
    if (!c.strictOk) return false;
    const double v = c.value * static_cast<double>(scale);
    if (!FitsSingle(v)) return false;
    out = static_cast<float>(v);
    return true;
}

std::string pass(const std::vector<CourseTableRow>& table, EngineState& s, DrawTargets& t,
                 EngineSink& sink, PassMode mode) {
    const bool main = mode == PassMode::Main;
    const bool printing = main && s.PrintTarget == 1 && t.printer;
    s.ClosePending = 0;
    s.AreaX = s.AreaY = 0;
    s.AreaSum = 0;
    s.PobX = s.PobY = 0;
    int k = 0;
    Breather breather(sink);
    const int rc = static_cast<int>(table.size()) - 1;
    s.PassRows = rc;
    for (int i = 1; i <= rc - 2; ++i) {
        breather.row();
        const CourseTableRow& row = table[static_cast<size_t>(i)];
        s.CurLabel = row.pointNumber;
        float radius, distance, chord;
        if (!scaled(row.radius, s.DrawScale, radius) ||
            !scaled(row.distance, s.DrawScale, distance) || !scaled(row.chord, s.DrawScale, chord))
            return kDrawMapError;
        s.CurSideIsR = row.sideIsR;
        if (radius > 0 && chord > 0 && static_cast<float>(2 * radius) == chord)
            radius = static_cast<float>(radius + 0.00000001);

        if (row.flag == RowFlag::C) {
            s.ClosePending = 1;
            s.CloseRadius = radius;
            s.CloseSideIsR = s.CurSideIsR;
            if (!CloseLot(s, t, i, mode)) return kDrawMapError;
            continue;
        }
        const double a = row.direction * kPi / 180;
        const double ca = row.cosA, sa = row.sinA;
        if (radius != 0) {
            if (main && s.AreaOn == 1) {
                const double dx = ca * chord, dy = sa * chord;
                s.AreaX = static_cast<float>(s.AreaX + dx);
                s.AreaY = static_cast<float>(s.AreaY + dy);
                if (!AddAreaTerm(s, dx, dy)) return kDrawMapError;
            }
            std::string r = s.CurSideIsR ? CurveRight(s, t, a, radius, chord, i, mode)
                                         : CurveLeft(s, t, a, radius, chord, i, mode);
            if (!r.empty()) return r;
        } else {
            double dx = ca * distance, dy = sa * distance;
            if (main && s.AreaOn == 1) {
                s.AreaX = static_cast<float>(s.AreaX + dx);
                s.AreaY = static_cast<float>(s.AreaY + dy);
                if (!AddAreaTerm(s, dx, dy)) return kDrawMapError;
            }
            if (main && s.PerimeterOn == 1) s.Perimeter += distance;
            if (printing) {
                const double x0 = t.map.currentX(), y0 = t.map.currentY();
                PrintedLabel(s, t, x0, y0, dx, dy, i);
                if (s.BalanceGap == 1 && (dx != 0 || dy != 0)) {
                    ++k;
                    if (s.GapLegCount >= k) dx -= s.GapPerLegX, dy -= s.GapPerLegY;
                }
                if (dx != 0 || dy != 0) t.printer->line(x0, y0, x0 + dx, y0 + dy);
            }
            const double nx = s.PenX + dx, ny = s.PenY + dy;
            if (!FitsSingle(nx) || !FitsSingle(ny)) return kDrawMapError;
            s.PenX = static_cast<float>(nx);
            s.PenY = static_cast<float>(ny);
            // A row without a length moves nothing and leaves no dot.
            if (dx != 0 || dy != 0) t.map.lineBy(dx, dy);
        }
        switch (row.flag) {
        case RowFlag::N:
            t.map.setCurrent(s.OriginX, s.OriginY);
            s.PenX = s.OriginX, s.PenY = s.OriginY;
            s.LastX = s.LastY = 0;
            break;
        case RowFlag::B:
            s.PobX = s.PenX, s.PobY = s.PenY;
            s.AreaX = s.PenX, s.AreaY = s.PenY;
            s.AreaSum = 0;
            s.Perimeter = 0;
            t.map.setFillSolid(false);
            t.map.circle(t.map.currentX(), t.map.currentY(), 30);
            t.map.setCurrent(s.PenX, s.PenY);
            if (printing) {
                t.printer->setCurrent(s.PenX, s.PenY);
                t.printer->setFillSolid(false);
                t.printer->circle(s.PenX, s.PenY, 30);
                t.printer->setCurrent(s.PenX, s.PenY);
            }
            break;
        case RowFlag::O:
            s.OriginX = s.PenX, s.OriginY = s.PenY;
            break;
        default:
            break;
        }
    }
    if (!main) return {};
    if (s.PrintTarget == 1) {
        sink.resultCleared();
        return {};
    }
    if (s.UnitFactor == 0) s.UnitFactor = 1;
    if (s.DrawScale == 0) return kDrawMapError;
    const double v = 1440 / (static_cast<double>(s.DrawScale) * 2);
    if (!std::isfinite(v)) return kDrawMapError;
    const std::string vt = FormatNumber(v, "##0");
    sink.autoscaleCaption(CellValue(vt) > 1 ? "AutoScale = " + vt : std::string());
    return {};
}

} // namespace

bool TableIsCurrent(const EngineState& s, const CourseGrid& grid) {
    return s.BuiltGridId == grid.id() && s.BuiltRevision == grid.revision() &&
           s.CourseTable.size() == static_cast<size_t>(grid.rowCount()) + 1;
}

namespace {

// The table build, skipped when the grid has not changed since the last one: the table, its
// messages and the final direction are then the same as a rebuild would give.
bool buildTable(EngineState& s, const CourseGrid& grid, EngineSink& sink) {
    if (TableIsCurrent(s, grid)) {
        for (const auto& m : s.BuildMessages) sink.message(m);
        s.LastDir = s.BuiltLastDir;
        if (s.DescriptionsWritten) {
            s.Descriptions.clear();
            s.DescriptionsWritten = false;
        }
        return true;
    }
    s.BuiltGridId = 0;
    s.BuildMessages.clear();
    s.DescriptionsWritten = false;
    RememberingSink keeping(sink, s.BuildMessages);
    if (!BuildCourseTable(s, grid, keeping)) return false;
    s.BuiltGridId = grid.id();
    s.BuiltRevision = grid.revision();
    s.BuiltLastDir = s.LastDir;
    return true;
}

} // namespace

std::string DrawMap(EngineState& s, DrawTargets& t, EngineSink& sink) {
    return pass(s.CourseTable, s, t, sink, PassMode::Main);
}

namespace {

void minDraw(EngineState& s, const CourseGrid& grid, DrawTargets t, EngineSink& sink) {
    s.LotDrawn = 1;
    s.ClosePending = 0;
    s.LastX = s.LastY = 0;
    s.LastDir = 0;
    t.map.setColor(kDarkBlue);
    if (!buildTable(s, grid, sink)) {
        s.DrawFailed = 1;
        sink.message("Error drawing map (mindraw)");
        return;
    }
    Rescaling(s, t, sink);
    s.OriginX = s.OriginY = 0;
    sink.resultCleared();
    t.map.clear();
    t.map.setCurrent(0, 0);
    s.PenX = s.PenY = 0;
    const std::string r = DrawMap(s, t, sink);
    if (!r.empty()) {
        sink.message(r);
        s.DrawFailed = 1;
        return;
    }
    const double x = t.map.currentX(), y = t.map.currentY();
    t.map.setColor(kDarkRed);
    t.map.setCurrent(x - 36, y - 112);
    t.map.text("x");
    t.map.setColor(kDarkBlue);
    t.map.setCurrent(x, y);
    if (t.printer) t.printer->setCurrent(x, y);
    if (!MakeAreaTexts(s)) {
        s.DrawFailed = 1;
        sink.message("Error drawing map (mindraw)");
    }
}

} // namespace

void MinDraw(EngineState& s, const CourseGrid& grid, DrawTargets t, EngineSink& sink) {
    if (s.PrintTarget != 1) t.printer = nullptr;
    minDraw(s, grid, t, sink);
    s.EndX = t.map.currentX();
    s.EndY = t.map.currentY();
}

void ZoomRedraw(const std::vector<CourseTableRow>& table, EngineState& z, DrawSurface& surface,
                EngineSink& sink) {
    z.OriginX = z.OriginY = 0;
    z.PrintTarget = 0;
    z.AreaOn = z.PerimeterOn = 0;
    z.LastX = z.LastY = 0;
    z.DrawScale = static_cast<float>(ZoomRescaling(table, z, surface, sink) * 0.95);
    surface.setColor(kDarkBlue);
    surface.clear();
    surface.setCurrent(0, 0);
    z.PenX = z.PenY = 0;
    DrawTargets t{surface, nullptr};
    pass(table, z, t, sink, PassMode::Magnify);
}

} // namespace terrion
