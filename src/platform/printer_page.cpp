#include "platform/printer_page.h"

#include "platform/painter_surface.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPrinter>

namespace terrion {

namespace {

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The named family first, then the families with the same metrics that free systems carry.
QStringList families(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("courier") || n == QLatin1String("courier new"))
        return {name, QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS")};
    if (n == QLatin1String("arial") || n == QLatin1String("helvetica"))
        return {name, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                QStringLiteral("Nimbus Sans")};
    if (n == QLatin1String("times new roman") || n == QLatin1String("times"))
        return {name, QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                QStringLiteral("Nimbus Roman")};
    return {name};
}

} // namespace

QFont PrinterFont(const PageFont& f) {
    QFont q;
    const QString name = qs(f.name);
    q.setFamilies(families(name));
    const QString n = name.toLower();
    q.setStyleHint(n.startsWith(QLatin1String("courier")) ? QFont::TypeWriter
                   : n.startsWith(QLatin1String("times")) ? QFont::Serif
                                                          : QFont::SansSerif);
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    return q;
}

double UnitsPerTwip(const QPaintDevice& device) { return device.logicalDpiY() / 1440.0; }

PrinterPage::PrinterPage(QPagedPaintDevice& device, Documents documents, std::string deviceName)
    : Page(device.width() / UnitsPerTwip(device), device.height() / UnitsPerTwip(device)),
      m_device(device), m_documents(documents), m_name(std::move(deviceName)),
      m_surface(std::make_unique<PainterSurface>(m_painter, width(), height(),
                                                 UnitsPerTwip(device))) {
    setFont(m_font);
}

PrinterPage::~PrinterPage() {
    if (m_painter.isActive()) m_painter.end();
}

void PrinterPage::setFont(const PageFont& font) {
    m_font = font;
    m_qfont = PrinterFont(font);
    m_metrics.emplace(m_qfont, &m_device);
    m_lineHeight = m_metrics->height() / UnitsPerTwip(m_device);
    if (m_painter.isActive()) m_painter.setFont(m_qfont);
}

double PrinterPage::textWidth(std::string_view text) const {
    return m_metrics->horizontalAdvance(qs(text)) / UnitsPerTwip(m_device);
}

double PrinterPage::textHeight() const { return m_lineHeight; }

bool PrinterPage::beginDocument() {
    m_error.clear();
    if (m_documents == Documents::PagesOfOneFile && m_painter.isActive()) {
        if (m_device.newPage()) return true;
        m_error = "Cannot start a new page in " + m_name + ".";
        return false;
    }
    if (!m_painter.begin(&m_device)) {
        m_error = "Cannot print to " + m_name + ".";
        return false;
    }
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setFont(m_qfont);
    return true;
}

bool PrinterPage::newPage() {
    if (m_painter.isActive() && m_device.newPage()) return true;
    m_error = "Cannot start a new page on " + m_name + ".";
    return false;
}

bool PrinterPage::endDocument() {
    if (m_documents == Documents::PagesOfOneFile) return m_painter.isActive();
    if (m_painter.end()) return true;
    m_error = "The document could not be finished on " + m_name + ".";
    return false;
}

void PrinterPage::abortDocument() {
    m_aborted = true;
    if (auto* printer = dynamic_cast<QPrinter*>(&m_device);
        printer && m_documents == Documents::SeparateJobs)
        printer->abort();
    if (m_painter.isActive()) m_painter.end();
}

bool PrinterPage::finish() {
    if (!m_painter.isActive()) return !m_aborted && m_error.empty();
    if (m_painter.end() && !m_aborted) return true;
    if (m_error.empty()) m_error = "Cannot write " + m_name + ".";
    return false;
}

void PrinterPage::onOriginChanged() { m_surface->setOrigin(left(), top()); }

void PrinterPage::onLine(double x0, double y0, double x1, double y1) {
    m_surface->lineFor(*this, x0, y0, x1, y1);
}

void PrinterPage::onCircle(double cx, double cy, double r) {
    m_surface->circleFor(*this, cx, cy, r);
}

void PrinterPage::onArc(double cx, double cy, double r, double start, double end) {
    m_surface->arcFor(*this, cx, cy, r, start, end);
}

void PrinterPage::onText(double x, double y, std::string_view s) {
    m_surface->textFor(*this, x, y, s);
}

std::unique_ptr<PrinterPage> PageForPrinter(QPrinter& printer) {
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString name = toFile ? printer.outputFileName() : printer.printerName();
    return std::make_unique<PrinterPage>(
        printer, toFile ? PrinterPage::Documents::PagesOfOneFile : PrinterPage::Documents::SeparateJobs,
        name.isEmpty() ? std::string("the printer") : QFile::encodeName(name).toStdString());
}

int TakeCopies(QPrinter& printer) {
    const int copies = printer.copyCount();
    printer.setCopyCount(1);
    return copies < 1 ? 1 : copies;
}

} // namespace terrion
