#pragma once
// A drawing target in twips: the map picture, the magnify picture, a printer page, a file.
//
// The base class keeps the state every target shares (logical left/top, current point,
// colour, circle fill) and turns each operation into one primitive hook; targets override
// only the hooks they draw with. Coordinates given to the hooks are logical twips.

#include <cstdint>
#include <string>
#include <string_view>

namespace terrion {

using Rgb = std::uint32_t;  // 0xRRGGBB
inline constexpr Rgb kDarkBlue = 0x000080;
inline constexpr Rgb kDarkRed = 0x800000;
inline constexpr Rgb kBlack = 0x000000;

class DrawSurface {
public:
    DrawSurface(double widthTwips, double heightTwips)
        : m_width(widthTwips), m_height(heightTwips) {}
    virtual ~DrawSurface() = default;
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    double width() const { return m_width; }
    double height() const { return m_height; }

    // Logical coordinate shown at the left and top edges.
    double left() const { return m_left; }
    double top() const { return m_top; }
    void setLeft(double v);
    void setTop(double v);
    void setOrigin(double left, double top);

    double currentX() const { return m_curX; }
    double currentY() const { return m_curY; }
    void setCurrent(double x, double y) { m_curX = x, m_curY = y; }

    Rgb color() const { return m_color; }
    void setColor(Rgb c) { m_color = c; }
    bool fillSolid() const { return m_fillSolid; }
    void setFillSolid(bool solid) { m_fillSolid = solid; }

    // Fills with the background; the current point goes to (0, 0).
    void clear();
    // Line from the current point; the current point moves to its end.
    void lineTo(double x, double y);
    void lineBy(double dx, double dy) { lineTo(m_curX + dx, m_curY + dy); }
    // Line between two points; the current point moves to its end.
    void line(double x0, double y0, double x1, double y1);
    // Circle filled as fillSolid() says; the current point goes to the centre.
    void circle(double cx, double cy, double r);
    // Arc counterclockwise (as seen) from angle `start` to `end`, radians from east;
    // the point at t is (cx + r cos t, cy - r sin t), also for a negative r. The current
    // point goes to the centre.
    void arc(double cx, double cy, double r, double start, double end);
    // Text with its top left at the current point; the current point moves to the start of
    // the next text line.
    void text(std::string_view s);

    // Height of one text line, twips: on a map surface always that of the map's 8.25-point
    // font, so what the engine measures after writing a text never depends on the fonts of
    // the machine. A printer page gives its own font's line height.
    virtual double textHeight() const { return kMapTextHeight; }
    static constexpr double kMapTextHeight = 195.0;

protected:
    virtual void onClear() {}
    virtual void onLine(double, double, double, double) {}
    virtual void onCircle(double, double, double) {}
    virtual void onArc(double, double, double, double, double) {}
    virtual void onText(double, double, std::string_view) {}
    virtual void onOriginChanged() {}

private:
    double m_width, m_height;
    double m_left = 0, m_top = 0;
    double m_curX = 0, m_curY = 0;
    Rgb m_color = kBlack;
    bool m_fillSolid = false;
};

// A target that draws nothing but keeps the shared state (current point, origin).
class NullSurface final : public DrawSurface {
public:
    using DrawSurface::DrawSurface;
};

// Draws nothing and counts what it was asked to clear and to write.
class CountingSurface final : public DrawSurface {
public:
    using DrawSurface::DrawSurface;
    long long clears() const { return m_clears; }
    long long texts() const { return m_texts; }

protected:
    void onClear() override { ++m_clears; }
    void onText(double, double, std::string_view) override { ++m_texts; }

private:
    long long m_clears = 0, m_texts = 0;
};

} // namespace terrion
