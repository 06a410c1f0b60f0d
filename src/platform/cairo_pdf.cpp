#include "platform/cairo_pdf.h"

#include "platform/printer_page.h"

#include <QFontInfo>

#include <cairo-pdf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace terrion {

namespace {

constexpr double kTurn = 2 * 3.14159265358979323846;
constexpr size_t kWriteChunk = 256 << 10;
constexpr double kPointsPerTwip = 1.0 / 20;
constexpr int kMaxPathParts = 4096;
// Above the 1/1000 of the font size within which a PDF writer keeps glyphs in one run.
constexpr double kWordLiftEm = 0.0015;

// The thinnest line the device can draw, as the printer pages' cosmetic pen: PDF's line
// width 0. Cairo draws nothing at width 0, but writes any width this small as "0 w".
constexpr double kHairlineTwips = 1e-30;

FileResult writeFailure(const std::string& path, const std::string& reason, int err) {
    FileResult r;
    r.ok = false;
    r.errorCode = err;
    r.message = "Cannot write " + path + ": " + reason;
    return r;
}

// The paper and printable area of a QPdfWriter at 1440 dots an inch: the printer page's own.
void measureOn(QPdfWriter& writer, const QPageLayout& layout) {
    writer.setResolution(1440);
    writer.setPageLayout(layout);
}

QSizeF printableTwips(const QPageLayout& layout) {
    QBuffer none;
    QPdfWriter w(&none);
    measureOn(w, layout);
    return {w.width() / UnitsPerTwip(w), w.height() / UnitsPerTwip(w)};
}

} // namespace

// ---- The file

CairoPdfFile::CairoPdfFile(const std::string& path, double widthPoints, double heightPoints)
    : m_pending(path) {
    if (!m_pending) {
        m_status = m_pending.status();
        return;
    }
    m_fd = ::open(m_pending.tempPath().c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        m_status = m_pending.abandon(std::strerror(errno));
        return;
    }
    m_buffer.reserve(kWriteChunk);
    m_surface = cairo_pdf_surface_create_for_stream(&CairoPdfFile::write, this, widthPoints,
                                                    heightPoints);
    cairo_t* cr = cairo_create(m_surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        m_status = m_pending.abandon(cairo_status_to_string(cairo_status(cr)));
        cairo_destroy(cr);
        return;
    }
    m_cr = cr;
}

CairoPdfFile::~CairoPdfFile() {
    // Unfinished: whatever cairo still writes goes nowhere, and the temporary file goes.
    m_error = m_error ? m_error : ECANCELED;
    if (m_cr) cairo_destroy(m_cr);
    if (m_surface) cairo_surface_destroy(m_surface);
    if (m_fd >= 0) ::close(m_fd);
}

cairo_status_t CairoPdfFile::write(void* self, const unsigned char* data, unsigned int length) {
    auto* f = static_cast<CairoPdfFile*>(self);
    if (f->m_error) return CAIRO_STATUS_WRITE_ERROR;
    f->m_buffer.append(reinterpret_cast<const char*>(data), length);
    if (f->m_buffer.size() >= kWriteChunk && !f->flushBuffer()) return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
}

bool CairoPdfFile::flushBuffer() {
    size_t done = 0;
    while (done < m_buffer.size() && !m_error) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_error = errno;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    m_buffer.clear();
    return !m_error;
}

std::string CairoPdfFile::failure(const std::string& name) const {
    const std::string reason = m_error ? std::strerror(m_error)
                                       : cairo_status_to_string(cairo_status(m_cr));
    return writeFailure(name, reason, m_error ? m_error : EIO).message;
}

void CairoPdfFile::setTitle(const std::string& title, const std::string& creator) {
    if (!m_surface) return;
    if (!title.empty())
        cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    if (!creator.empty())
        cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
}

