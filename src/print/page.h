#pragma once
// A printer page: a drawing surface in twips over the printable area of the paper, with the
// printer's font, text measuring, and the documents and pages of a print job.
//
// width() and height() are the printable area. The logical origin is moved with
// setPageOrigin; the drawing engine moves it through left/top as on any surface.

#include "engine/draw_surface.h"

#include <string>
#include <string_view>

namespace terrion {

struct PageFont {
    std::string name = "Arial";
    double size = 12;  // points
    bool bold = false;
    bool operator==(const PageFont&) const = default;
};

class Page : public DrawSurface {
public:
    using DrawSurface::DrawSurface;

    virtual PageFont font() const = 0;
    // The nearest installed match is used when the named font is missing.
    virtual void setFont(const PageFont& font) = 0;
    // Printed width of a text without line breaks in the current font, twips.
    virtual double textWidth(std::string_view text) const = 0;
    // textHeight() is the line height of the current font.

    // A print job is a row of documents (one for each copy), a document a row of pages.
    // Each returns false on a failure of the printer or the file; errorText() tells why.
    virtual bool beginDocument() = 0;
    virtual bool newPage() = 0;
    virtual bool endDocument() = 0;
    // Drops the document being printed after a failure; documents already ended stay.
    virtual void abortDocument() = 0;
    virtual std::string errorText() const = 0;

    // Origin at (x, y): logical (0, 0) lies x twips right of and y twips below the top left
    // corner of the printable area.
    void setPageOrigin(double x, double y) { setOrigin(-x, -y); }
    double originX() const { return -left(); }
    double originY() const { return -top(); }
};

} // namespace terrion
