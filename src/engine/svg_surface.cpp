#include "engine/svg_surface.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace terrion {

SvgSurface::SvgSurface(double w, double h) : DrawSurface(w, h) { m_body.reserve(1 << 16); }

namespace {
// A position in twips, to 0.01 twip.
void appendNum(std::string& out, double v) {
    char buf[32];
    const double r = std::round(v * 100) / 100;
    auto res = std::to_chars(buf, buf + sizeof buf, r == 0 ? 0.0 : r);
    out.append(buf, res.ptr);
}
} // namespace

void SvgSurface::num(double v) { appendNum(m_path, v); }

void SvgSurface::colorAttr(Rgb c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", c & 0xFFFFFFu);
    m_body += buf;
}

void SvgSurface::flushPath() {
    if (m_path.empty()) return;
    m_body += "<path d=\"";
    m_body += m_path;
    m_body += "\" stroke=\"";
    colorAttr(m_pathColor);
    m_body += "\"/>\n";
    m_path.clear();
}

void SvgSurface::onClear() {
    m_path.clear();
    m_body.clear();
}

void SvgSurface::onLine(double x0, double y0, double x1, double y1) {
    x0 -= left(), x1 -= left(), y0 -= top(), y1 -= top();
    const bool joins = !m_path.empty() && m_pathColor == color() && x0 == m_endX && y0 == m_endY;
    if (!joins) {
        flushPath();
        m_pathColor = color();
        m_path += 'M';
        num(x0);
        m_path += ' ';
        num(y0);
    }
    m_path += 'L';
    num(x1);
    m_path += ' ';
    num(y1);
    m_endX = x1, m_endY = y1;
}

void SvgSurface::onCircle(double cx, double cy, double r) {
    flushPath();
    m_body += "<circle cx=\"";
    appendNum(m_body, cx - left());
    m_body += "\" cy=\"";
    appendNum(m_body, cy - top());
    m_body += "\" r=\"";
    appendNum(m_body, r);
    m_body += "\" stroke=\"";
    colorAttr(color());
    m_body += "\" fill=\"";
    if (fillSolid()) colorAttr(color());
    else m_body += "none";
    m_body += "\"/>\n";
}

void SvgSurface::onArc(double cx, double cy, double r, double start, double end) {
    flushPath();
    constexpr double kTwoPi = 2 * 3.14159265358979323846;
    double sweep = std::fmod(end - start, kTwoPi);
    if (sweep < 0) sweep += kTwoPi;
    cx -= left(), cy -= top();
    const double x0 = cx + r * std::cos(start), y0 = cy - r * std::sin(start);
    const double x1 = cx + r * std::cos(start + sweep), y1 = cy - r * std::sin(start + sweep);
    m_pathColor = color();
    m_path += 'M';
    num(x0);
    m_path += ' ';
    num(y0);
    m_path += 'A';
    num(r);
    m_path += ' ';
    num(r);
    m_path += sweep > kTwoPi / 2 ? " 0 1 0 " : " 0 0 0 ";
    num(x1);
    m_path += ' ';
    num(y1);
    flushPath();
}

void SvgSurface::onText(double x, double y, std::string_view s) {
    flushPath();
    m_body += "<text x=\"";
    appendNum(m_body, x - left());
    m_body += "\" y=\"";
    appendNum(m_body, y - top() + 150);  // the baseline of an 8.25-point line
    m_body += "\" fill=\"";
    colorAttr(color());
    m_body += "\">";
    for (char c : s) {
        switch (c) {
        case '<': m_body += "&lt;"; break;
        case '>': m_body += "&gt;"; break;
        case '&': m_body += "&amp;"; break;
        default: m_body += c;
        }
    }
    m_body += "</text>\n";
}

std::string SvgSurface::document() {
    flushPath();
    char head[512];
    std::snprintf(head, sizeof head,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 0 %.0f %.0f\">\n"
                  "<rect width=\"100%%\" height=\"100%%\" fill=\"#ffffff\"/>\n"
                  "<g fill=\"none\" stroke-width=\"15\" font-family=\"sans-serif\" "
                  "font-size=\"165\">\n",
                  width() / 15, height() / 15, width(), height());
    return head + m_body + "</g>\n</svg>\n";
}

} // namespace terrion