FileResult CairoPdfFile::commit() {
    if (!m_cr) return m_status;
    cairo_status_t status = cairo_status(m_cr);
    cairo_destroy(m_cr);
    m_cr = nullptr;
    cairo_surface_finish(m_surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(m_surface);
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    flushBuffer();
    if (::close(m_fd) != 0 && !m_error) m_error = errno;
    m_fd = -1;
    if (m_error) m_status = m_pending.abandon(std::strerror(m_error));
    else if (status != CAIRO_STATUS_SUCCESS)
        m_status = m_pending.abandon(cairo_status_to_string(status));
    else m_status = m_pending.commit();
    if (m_status) m_error = 0;
    return m_status;
}

// ---- Glyph places

void QtAdvances::reset(const QFontMetricsF& metrics, double unitsPerTwip) {
    m_metrics = &metrics;
    m_unitsPerTwip = unitsPerTwip;
    m_latin.assign(256, std::nan(""));
    m_latinPairs.assign(256 * 256, std::nanf(""));
    m_other.clear();
    m_otherPairs.clear();
}

double QtAdvances::measure(const QString& s) const {
    return m_metrics->horizontalAdvance(s) / m_unitsPerTwip;
}

namespace {
QString ofChars(std::initializer_list<char32_t> cs) {
    QString s;
    for (char32_t c : cs) {
        if (c < 0x10000) {
            s += QChar(static_cast<char16_t>(c));
        } else {
            const char32_t u = c;
            s += QString::fromUcs4(&u, 1);
        }
    }
    return s;
}
} // namespace

double QtAdvances::advance(char32_t c) {
    if (c < 256) {
        double& a = m_latin[c];
        if (std::isnan(a)) a = measure(ofChars({c}));
        return a;
    }
    auto [it, added] = m_other.try_emplace(c, 0.0);
    if (added) it->second = measure(ofChars({c}));
    return it->second;
}

double QtAdvances::kern(char32_t a, char32_t b) {
    if (a < 256 && b < 256) {
        float& k = m_latinPairs[a * 256 + b];
        if (std::isnan(k)) k = static_cast<float>(measure(ofChars({a, b})) - advance(a) - advance(b));
        return k;
    }
    auto [it, added] = m_otherPairs.try_emplace((std::uint64_t(a) << 32) | b, 0.0);
    if (added) it->second = measure(ofChars({a, b})) - advance(a) - advance(b);
    return it->second;
}

// ---- The pen

CairoPen::CairoPen(cairo_t* cr) : m_cr(cr) {
    cairo_set_line_width(cr, kHairlineTwips);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
}

CairoPen::~CairoPen() {
    cairo_glyph_free(m_glyphs);
    cairo_text_cluster_free(m_clusters);
}

void CairoPen::source(Rgb c) {
    if (c == m_source) return;
    flush();
    m_source = c;
    cairo_set_source_rgb(m_cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         (c & 0xFF) / 255.0);
}

void CairoPen::flushText() {
    if (m_runGlyphs.empty()) return;
    cairo_show_text_glyphs(m_cr, m_runText.data(), static_cast<int>(m_runText.size()),
                           m_runGlyphs.data(), static_cast<int>(m_runGlyphs.size()),
                           m_runClusters.data(), static_cast<int>(m_runClusters.size()),
                           cairo_text_cluster_flags_t(0));
    m_runText.clear();
    m_runGlyphs.clear();
    m_runClusters.clear();
}

void CairoPen::strokePath() {
    if (m_pending) {
        flushText();  // drawn in the order the glyph places were worked out for
        cairo_stroke(m_cr);
        m_textEnded = true;
    }
    m_pending = false;
    m_pathParts = 0;
}

void CairoPen::fillDiscs() {
    if (m_discs.empty()) return;
    flushText();
    m_textEnded = true;
    for (const Disc& d : m_discs) {
        cairo_new_sub_path(m_cr);
        cairo_arc(m_cr, d.x, d.y, d.r, 0, kTurn);
        cairo_close_path(m_cr);
    }
    m_discs.clear();
    cairo_fill_preserve(m_cr);
    cairo_stroke(m_cr);
}

void CairoPen::flush() {
    flushText();
    strokePath();
    fillDiscs();
}

// Cairo measures each stroke by outlining it whole: a path of a few thousand parts keeps
// that small however large the lot.
void CairoPen::addedPart() {
    if (++m_pathParts >= kMaxPathParts) strokePath();
}

void CairoPen::line(double x0, double y0, double x1, double y1, Rgb color) {
    source(color);
    // A line going on from where the last one ended continues its path.
    if (!m_pending || x0 != m_lastX || y0 != m_lastY) cairo_move_to(m_cr, x0, y0);
    cairo_line_to(m_cr, x1, y1);
    m_pending = true;
    m_lastX = x1, m_lastY = y1;
    addedPart();
}

void CairoPen::circle(double cx, double cy, double r, Rgb color, bool solid) {
    source(color);
    r = std::fabs(r);
    if (solid) {
        m_discs.push_back({cx, cy, r});
        if (m_discs.size() * 4 >= kMaxPathParts) fillDiscs();
        return;
    }
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, cx, cy, r, 0, kTurn);
    cairo_close_path(m_cr);
    m_pending = true;
    m_lastX = std::nan("");
    m_pathParts += 4;
    addedPart();
}

