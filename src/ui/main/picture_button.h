#pragma once
// A toolbar picture button: a normal and a pressed face, never takes the focus.

#include <QPixmap>
#include <QWidget>

namespace terrion {

class PictureButton final : public QWidget {
    Q_OBJECT
public:
    // `svg`: resource path of the button's picture.
    PictureButton(const QString& svg, QSize size, QWidget* parent = nullptr);

    bool showsPressedFace() const { return m_down; }
    void showNormalFace();

signals:
    void pressed();
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_normal, m_pressed;
    bool m_down = false;
};

} // namespace terrion
