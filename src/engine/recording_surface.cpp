#include "engine/recording_surface.h"

#include <cstdio>

namespace terrion {

std::vector<Primitive> RecordingSurface::ofKind(Primitive::Kind k) const {
    std::vector<Primitive> out;
    for (const auto& p : m_prims)
        if (p.kind == k) out.push_back(p);
    return out;
}

namespace {
Primitive prim(Primitive::Kind k, double a, double b, double c, double d, double e, Rgb color,
               bool solid = false) {
    Primitive p{};
    p.kind = k;
    p.a = a, p.b = b, p.c = c, p.d = d, p.e = e, p.color = color, p.solid = solid;
    return p;
}
} // namespace

void RecordingSurface::onClear() { m_prims.push_back(prim(Primitive::Clear, 0, 0, 0, 0, 0, 0)); }

void RecordingSurface::onLine(double x0, double y0, double x1, double y1) {
    m_prims.push_back(prim(Primitive::Line, x0, y0, x1, y1, 0, color()));
}

void RecordingSurface::onCircle(double cx, double cy, double r) {
    m_prims.push_back(prim(Primitive::Circle, cx, cy, r, 0, 0, color(), fillSolid()));
}

void RecordingSurface::onArc(double cx, double cy, double r, double s, double e) {
    m_prims.push_back(prim(Primitive::Arc, cx, cy, r, s, e, color()));
}

void RecordingSurface::onText(double x, double y, std::string_view s) {
    Primitive p = prim(Primitive::Text, x, y, 0, 0, 0, color());
    p.text = std::string(s);
    m_prims.push_back(std::move(p));
}

void RecordingSurface::onOriginChanged() {
    m_prims.push_back(prim(Primitive::Origin, left(), top(), 0, 0, 0, 0));
}

std::string RecordingSurface::dump() const {
    std::string out;
    char buf[256];
    for (const auto& p : m_prims) {
        switch (p.kind) {
        case Primitive::Clear: out += "clear\n"; continue;
        case Primitive::Line:
            std::snprintf(buf, sizeof buf, "line %.1f %.1f %.1f %.1f #%06x\n", p.a, p.b, p.c, p.d,
                          p.color);
            break;
        case Primitive::Circle:
            std::snprintf(buf, sizeof buf, "circle %.1f %.1f r%.1f %s\n", p.a, p.b, p.c,
                          p.solid ? "solid" : "hollow");
            break;
        case Primitive::Arc:
            std::snprintf(buf, sizeof buf, "arc %.1f %.1f r%.1f %.4f %.4f\n", p.a, p.b, p.c, p.d,
                          p.e);
            break;
        case Primitive::Text:
            std::snprintf(buf, sizeof buf, "text %.1f %.1f \"%s\"\n", p.a, p.b, p.text.c_str());
            break;
        case Primitive::Origin:
            std::snprintf(buf, sizeof buf, "origin %.1f %.1f\n", p.a, p.b);
            break;
        }
        out += buf;
    }
    return out;
}

} // namespace terrion