void CairoPen::arc(double cx, double cy, double r, double start, double sweep, Rgb color) {
    source(color);
    if (sweep <= 0) return;
    // Angles here turn clockwise as seen, the page's counterclockwise.
    cairo_new_sub_path(m_cr);
    cairo_arc_negative(m_cr, cx, cy, r, -start, -(start + sweep));
    m_pending = true;
    m_lastX = std::nan("");
    m_pathParts += 2;
    addedPart();
}

void CairoPen::setFont(const QString& family, bool bold, bool fixedPitch, double size) {
    flushText();
    m_textEnded = true;
    m_advanceEm.clear();
    m_size = size;
    const QByteArray name = family.toUtf8();
    cairo_select_font_face(m_cr, name.constData(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cr, size);
    m_lift = fixedPitch ? size * kWordLiftEm : 0;
}

void CairoPen::text(double x, double baseline, std::string_view s, Rgb color,
                    QtAdvances* advances) {
    if (s.empty()) return;
    source(color);
    m_text.assign(s);  // cairo wants it ended by a NUL
    if (advances) {
        showPlaced(x, baseline, *advances);
        return;
    }
    flush();  // the text's start is set on the path
    cairo_move_to(m_cr, x, baseline);
    cairo_show_text(m_cr, m_text.c_str());
}

namespace {
// The characters of valid UTF-8; false for anything else.
bool decodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        char32_t u = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            u = (u << 6) | (d & 0x3F);
        }
        out.push_back(u);
        i += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

double CairoPen::advanceEm(cairo_scaled_font_t* font, unsigned long glyph) {
    auto [it, added] = m_advanceEm.try_emplace(glyph, 0.0);
    if (added && m_size > 0) {
        cairo_glyph_t g{glyph, 0, 0};
        cairo_text_extents_t e;
        cairo_scaled_font_glyph_extents(font, &g, 1, &e);
        it->second = e.x_advance / m_size;
    }
    return it->second;
}

void CairoPen::showPlaced(double x, double baseline, QtAdvances& advances) {
    // Text that is no valid UTF-8 is drawn as Qt draws it, with replacement characters.
    if (!decodeUtf8(m_text, m_chars)) {
        m_text = QString::fromUtf8(m_text.data(), static_cast<qsizetype>(m_text.size()))
                     .toUtf8()
                     .toStdString();
        if (!decodeUtf8(m_text, m_chars)) return;
    }
    cairo_scaled_font_t* font = cairo_get_scaled_font(m_cr);
    cairo_glyph_t* glyphs = m_glyphs;
    int count = m_glyphCapacity;
    cairo_text_cluster_t* clusters = m_clusters;
    int clusterCount = m_clusterCapacity;
    cairo_text_cluster_flags_t flags;
    if (cairo_scaled_font_text_to_glyphs(font, x, baseline, m_text.c_str(),
                                         static_cast<int>(m_text.size()), &glyphs, &count,
                                         &clusters, &clusterCount, &flags) != CAIRO_STATUS_SUCCESS)
        return;
    // Longer arrays of cairo's own are kept for the next texts.
    if (glyphs != m_glyphs) {
        cairo_glyph_free(m_glyphs);
        m_glyphs = glyphs;
        m_glyphCapacity = count;
    }
    if (clusters != m_clusters) {
        cairo_text_cluster_free(m_clusters);
        m_clusters = clusters;
        m_clusterCapacity = clusterCount;
    }
    // One glyph a character: each goes where the Qt font puts it.
    //
    // Within a run of glyphs cairo writes, a reader places each glyph at the width of the one
    // before as the file's font lists it, a whole thousandth of the font size cut short, while
    // cairo counts the true advance and corrects only what it sees go past 3/1000: left alone,
    // the text creeps left by up to half a point along a line. Each glyph is given to cairo
    // that much further on, so that a reader finds it where Qt put it; cairo starts a run
    // afresh on a new line, after a jump of more than 10 font sizes, and after a drawing.
    //
    // Text in a fixed-pitch font stands in character columns that readers of the page's text
    // compare word against word, line against line; there each word starts a run of its own,
    // its place exact, by lifting every other word a hair (a few thousandths of a point).
    if (static_cast<size_t>(count) == m_chars.size()) {
        double at = x;
        for (int i = 0; i < count; ++i) {
            if (m_lift > 0 && m_chars[i] != ' ' && (i == 0 || m_chars[i - 1] == ' '))
                m_lifted = !m_lifted;
            const double y = baseline + (m_lifted ? m_lift : 0);
            if (m_textEnded || std::fabs(y - m_runY) > 0.001 * m_size ||
                std::fabs(at + m_creep - m_runNext) > 10 * m_size) {
                m_textEnded = false;
                m_runY = y;
                m_creep = 0;
            }
            glyphs[i].x = at + m_creep;
            glyphs[i].y = y;
            const double em = advanceEm(font, glyphs[i].index);
            m_creep += (em - std::floor(em * 1000 + 1e-6) / 1000) * m_size;
            m_runNext = glyphs[i].x + em * m_size;
            at += advances.advance(m_chars[i]);
            if (i + 1 < count) at += advances.kern(m_chars[i], m_chars[i + 1]);
        }
    }
    if (flags != 0) {  // right to left: on its own
        flushText();
        cairo_show_text_glyphs(m_cr, m_text.c_str(), static_cast<int>(m_text.size()), glyphs,
                               count, clusters, clusterCount, flags);
        return;
    }
    m_runText += m_text;
    m_runGlyphs.insert(m_runGlyphs.end(), glyphs, glyphs + count);
    m_runClusters.insert(m_runClusters.end(), clusters, clusters + clusterCount);
}

void CairoPen::fillRect(double x, double y, double w, double h, Rgb color) {
    source(color);
    flush();
    m_textEnded = true;
    cairo_rectangle(m_cr, x, y, w, h);
    cairo_fill(m_cr);
}

// ---- The printer page

CairoPdfPage::CairoPdfPage(const std::string& path, const QPageLayout& layout, std::string name)
    : Page(printableTwips(layout).width(), printableTwips(layout).height()),
      m_file(path, layout.fullRectPoints().width(), layout.fullRectPoints().height()),
      m_measure(&m_null), m_name(std::move(name)) {
    measureOn(m_measure, layout);
    m_unitsPerTwip = UnitsPerTwip(m_measure);
    if (m_file) {
        cairo_t* cr = m_file.context();
        const QPointF at = m_measure.pageLayout().paintRect(QPageLayout::Point).topLeft();
        cairo_translate(cr, at.x(), at.y());
        cairo_scale(cr, kPointsPerTwip, kPointsPerTwip);
        m_pen.emplace(cr);
    }
    setFont(m_font);
}

CairoPdfPage::~CairoPdfPage() = default;

void CairoPdfPage::setFont(const PageFont& font) {
    m_font = font;
    m_qfont = PrinterFont(font);
    m_metrics.emplace(m_qfont, &m_measure);
    m_lineHeight = m_metrics->height() / m_unitsPerTwip;
    m_ascent = m_metrics->ascent() / m_unitsPerTwip;
    m_advances.reset(*m_metrics, m_unitsPerTwip);
    if (m_pen) {
        const QFontInfo info(m_qfont);
        m_pen->setFont(info.family(), info.bold(), info.fixedPitch(), font.size * 20);
    }
}

double CairoPdfPage::textWidth(std::string_view text) const {
    // A row of digits (the reference list's point numbers) is what Qt makes of it, digit by
    // digit: each digit's advance and the kerning of each pair, from the same font.
    if (!text.empty() && text.size() <= 16 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        double w = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            w += m_advances.advance(static_cast<unsigned char>(text[i]));
            if (i + 1 < text.size())
                w += m_advances.kern(static_cast<unsigned char>(text[i]),
                                     static_cast<unsigned char>(text[i + 1]));
        }
        return w;
    }
    return m_metrics->horizontalAdvance(
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) /
           m_unitsPerTwip;
}

