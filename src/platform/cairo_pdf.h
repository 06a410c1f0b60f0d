#pragma once
// PDF files of the command line, drawn with cairo and streamed as they are made into the
// temporary file beside the target: the target is replaced only when the whole document is
// finished and written, and the document is never held in memory.
//
// A CairoPdfPage is a printer page over such a file: its printable area, fonts and text
// measures are those of a printer page on a QPdfWriter with the same page layout, so the
// shared page layout puts every line and page break where that page would.

#include "engine/draw_surface.h"
#include "io/file_access.h"
#include "print/page.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPdfWriter>

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace terrion {

// The file being written. commit() finishes the document and puts it in place.
class CairoPdfFile {
public:
    // The first page is `widthPoints` by `heightPoints`.
    CairoPdfFile(const std::string& path, double widthPoints, double heightPoints);
    ~CairoPdfFile();
    CairoPdfFile(const CairoPdfFile&) = delete;
    CairoPdfFile& operator=(const CairoPdfFile&) = delete;

    // False when the temporary file or the PDF surface could not be made; status() says why.
    explicit operator bool() const { return m_cr != nullptr; }
    const FileResult& status() const { return m_status; }

    cairo_t* context() const { return m_cr; }
    // "Cannot write NAME: reason" once drawing or writing has failed.
    std::string failure(const std::string& name) const;
    void setTitle(const std::string& title, const std::string& creator);

    // Finishes the document, syncs the file and renames it over the target; "Cannot write
    // FILE: reason" when any of it failed (the target is then untouched).
    FileResult commit();

private:
    static cairo_status_t write(void* self, const unsigned char* data, unsigned int length);
    bool flushBuffer();

    PendingFile m_pending;
    FileResult m_status;
    int m_fd = -1;
    int m_error = 0;  // errno of the first failed write
    std::string m_buffer;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// Where the glyphs of a text go: the advances and kerning of a Qt font on a device, so text
// drawn with cairo is placed as the Qt printer page places it.
class QtAdvances {
public:
    // `metrics` must outlive this; `unitsPerTwip` converts its device units.
    void reset(const QFontMetricsF& metrics, double unitsPerTwip);
    double advance(char32_t c);
    // The change of the advance of `a` when `b` follows (kerning), twips.
    double kern(char32_t a, char32_t b);

private:
    double measure(const QString& s) const;

    const QFontMetricsF* m_metrics = nullptr;
    double m_unitsPerTwip = 1;
    std::vector<double> m_latin;      // advances of U+0000..U+00FF; NaN: not measured yet
    std::vector<float> m_latinPairs;  // kerning of pairs of those, the same way
    std::unordered_map<char32_t, double> m_other;
    std::unordered_map<std::uint64_t, double> m_otherPairs;
};

// Strokes, fills and text on a cairo context in its user units, with the pen of the printer
// pages: the thinnest line, square caps and bevel joins. Lines, arcs and circles of one colour
// are gathered into one path (the filled circles into another), and the texts of one colour
// and font into one run of placed glyphs, each drawn at once: in one colour, the order of
// what is drawn does not change the picture.
class CairoPen {
public:
    explicit CairoPen(cairo_t* cr);
    ~CairoPen();
    CairoPen(const CairoPen&) = delete;
    CairoPen& operator=(const CairoPen&) = delete;
    void line(double x0, double y0, double x1, double y1, Rgb color);
    void circle(double cx, double cy, double r, Rgb color, bool solid);
    // Counterclockwise as seen from `start`, sweeping `sweep` radians (0 to one turn).
    void arc(double cx, double cy, double r, double start, double sweep, Rgb color);
    // `family` as fontconfig names it (the one Qt found); `size` in user units.
    void setFont(const QString& family, bool bold, bool fixedPitch, double size);
    // With `advances`, each glyph at the place they give; else at the cairo font's advances.
    void text(double x, double baseline, std::string_view s, Rgb color, QtAdvances* advances);
    void fillRect(double x, double y, double w, double h, Rgb color);
    // Draws what was gathered.
    void flush();

private:
    void source(Rgb color);
    void showPlaced(double x, double baseline, QtAdvances& advances);
    double advanceEm(cairo_scaled_font_t* font, unsigned long glyph);
    void flushText();
    void strokePath();
    void fillDiscs();
    void addedPart();

    cairo_t* m_cr;
    bool m_pending = false;
    int m_pathParts = 0;
    double m_lastX = 0, m_lastY = 0;
    struct Disc {
        double x, y, r;
    };
    std::vector<Disc> m_discs;
    Rgb m_source = 0xFFFFFFFF;  // no colour set yet
    std::string m_text;
    std::vector<char32_t> m_chars;
    cairo_glyph_t* m_glyphs = nullptr;  // cairo's, reused from text to text
    int m_glyphCapacity = 0;
    cairo_text_cluster_t* m_clusters = nullptr;
    int m_clusterCapacity = 0;
    // The texts not drawn yet: their UTF-8, glyphs and clusters one after the other.
    std::string m_runText;
    std::vector<cairo_glyph_t> m_runGlyphs;
    std::vector<cairo_text_cluster_t> m_runClusters;
    double m_lift = 0;  // of every other word, user units
    bool m_lifted = false;
    // The run of glyphs cairo is writing: its baseline, where its next glyph would go, and
    // how far a reader's places have fallen behind the true advances.
    double m_size = 0;
    bool m_textEnded = true;
    double m_runY = 0, m_runNext = 0, m_creep = 0;
    std::unordered_map<unsigned long, double> m_advanceEm;
};

// A printer page that prints the documents of one job as pages of one PDF file.
class CairoPdfPage : public Page {
public:
    // `layout`: the paper and its margins; `name` names the file in failure texts.
    CairoPdfPage(const std::string& path, const QPageLayout& layout, std::string name);
    ~CairoPdfPage() override;

    // False when the file could not be started; fileStatus() says why.
    explicit operator bool() const { return static_cast<bool>(m_file); }
    const FileResult& fileStatus() const { return m_file.status(); }
    void setTitle(const std::string& title, const std::string& creator) {
        m_file.setTitle(title, creator);
    }

    PageFont font() const override { return m_font; }
    void setFont(const PageFont& font) override;
    double textWidth(std::string_view text) const override;
    double textHeight() const override { return m_lineHeight; }

    bool beginDocument() override;
    bool newPage() override;
    bool endDocument() override;
    void abortDocument() override;
    std::string errorText() const override { return m_error; }

    // Ends the last page and puts the file in place; false (and errorText()) when the
    // printout failed or the file could not be written completely.
    bool finish();

protected:
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double start, double end) override;
    void onText(double x, double y, std::string_view s) override;

private:
    bool healthy();

    CairoPdfFile m_file;
    // The printer page this page stands for: its device gives the printable area and the
    // font measures; nothing is ever painted on it.
    QBuffer m_null;
    QPdfWriter m_measure;
    std::optional<CairoPen> m_pen;
    std::string m_name;
    PageFont m_font;
    QFont m_qfont;
    std::optional<QFontMetricsF> m_metrics;
    mutable QtAdvances m_advances;  // a cache: measuring fills it
    double m_unitsPerTwip = 1;
    double m_lineHeight = 0, m_ascent = 0;
    bool m_started = false, m_aborted = false;
    std::string m_error;
};

// The map picture as a one-page PDF file, one unit a twip, drawn as the painter surfaces draw
// it: lines, circles and arcs in the thinnest pen, labels in `font`.
class CairoPdfMap : public DrawSurface {
public:
    CairoPdfMap(const std::string& path, double widthTwips, double heightTwips, const QFont& font);
    ~CairoPdfMap() override;

    explicit operator bool() const { return static_cast<bool>(m_file); }
    const FileResult& fileStatus() const { return m_file.status(); }
    void setTitle(const std::string& title) { m_file.setTitle(title, {}); }
    // Ends the page and puts the file in place.
    FileResult finish();

protected:
    void onClear() override;
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double start, double end) override;
    void onText(double x, double y, std::string_view s) override;

private:
    CairoPdfFile m_file;
    std::optional<CairoPen> m_pen;
    QBuffer m_null;
    QPdfWriter m_measure;
    std::optional<QFontMetricsF> m_metrics;
    QtAdvances m_advances;
    double m_ascent = 0;
};

} // namespace terrion
