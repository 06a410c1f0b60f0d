#include "engine/layout.h"

#include "engine/breather.h"
#include "model/cell_number.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace terrion {

double SizeFactor(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string up(text);
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (up == "MINIMUM") return 0.36;
    if (up == "SMALL") return 0.48;
    if (up == "STANDARD") return 0.72;
    if (up == "MAXIMUM") return 0.96;
    return 0.72;
}

namespace {

struct Extents {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float x = 0, y = 0;     // pen after the last row
    float ox = 0, oy = 0;   // point of origin
    int legs = 0;           // straight rows that moved the pen
    int rowsDone = 0;
    bool failed = false;
};

// The layout walk over rows 1 .. rowCount-2 in table units.
Extents walk(const std::vector<CourseTableRow>& table, EngineState& s, Breather& breather) {
    Extents e;
    float px = 0, py = 0;  // point of beginning
    s.MultiLot = 0;
    const int rc = static_cast<int>(table.size()) - 1;
    for (int i = 1; i <= rc - 2; ++i) {
        breather.row();
        const CourseTableRow& row = table[static_cast<size_t>(i)];
        const double radius = row.radius.empty() ? 0 : row.radius.value + 0.01;
        const double dist = row.distance.value;
        const double chord = row.chord.value;
        if (row.flag == RowFlag::O) s.MultiLot = 1;
        if (row.flag == RowFlag::N) {
            s.MultiLot = 1;
            e.x = e.ox, e.y = e.oy;
        }
        const double c = row.cosA, sn = row.sinA;
        double nx, ny;
        if (radius != 0) {
            nx = e.x + c * chord;
            ny = e.y + sn * chord;
        } else {
            const double dx = c * dist, dy = sn * dist;
            if (dx != 0 || dy != 0) ++e.legs;
            nx = e.x + dx;
            ny = e.y + dy;
        }
        if (!FitsSingle(nx) || !FitsSingle(ny)) {
            e.failed = true;
            return e;
        }
        e.x = static_cast<float>(nx), e.y = static_cast<float>(ny);
        e.minX = std::min(e.minX, e.x), e.maxX = std::max(e.maxX, e.x);
        e.minY = std::min(e.minY, e.y), e.maxY = std::max(e.maxY, e.y);
        if (!std::isfinite(e.maxX - e.minX) || !std::isfinite(e.maxY - e.minY)) {
            e.failed = true;
            return e;
        }
        ++e.rowsDone;
        if (row.flag == RowFlag::B) px = e.x, py = e.y;
        else if (row.flag == RowFlag::O) e.ox = px = e.x, e.oy = py = e.y;
        else if (row.flag == RowFlag::C) e.x = px, e.y = py;
    }
    s.LayoutPobX = px, s.LayoutPobY = py;
    return e;
}

// The scale that fits the extents to W by H.
float fitScale(const Extents& e, double W, double H) {
    float wX = e.maxX - e.minX, wY = e.maxY - e.minY;
    if (wX == 0) wX = 1;
    if (wY == 0) wY = 1;
    const float sX = static_cast<float>(W / wX), sY = static_cast<float>(H / wY);
    return sX < sY ? sX : sY;
}

} // namespace

float Rescaling(EngineState& s, DrawTargets& t, EngineSink& sink) {
    Breather breather(sink);
    const Extents e = walk(s.CourseTable, s, breather);
    const double W = t.map.width(), H = t.map.height();
    if (e.rowsDone > 0) s.DrawScale = fitScale(e, W, H);
    if (e.failed) {
        sink.message("Error in rescaling");
        return s.DrawScale;
    }
    const double spanX = static_cast<double>(e.maxX) - e.minX;
    const double spanY = static_cast<double>(e.maxY) - e.minY;
    double scale = s.DrawScale * SizeFactor(s.ScaleText);
    bool ok = FitsSingle(scale);
    if (ok && s.PrintTarget == 1) {
        const double n = CellValue(s.ScaleText);
        scale = n != 0 ? 1440 / n : scale * 2;
        ok = FitsSingle(scale);
        if (ok) {
            s.DrawScale = static_cast<float>(scale);
            const double mX = (W * 2 - spanX * s.DrawScale) / 2;
            const double mY = (H * 2 - spanY * s.DrawScale) / 2;
            const double left = e.minX * static_cast<double>(s.DrawScale) - mX;
            const double top = e.minY * static_cast<double>(s.DrawScale) - mY;
            ok = FitsSingle(left) && FitsSingle(top);
            if (ok) {
                t.map.setOrigin(left, top);
                if (t.printer) t.printer->setOrigin(t.map.left() - 1080, t.printer->top() + top);
            }
        }
    } else if (ok) {
        s.DrawScale = static_cast<float>(scale);
        const double mX = (W - spanX * s.DrawScale) / 2;
        const double mY = (H - spanY * s.DrawScale) / 2;
        const double left = std::floor(e.minX * static_cast<double>(s.DrawScale) - mX);
        const double top = std::floor(e.minY * static_cast<double>(s.DrawScale) - mY);
        ok = FitsSingle(left) && FitsSingle(top);
        if (ok) t.map.setOrigin(left, top);
    }
    if (!ok) {
        sink.message("Error in rescaling");
        return s.DrawScale;
    }
    t.map.setCurrent(0, 0);
    breather.now();

    // Misclosure share; a failure here is ignored.
    if (e.legs > 0) {
        const double gx = ((static_cast<double>(e.x) - e.ox) * s.DrawScale) / e.legs;
        const double gy = ((static_cast<double>(e.y) - e.oy) * s.DrawScale) / e.legs;
        if (FitsSingle(gx) && FitsSingle(gy)) {
            s.GapPerLegX = static_cast<float>(gx);
            s.GapPerLegY = static_cast<float>(gy);
        }
    }
    s.GapLegCount = e.legs;
    return s.DrawScale;
}

float ZoomRescaling(const std::vector<CourseTableRow>& table, EngineState& s, DrawSurface& surface,
                    EngineSink& sink) {
    Breather breather(sink);
    const Extents e = walk(table, s, breather);
    const double W = surface.width(), H = surface.height();
    if (e.rowsDone > 0) s.DrawScale = fitScale(e, W, H);
    bool ok = !e.failed;
    if (ok) {
        const double mX = (W - (static_cast<double>(e.maxX) - e.minX) * s.DrawScale) / 2;
        const double mY = (H - (static_cast<double>(e.maxY) - e.minY) * s.DrawScale) / 2;
        const double left = std::floor(e.minX * static_cast<double>(s.DrawScale) - mX) + 360;
        const double top = std::floor(e.minY * static_cast<double>(s.DrawScale) - mY) + 360;
        ok = FitsSingle(left) && FitsSingle(top);
        if (ok) {
            surface.setOrigin(left, top);
            surface.setCurrent(0, 0);
            breather.now();
        }
    }
    if (!ok) sink.message("Error in rescaling");
    return s.DrawScale;
}

} // namespace terrion