bool CairoPdfPage::healthy() {
    if (m_file && cairo_status(m_file.context()) == CAIRO_STATUS_SUCCESS) return true;
    m_error = m_file ? m_file.failure(m_name) : m_file.status().message;
    return false;
}

bool CairoPdfPage::beginDocument() {
    m_error.clear();
    if (!m_started) {
        m_started = true;
        return healthy();
    }
    // The next copy goes on after the last page of the one before.
    return newPage();
}

bool CairoPdfPage::newPage() {
    if (!m_started || !healthy()) {
        if (m_error.empty()) m_error = "Cannot start a new page on " + m_name + ".";
        return false;
    }
    m_pen->flush();
    cairo_show_page(m_file.context());
    return healthy();
}

bool CairoPdfPage::endDocument() {
    if (m_pen) m_pen->flush();
    return m_started && healthy();
}

void CairoPdfPage::abortDocument() { m_aborted = true; }

bool CairoPdfPage::finish() {
    if (m_aborted) {
        if (m_error.empty()) m_error = "Cannot write " + m_name + ".";
        return false;
    }
    if (!m_error.empty()) return false;
    if (!m_file) {
        m_error = m_file.status().message;
        return false;
    }
    m_pen->flush();
    // Shown here, the last page is kept even when nothing was drawn on it.
    if (m_started) cairo_show_page(m_file.context());
    const FileResult r = m_file.commit();
    if (!r) m_error = r.message;
    return r.ok;
}

