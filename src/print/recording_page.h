#pragma once
// A page that keeps every document, page, font, line, circle, arc and text, for tests.
//
// Metrics are simple and exact: a character is size x 10 twips wide and a line is size x 20
// twips high (Arial 12: 120 by 240), whatever the font name.

#include "print/page.h"

#include <string>
#include <vector>

namespace terrion {

struct PageEvent {
    enum Kind { BeginDocument, NewPage, EndDocument, AbortDocument, Line, Circle, Arc, Text };
    Kind kind = Text;
    // On the printable area, origin applied: line x0 y0 x1 y1; circle cx cy r; arc cx cy r;
    // text: top left x y.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool solid = false;
    std::string text;
    PageFont font;
    int document = 0;  // 1 for the first document
    int page = 0;      // 1 for the first page of its document
};

class RecordingPage : public Page {
public:
    // A US Letter sheet less a quarter inch all round.
    RecordingPage(double widthTwips = 11520, double heightTwips = 15120)
        : Page(widthTwips, heightTwips) {}

    PageFont font() const override { return m_font; }
    void setFont(const PageFont& f) override { m_font = f; }
    double textWidth(std::string_view text) const override;
    double textHeight() const override { return m_font.size * 20; }

    bool beginDocument() override;
    bool newPage() override;
    bool endDocument() override;
    void abortDocument() override;
    std::string errorText() const override { return m_error; }

    // The `nth` (from 1) call of kind BeginDocument, NewPage or EndDocument fails with `error`.
    void failAt(PageEvent::Kind kind, int nth, std::string error);

    const std::vector<PageEvent>& events() const { return m_events; }
    std::vector<PageEvent> ofKind(PageEvent::Kind k) const;
    // Texts in order, optionally of one document and page only (0: any).
    std::vector<PageEvent> texts(int document = 0, int page = 0) const;
    // The first text event holding exactly `text`; nullptr when there is none.
    const PageEvent* findText(std::string_view text) const;

protected:
    void onLine(double x0, double y0, double x1, double y1) override;
    void onCircle(double cx, double cy, double r) override;
    void onArc(double cx, double cy, double r, double start, double end) override;
    void onText(double x, double y, std::string_view s) override;

private:
    bool failing(PageEvent::Kind kind);
    void push(PageEvent e);

    PageFont m_font;
    std::vector<PageEvent> m_events;
    int m_document = 0, m_page = 0;
    int m_counts[3] = {0, 0, 0};
    PageEvent::Kind m_failKind = PageEvent::Text;
    int m_failNth = 0;
    std::string m_failError, m_error;
};

// Number of characters of a UTF-8 text.
size_t Utf8Length(std::string_view text);

} // namespace terrion
