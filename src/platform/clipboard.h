#pragma once
// The system clipboard: plain text and bitmaps. Texts are UTF-8.

#include <string>

class QImage;

namespace terrion {

std::string ClipboardText();
// Empties the clipboard and puts the text on it.
void SetClipboardText(const std::string& text);
void SetClipboardImage(const QImage& image);

} // namespace terrion
