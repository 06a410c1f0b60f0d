#pragma once
// A surface that keeps every primitive, one per line in dump(), for tests.

#include "engine/draw_surface.h"

#include <string>
#include <vector>

namespace terrion {

struct Primitive {
    enum Kind { Clear, Line, Circle, Arc, Text, Origin } kind = Clear;
    double a = 0, b = 0, c = 0, d = 0, e = 0;  // line: x0 y0 x1 y1; circle: cx cy r;
                                               // arc: cx cy r start end; text: x y; origin: left top
    Rgb color = 0;
    bool solid = false;
    std::string text;
};

class RecordingSurface : public DrawSurface {
public:
    using DrawSurface::DrawSurface;

    const std::vector<Primitive>& primitives() const { return m_prims; }
    std::vector<Primitive> ofKind(Primitive::Kind k) const;
    // One primitive a line, numbers rounded to 0.1 twip.
    std::string dump() const;
    void reset() { m_prims.clear(); }

protected:
    void onClear() override;
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double s, double e) override;
    void onText(double x, double y, std::string_view s) override;
    void onOriginChanged() override;

private:
    std::vector<Primitive> m_prims;
};

} // namespace terrion
