#pragma once
// DrawSurface over a QPainter: the map picture, the magnify picture, printer pages, PDF,
// SVG and PNG files. Logical twips become device units at a fixed factor.

#include "engine/draw_surface.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace terrion {

inline constexpr double kTwipsPerPixel = 15.0;  // 96 dpi

class PainterSurface : public DrawSurface {
public:
    // `unitsPerTwip`: device units per twip (1/15 for a 96 dpi screen pixel).
    PainterSurface(QPainter& painter, double widthTwips, double heightTwips, double unitsPerTwip,
                   QColor background = Qt::white);

    double textHeight() const override;
    QPainter& painter() { return m_painter; }
    void setFont(const QFont& font);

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
};

// A picture that keeps what was drawn on it, like a picture box with a backing image.
class ImageSurface : public DrawSurface {
public:
    // A picture of the given size in twips, at 15 twips per pixel times the device ratio.
    ImageSurface(double widthTwips, double heightTwips, double devicePixelRatio = 1.0);
    ~ImageSurface() override;

    const QImage& image() const { return m_image; }
    double textHeight() const override { return m_surface->textHeight(); }

protected:
    void onClear() override;
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double start, double end) override;
    void onText(double x, double y, std::string_view s) override;
    void onOriginChanged() override;

private:
    void sync();
    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<PainterSurface> m_surface;
};

} // namespace terrion
