#pragma once
// DrawSurface that writes an SVG document in twips (viewBox in twips, size in 96 dpi pixels).
// Consecutive lines that join up are written as one path, which keeps large lots small.

#include "engine/draw_surface.h"

#include <string>

namespace terrion {

class SvgSurface : public DrawSurface {
public:
    SvgSurface(double widthTwips, double heightTwips);

    // The finished document.
    std::string document();


protected:
    void onClear() override;
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double start, double end) override;
    void onText(double x, double y, std::string_view s) override;

private:
    void flushPath();
    void num(double v);
    void colorAttr(Rgb c);

    std::string m_body;
    std::string m_path;  // open path of joined lines
    Rgb m_pathColor = 0;
    double m_endX = 0, m_endY = 0;
};

} // namespace terrion
