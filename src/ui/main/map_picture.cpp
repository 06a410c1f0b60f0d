#include "ui/main/map_picture.h"

#include <QPainter>

namespace terrion {

namespace {
const QColor kGray(192, 192, 192);
}

MapPicture::MapPicture(double widthTwips, double heightTwips, QSize pixels, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(pixels);
    const double ratio = pixels.width() / (widthTwips / kTwipsPerPixel);
    m_surface = std::make_unique<PictureSurface>(widthTwips, heightTwips, kGray,
                                                 ratio * devicePixelRatioF());
    m_surface->setColor(kDarkBlue);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapPicture::refresh() {
    if (m_painted != m_surface->generation()) update();
}

void MapPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& img = m_surface->image();
    p.drawImage(rect(), img, QRectF(0, 0, img.width(), img.height()));
    m_painted = m_surface->generation();
}

} // namespace terrion
