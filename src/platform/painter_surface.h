#pragma once
// DrawSurface over a QPainter: the map picture, the magnify picture, printer pages, PDF,
// SVG and PNG files. Logical twips become device units at a fixed factor.

#include "engine/draw_surface.h"

#include <QFont>
#include <QPainter>
#include <QLineF>
#include <QList>

#include <array>
#include <vector>

namespace terrion {

inline constexpr double kTwipsPerPixel = 15.0;  // 96 dpi

class PainterSurface : public DrawSurface {
public:
    // `unitsPerTwip`: device units per twip (1/15 for a 96 dpi screen pixel).
    PainterSurface(QPainter& painter, double widthTwips, double heightTwips, double unitsPerTwip,
                   QColor background = Qt::white);

    QPainter& painter() { return m_painter; }

    // Draws for a surface that keeps its own state (picture, printer page): takes on its
    // colour and fill, then draws the primitive.
    void lineFor(const DrawSurface& owner, double x0, double y0, double x1, double y1);
    void circleFor(const DrawSurface& owner, double cx, double cy, double r);
    void arcFor(const DrawSurface& owner, double cx, double cy, double r, double start,
                double end);
    void textFor(const DrawSurface& owner, double x, double y, std::string_view s);
    void setFont(const QFont& font);

    // With batching on, lines are kept and drawn together in one call, the same pixels as
    // line by line at a fraction of the cost: by the next other operation, a change of
    // colour, or flush(). The owner flushes before the painter's target is read or ended.
    void setBatchLines(bool on);
    void flush();
    // Plain lines on an image: a batched line whose ends fall on the same 1/64 pixel as a
    // line already in the batch paints no new pixel and is left out (on by default).
    void setDropRepeatedLines(bool on) { m_dropRepeats = on; }
    // How many lines were left out so.
    unsigned long long linesLeftOut() const { return m_leftOut; }
    using LineKey = std::array<int, 4>;

protected:
    void onClear() override;
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double start, double end) override;
    void onText(double x, double y, std::string_view s) override;

private:
    QPointF device(double x, double y) const {
        return {(x - left()) * m_k, (y - top()) * m_k};
    }
    void applyPen();

    QPainter& m_painter;
    double m_k;
    QColor m_background;
    Rgb m_penColor = 0xFFFFFFFF;
    bool m_batch = false;
    bool m_dropRepeats = true;
    unsigned long long m_leftOut = 0;
    QList<QLineF> m_run;  // lines not drawn yet, in device units
    bool repeatsPaintNothing() const;
    void dropRepeats();
    std::vector<LineKey> m_keys;  // each batched line's ends in 1/64 pixel, when compared
    std::vector<LineKey> m_seen;  // hash table of the kept ones
    // The ascent of the painter's font on its device, measured again only when either changes.
    double ascent();
    QFont m_ascentFont;
    const QPaintDevice* m_ascentDevice = nullptr;
    int m_ascentDpi = 0;
    double m_ascent = 0;
};

} // namespace terrion
