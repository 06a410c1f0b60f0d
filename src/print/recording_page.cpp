#include "print/recording_page.h"

namespace terrion {

namespace {
PageEvent event(PageEvent::Kind k) {
    PageEvent e;
    e.kind = k;
    return e;
}
} // namespace

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

double RecordingPage::textWidth(std::string_view text) const {
    return static_cast<double>(Utf8Length(text)) * m_font.size * 10;
}

void RecordingPage::failAt(PageEvent::Kind kind, int nth, std::string error) {
    m_failKind = kind;
    m_failNth = nth;
    m_failError = std::move(error);
}

bool RecordingPage::failing(PageEvent::Kind kind) {
    if (kind > PageEvent::EndDocument) return false;
    const int n = ++m_counts[kind];
    if (kind != m_failKind || n != m_failNth) return false;
    m_error = m_failError;
    return true;
}

void RecordingPage::push(PageEvent e) {
    e.font = m_font;
    e.document = m_document;
    e.page = m_page;
    m_events.push_back(std::move(e));
}

bool RecordingPage::beginDocument() {
    if (failing(PageEvent::BeginDocument)) return false;
    ++m_document;
    m_page = 1;
    push(event(PageEvent::BeginDocument));
    return true;
}

bool RecordingPage::newPage() {
    if (failing(PageEvent::NewPage)) return false;
    ++m_page;
    push(event(PageEvent::NewPage));
    return true;
}

bool RecordingPage::endDocument() {
    if (failing(PageEvent::EndDocument)) return false;
    push(event(PageEvent::EndDocument));
    return true;
}

void RecordingPage::abortDocument() { push(event(PageEvent::AbortDocument)); }

void RecordingPage::onLine(double x0, double y0, double x1, double y1) {
    PageEvent e = event(PageEvent::Line);
    e.x0 = x0 - left(), e.y0 = y0 - top(), e.x1 = x1 - left(), e.y1 = y1 - top();
    push(std::move(e));
}

void RecordingPage::onCircle(double cx, double cy, double r) {
    PageEvent e = event(PageEvent::Circle);
    e.x0 = cx - left(), e.y0 = cy - top(), e.x1 = r;
    e.solid = fillSolid();
    push(std::move(e));
}

void RecordingPage::onArc(double cx, double cy, double r, double, double) {
    PageEvent e = event(PageEvent::Arc);
    e.x0 = cx - left(), e.y0 = cy - top(), e.x1 = r;
    push(std::move(e));
}

void RecordingPage::onText(double x, double y, std::string_view s) {
    PageEvent e = event(PageEvent::Text);
    e.x0 = x - left(), e.y0 = y - top();
    e.text = std::string(s);
    push(std::move(e));
}

std::vector<PageEvent> RecordingPage::ofKind(PageEvent::Kind k) const {
    std::vector<PageEvent> out;
    for (const auto& e : m_events)
        if (e.kind == k) out.push_back(e);
    return out;
}

std::vector<PageEvent> RecordingPage::texts(int document, int page) const {
    std::vector<PageEvent> out;
    for (const auto& e : m_events)
        if (e.kind == PageEvent::Text && (document == 0 || e.document == document) &&
            (page == 0 || e.page == page))
            out.push_back(e);
    return out;
}

const PageEvent* RecordingPage::findText(std::string_view text) const {
    for (const auto& e : m_events)
        if (e.kind == PageEvent::Text && e.text == text) return &e;
    return nullptr;
}

} // namespace terrion
