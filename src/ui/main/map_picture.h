#pragma once
// Minmap: the picture box that shows the drawn map. The engine draws into its surface; the
// widget shows the surface's image.

#include "platform/picture_surface.h"

#include <QWidget>

#include <memory>

namespace terrion {

class MapPicture final : public QWidget {
    Q_OBJECT
public:
    // A picture of the given size in twips; `pixels` is its size on screen.
    MapPicture(double widthTwips, double heightTwips, QSize pixels, QWidget* parent = nullptr);

    PictureSurface& surface() { return *m_surface; }
    const QImage& image() const { return m_surface->image(); }
    // Repaints now when anything was drawn since the last paint.
    void refresh();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::unique_ptr<PictureSurface> m_surface;
    unsigned long long m_painted = ~0ull;
};

} // namespace terrion
