#include "ui/main/picture_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace terrion {

namespace {

// A button face: the picture on a gray plate with a raised or sunken edge.
QPixmap face(QSvgRenderer& svg, QSize size, qreal dpr, bool sunken) {
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(QColor(192, 192, 192));
    QPainter p(&pm);
    const QRectF r(0, 0, size.width(), size.height());
    const QColor light = sunken ? QColor(128, 128, 128) : Qt::white;
    const QColor dark = sunken ? Qt::white : QColor(128, 128, 128);
    p.setPen(light);
    p.drawLine(QPointF(0.5, 0.5), QPointF(r.width() - 1, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, r.height() - 1));
    p.setPen(dark);
    p.drawLine(QPointF(r.width() - 0.5, 0.5), QPointF(r.width() - 0.5, r.height() - 0.5));
    p.drawLine(QPointF(0.5, r.height() - 0.5), QPointF(r.width() - 0.5, r.height() - 0.5));
    const qreal shift = sunken ? 1.0 : 0.0;
    svg.render(&p, r.adjusted(2 + shift, 2 + shift, -2 + shift, -2 + shift));
    return pm;
}

} // namespace

PictureButton::PictureButton(const QString& svg, QSize size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
    QSvgRenderer renderer(svg);
    const qreal dpr = devicePixelRatioF();
    m_normal = face(renderer, size, dpr, false);
    m_pressed = face(renderer, size, dpr, true);
}

void PictureButton::showNormalFace() {
    m_down = false;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_down ? m_pressed : m_normal);
}

void PictureButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_down = true;
    update();
    emit pressed();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_down) return;
    if (rect().contains(e->position().toPoint())) emit clicked();
    else showNormalFace();
}

} // namespace terrion