void CairoPdfPage::onLine(double x0, double y0, double x1, double y1) {
    if (m_pen) m_pen->line(x0 - left(), y0 - top(), x1 - left(), y1 - top(), color());
}

void CairoPdfPage::onCircle(double cx, double cy, double r) {
    if (m_pen) m_pen->circle(cx - left(), cy - top(), r, color(), fillSolid());
}

void CairoPdfPage::onArc(double cx, double cy, double r, double start, double end) {
    double sweep = std::fmod(end - start, kTurn);
    if (sweep < 0) sweep += kTurn;
    if (m_pen) m_pen->arc(cx - left(), cy - top(), r, start, sweep, color());
}

void CairoPdfPage::onText(double x, double y, std::string_view s) {
    if (m_pen) m_pen->text(x - left(), y - top() + m_ascent, s, color(), &m_advances);
}

// ---- The map picture

CairoPdfMap::CairoPdfMap(const std::string& path, double widthTwips, double heightTwips,
                         const QFont& font)
    : DrawSurface(widthTwips, heightTwips),
      m_file(path, std::round(widthTwips * kPointsPerTwip), std::round(heightTwips * kPointsPerTwip)),
      m_measure(&m_null) {
    m_measure.setResolution(1440);
    m_metrics.emplace(font, &m_measure);
    m_ascent = m_metrics->ascent();
    m_advances.reset(*m_metrics, 1);
    if (!m_file) return;
    cairo_t* cr = m_file.context();
    cairo_scale(cr, kPointsPerTwip, kPointsPerTwip);
    m_pen.emplace(cr);
    const QFontInfo info(font);
    m_pen->setFont(info.family(), info.bold(), info.fixedPitch(), font.pointSizeF() * 20);
}

CairoPdfMap::~CairoPdfMap() = default;

FileResult CairoPdfMap::finish() {
    if (!m_file) return m_file.status();
    m_pen->flush();
    return m_file.commit();
}

void CairoPdfMap::onClear() {
    if (m_pen) m_pen->fillRect(0, 0, width(), height(), 0xFFFFFF);
}

void CairoPdfMap::onLine(double x0, double y0, double x1, double y1) {
    if (m_pen) m_pen->line(x0 - left(), y0 - top(), x1 - left(), y1 - top(), color());
}

void CairoPdfMap::onCircle(double cx, double cy, double r) {
    if (m_pen) m_pen->circle(cx - left(), cy - top(), r, color(), fillSolid());
}

void CairoPdfMap::onArc(double cx, double cy, double r, double start, double end) {
    double sweep = std::fmod(end - start, kTurn);
    if (sweep < 0) sweep += kTurn;
    if (m_pen) m_pen->arc(cx - left(), cy - top(), r, start, sweep, color());
}

void CairoPdfMap::onText(double x, double y, std::string_view s) {
    if (m_pen) m_pen->text(x - left(), y - top() + m_ascent, s, color(), &m_advances);
}

} // namespace terrion
