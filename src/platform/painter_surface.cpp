#include "platform/painter_surface.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <utility>

namespace terrion {

namespace {
QColor toQColor(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;
} // namespace

PainterSurface::PainterSurface(QPainter& painter, double widthTwips, double heightTwips,
                               double unitsPerTwip, QColor background)
    : DrawSurface(widthTwips, heightTwips), m_painter(painter), m_k(unitsPerTwip),
      m_background(background) {}

void PainterSurface::setFont(const QFont& font) {
    flush();
    m_painter.setFont(font);
}

namespace {
void takeState(PainterSurface& to, const DrawSurface& from) {
    to.setColor(from.color());
    to.setFillSolid(from.fillSolid());
}
} // namespace

void PainterSurface::lineFor(const DrawSurface& owner, double x0, double y0, double x1,
                             double y1) {
    takeState(*this, owner);
    line(x0, y0, x1, y1);
}

void PainterSurface::circleFor(const DrawSurface& owner, double cx, double cy, double r) {
    takeState(*this, owner);
    circle(cx, cy, r);
}

void PainterSurface::arcFor(const DrawSurface& owner, double cx, double cy, double r,
                            double start, double end) {
    takeState(*this, owner);
    arc(cx, cy, r, start, end);
}

void PainterSurface::textFor(const DrawSurface& owner, double x, double y, std::string_view s) {
    takeState(*this, owner);
    setCurrent(x, y);
    text(s);
}

void PainterSurface::setBatchLines(bool on) {
    flush();
    m_batch = on;
}

void PainterSurface::flush() {
    if (m_run.isEmpty()) return;
    if (repeatsPaintNothing()) dropRepeats();
    m_painter.drawLines(m_run);
    m_run.clear();
}

// Qt draws a batch of cosmetic solid lines one by one with its cosmetic stroker, each line
// on its own: it maps the ends to the device, clips them to the device's bounds, turns them
// into 1/64 pixel fixed point, and from there on works on those integers alone. On a raster
// image, without smoothing, in an opaque colour and with nothing blended, each pixel a line
// touches becomes the pen's colour, so the picture is the union of the lines' pixels and a
// second line with the same fixed-point ends adds nothing.
bool PainterSurface::repeatsPaintNothing() const {
    if (!m_dropRepeats) return false;
    const QPaintEngine* engine = m_painter.paintEngine();
    const QPaintDevice* device = m_painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device ||
        device->devType() != QInternal::Image)
        return false;
    const QPen& pen = m_painter.pen();
    return !m_painter.testRenderHint(QPainter::Antialiasing) &&
           m_painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           m_painter.opacity() == 1.0 && !m_painter.hasClipping() &&
           pen.style() == Qt::SolidLine && pen.widthF() == 0 &&
           pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255;
}

namespace {
using LineKey = PainterSurface::LineKey;
constexpr int kEmpty = -1;  // kept ends lie on the image: never negative

size_t hashKey(const LineKey& k) {
    const auto pair = [](int a, int b) {
        return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
    };
    std::uint64_t h = pair(k[0], k[1]) * 0x9E3779B97F4A7C15ull ^ pair(k[2], k[3]);
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(h ^ (h >> 31));
}
} // namespace

// Leaves out each line whose fixed-point ends repeat a line kept before it. Only lines well
// inside the image (no clipping moves their ends) and at least a pixel long (never taken for
// a point) are compared; the rest are all drawn.
void PainterSurface::dropRepeats() {
    const QImage& image = *static_cast<const QImage*>(m_painter.device());
    const double maxX = image.width() - 1, maxY = image.height() - 1;
    const QTransform& toDevice = m_painter.deviceTransform();
    const bool identity = toDevice.type() == QTransform::TxNone;
    // The fixed-point ends of each line that can be compared, kEmpty for the others.
    m_keys.resize(static_cast<size_t>(m_run.size()));
    size_t candidates = 0;
    for (qsizetype n = 0; n < m_run.size(); ++n) {
        const QLineF& l = m_run[n];
        const QPointF a = identity ? l.p1() : toDevice.map(l.p1());
        const QPointF b = identity ? l.p2() : toDevice.map(l.p2());
        LineKey& k = m_keys[static_cast<size_t>(n)];
        k[0] = kEmpty;
        if (std::abs(a.x() - b.x()) < 1 && std::abs(a.y() - b.y()) < 1) continue;
        if (!(a.x() >= 0 && a.x() <= maxX && a.y() >= 0 && a.y() <= maxY && b.x() >= 0 &&
              b.x() <= maxX && b.y() >= 0 && b.y() <= maxY))
            continue;
        k = {static_cast<int>(a.x() * 64.), static_cast<int>(a.y() * 64.),
             static_cast<int>(b.x() * 64.), static_cast<int>(b.y() * 64.)};
        ++candidates;
    }
    if (candidates < 2) return;
    size_t size = 64;
    while (size < 2 * candidates) size *= 2;
    m_seen.assign(size, LineKey{kEmpty, 0, 0, 0});
    const size_t mask = size - 1;
    qsizetype kept = 0;
    for (qsizetype n = 0; n < m_run.size(); ++n) {
        const LineKey& k = m_keys[static_cast<size_t>(n)];
        if (k[0] != kEmpty) {
            size_t i = hashKey(k) & mask;
            while (m_seen[i][0] != kEmpty && m_seen[i] != k) i = (i + 1) & mask;
            if (m_seen[i][0] != kEmpty) continue;  // a repeat
            m_seen[i] = k;
        }
        m_run[kept++] = m_run[n];
    }
    m_leftOut += static_cast<unsigned long long>(m_run.size() - kept);
    m_run.resize(kept);
}

void PainterSurface::applyPen() {
    if (m_penColor == color()) return;
    flush();
    m_penColor = color();
    QPen pen(toQColor(color()));
    pen.setWidthF(0);  // cosmetic: one device pixel whatever the scale
    m_painter.setPen(pen);
}

void PainterSurface::onClear() {
    flush();
    m_painter.save();
    m_painter.resetTransform();
    m_painter.fillRect(QRectF(0, 0, width() * m_k, height() * m_k), m_background);
    m_painter.restore();
}

void PainterSurface::onLine(double x0, double y0, double x1, double y1) {
    applyPen();
    const QPointF a = device(x0, y0), b = device(x1, y1);
    if (!m_batch) {
        flush();
        m_painter.drawLine(a, b);
        return;
    }
    m_run.append(QLineF(a, b));
}

void PainterSurface::onCircle(double cx, double cy, double r) {
    flush();
    applyPen();
    m_painter.setBrush(fillSolid() ? QBrush(toQColor(color())) : QBrush(Qt::NoBrush));
    m_painter.drawEllipse(device(cx, cy), r * m_k, r * m_k);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::onArc(double cx, double cy, double r, double start, double end) {
    flush();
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

double PainterSurface::ascent() {
    const QFont& f = m_painter.font();
    const QPaintDevice* d = m_painter.device();
    if (m_ascentDevice != d || m_ascentDpi != d->logicalDpiY() || !(f == m_ascentFont) ||
        f.resolveMask() != m_ascentFont.resolveMask()) {
        m_ascentFont = f;
        m_ascentDevice = d;
        m_ascentDpi = d->logicalDpiY();
        m_ascent = QFontMetricsF(f, m_ascentDevice).ascent();
    }
    return m_ascent;
}

void PainterSurface::onText(double x, double y, std::string_view s) {
    flush();
    applyPen();
    const QPointF p = device(x, y);
    m_painter.drawText(QPointF(p.x(), p.y() + ascent()),
                       QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
}

} // namespace terrion
