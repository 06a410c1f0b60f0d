#pragma once
// A printer page over a QPainter on a paged device: the printer chosen in the print dialog,
// or a PDF file. The page is the device's printable area; fonts are matched by name to the
// nearest installed family ("Arial" and "Courier" find their metric twins).

#include "print/page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPrinter;

namespace terrion {

class PainterSurface;

class PrinterPage : public Page {
public:
    // How the documents of one job (one per copy) reach the device.
    enum class Documents {
        SeparateJobs,    // a printer: each document is its own print job
        PagesOfOneFile,  // a PDF file: each document goes on after the last page of the one before
    };

    // `deviceName` names the printer or file in failure texts.
    PrinterPage(QPagedPaintDevice& device, Documents documents, std::string deviceName);
    ~PrinterPage() override;

    PageFont font() const override { return m_font; }
    void setFont(const PageFont& font) override;
    double textWidth(std::string_view text) const override;
    double textHeight() const override;

    bool beginDocument() override;
    bool newPage() override;
    bool endDocument() override;
    void abortDocument() override;
    std::string errorText() const override { return m_error; }

    // Ends the file of a PagesOfOneFile job; false when it could not be written completely.
    bool finish();

protected:
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double start, double end) override;
    void onText(double x, double y, std::string_view s) override;
    void onOriginChanged() override;

private:

    QPagedPaintDevice& m_device;
    Documents m_documents;
    std::string m_name;
    QPainter m_painter;
    std::unique_ptr<PainterSurface> m_surface;
    PageFont m_font;
    QFont m_qfont;
    std::optional<QFontMetricsF> m_metrics;  // of m_qfont on the device: one per font set
    double m_lineHeight = 0;
    bool m_aborted = false;
    std::string m_error;
};

// The page for a printer chosen in the print dialog: separate jobs for a real printer, pages
// of one file when the printer writes a PDF file.
std::unique_ptr<PrinterPage> PageForPrinter(QPrinter& printer);

// The number of copies chosen in the print dialog. The printer is then set to one copy, as
// the printout prints each copy as a document of its own.
int TakeCopies(QPrinter& printer);

// The Qt font a page font is printed in: the named family, else its metric twins.
QFont PrinterFont(const PageFont& font);

// Device units per twip of a paint device, and its printable area in twips.
double UnitsPerTwip(const QPaintDevice& device);

} // namespace terrion
