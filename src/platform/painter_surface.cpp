#include "platform/painter_surface.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>
#include <memory>

namespace terrion {

namespace {
QColor toQColor(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;
} // namespace

PainterSurface::PainterSurface(QPainter& painter, double widthTwips, double heightTwips,
                               double unitsPerTwip, QColor background)
    : DrawSurface(widthTwips, heightTwips), m_painter(painter), m_k(unitsPerTwip),
      m_background(background) {}

void PainterSurface::setFont(const QFont& font) { m_painter.setFont(font); }

double PainterSurface::textHeight() const {
    return QFontMetricsF(m_painter.font(), m_painter.device()).height() / m_k;
}

void PainterSurface::applyPen() {
    if (m_penColor == color()) return;
    m_penColor = color();
    QPen pen(toQColor(color()));
    pen.setWidthF(0);  // cosmetic: one device pixel whatever the scale
    m_painter.setPen(pen);
}

void PainterSurface::onClear() {
    m_painter.save();
    m_painter.resetTransform();
    m_painter.fillRect(QRectF(0, 0, width() * m_k, height() * m_k), m_background);
    m_painter.restore();
}

void PainterSurface::onLine(double x0, double y0, double x1, double y1) {
    applyPen();
    m_painter.drawLine(device(x0, y0), device(x1, y1));
}

void PainterSurface::onCircle(double cx, double cy, double r) {
    applyPen();
    m_painter.setBrush(fillSolid() ? QBrush(toQColor(color())) : QBrush(Qt::NoBrush));
    m_painter.drawEllipse(device(cx, cy), r * m_k, r * m_k);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::onArc(double cx, double cy, double r, double start, double end) {
    applyPen();
    // Counterclockwise sweep from start to end, folded into one turn.
    double sweep = std::fmod(end - start, 2 * 3.14159265358979323846);
    if (sweep < 0) sweep += 2 * 3.14159265358979323846;
    const QPointF c = device(cx, cy);
    const double rr = r * m_k;
    QRectF box(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr);
    QPainterPath path;
    path.arcMoveTo(box, start * kDegPerRad);
    path.arcTo(box, start * kDegPerRad, sweep * kDegPerRad);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
}

void PainterSurface::onText(double x, double y, std::string_view s) {
    applyPen();
    QFontMetricsF fm(m_painter.font(), m_painter.device());
    const QPointF p = device(x, y);
    m_painter.drawText(QPointF(p.x(), p.y() + fm.ascent()),
                       QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
}

ImageSurface::ImageSurface(double widthTwips, double heightTwips, double dpr)
    : DrawSurface(widthTwips, heightTwips),
      m_image(static_cast<int>(std::ceil(widthTwips / kTwipsPerPixel * dpr)),
              static_cast<int>(std::ceil(heightTwips / kTwipsPerPixel * dpr)),
              QImage::Format_RGB32) {
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(Qt::white);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_surface = std::make_unique<PainterSurface>(m_painter, widthTwips, heightTwips,
                                                 1.0 / kTwipsPerPixel);
}

ImageSurface::~ImageSurface() {
    m_surface.reset();
    m_painter.end();
}

void ImageSurface::sync() {
    m_surface->setColor(color());
    m_surface->setFillSolid(fillSolid());
}

void ImageSurface::onClear() { m_surface->clear(); }
void ImageSurface::onLine(double x0, double y0, double x1, double y1) {
    sync();
    m_surface->line(x0, y0, x1, y1);
}
void ImageSurface::onCircle(double cx, double cy, double r) {
    sync();
    m_surface->circle(cx, cy, r);
}
void ImageSurface::onArc(double cx, double cy, double r, double s, double e) {
    sync();
    m_surface->arc(cx, cy, r, s, e);
}
void ImageSurface::onText(double x, double y, std::string_view s) {
    sync();
    m_surface->setCurrent(x, y);
    m_surface->text(s);
}
void ImageSurface::onOriginChanged() {
    m_surface->setLeft(left());
    m_surface->setTop(top());
}

} // namespace terrion
