#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace terrion {

std::string ClipboardText() {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text().toStdString() : std::string();
}

void SetClipboardText(const std::string& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) {
        c->clear();
        c->setText(QString::fromStdString(text));
    }
}

void SetClipboardImage(const QImage& image) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setImage(image);
}

} // namespace terrion
