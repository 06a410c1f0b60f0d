#pragma once
// Window positions are designed in twips: 15 twips to a pixel on a 96 dpi screen, scaled by
// the screen's logical resolution.

#include <QRect>

#include <cmath>

namespace terrion {

struct Twips {
    double scale = 1.0;  // logical dpi / 96

    int px(double twips) const { return static_cast<int>(std::lround(twips / 15.0 * scale)); }
    QRect rect(double left, double top, double width, double height) const {
        return QRect(px(left), px(top), px(width), px(height));
    }
};

} // namespace terrion
