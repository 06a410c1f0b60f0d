#pragma once
// A picture box: a DrawSurface that keeps what was drawn on it in an image, over a chosen
// background colour (the map picture is gray).

#include "engine/draw_surface.h"
#include "platform/painter_surface.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <memory>

namespace terrion {

class PictureSurface : public DrawSurface {
public:
    PictureSurface(double widthTwips, double heightTwips, QColor background,
                   double devicePixelRatio = 1.0);
    ~PictureSurface() override;

    // What was drawn so far, lines kept for a batch included.
    const QImage& image() const {
        m_surface->flush();
        return m_image;
    }
    // Smooth lines look better; plain ones draw a very long lot about twice as fast.
    void setAntialiased(bool on) {
        m_surface->flush();
        m_painter.setRenderHint(QPainter::Antialiasing, on);
    }
    // Lines drawn in batches (on by default; see PainterSurface).
    void setBatchLines(bool on) { m_surface->setBatchLines(on); }
    // Plain lines that repeat one already drawn in their batch are left out: the same
    // picture, sooner (on by default; see PainterSurface).
    void setDropRepeatedLines(bool on) {
        m_surface->flush();
        m_surface->setDropRepeatedLines(on);
    }
    unsigned long long linesLeftOut() const { return m_surface->linesLeftOut(); }
    // Counts every drawing operation, so a view can tell whether anything changed.
    unsigned long long generation() const { return m_generation; }

protected:
    void onClear() override;
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double start, double end) override;
    void onText(double x, double y, std::string_view s) override;
    void onOriginChanged() override;

private:
    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<PainterSurface> m_surface;
    unsigned long long m_generation = 0;
};

} // namespace terrion
