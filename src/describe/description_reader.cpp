// The whole description: where calls begin, the commencement and point of beginning, the
// stated area and the heading.

#include "describe/description_reader.h"

#include "describe/call_reader.h"
#include "model/codepage.h"
#include "model/number_format.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace terrion {

using namespace describe;

const char* CallKindName(CallKind kind) {
    switch (kind) {
    case CallKind::Line: return "line";
    case CallKind::Curve: return "curve";
    case CallKind::Tie: return "tie";
    default: return "unread";
    }
}

namespace {

bool isWord(const Token& t, Word w) { return t.kind == TokenKind::Word && t.word == w; }
bool isMark(const Token& t, char m) { return t.kind == TokenKind::Mark && t.mark == m; }

// Up to eight letters of a word, A to Z lower-cased, in one machine word (zero padded).
constexpr uint64_t shortKey(std::string_view w) {
    uint64_t k = 0;
    for (size_t i = 0; i < w.size() && i < 8; ++i) {
        const char c = w[i] >= 'A' && w[i] <= 'Z' ? char(w[i] - 'A' + 'a') : w[i];
        k |= uint64_t(static_cast<unsigned char>(c)) << (8 * i);
    }
    return k;
}

// A full stop that ends a sentence, not one after an abbreviation ("N.", "ft.", "P.O.B.").
bool endsSentence(const ScannedText& s, size_t k) {
    static constexpr std::string_view kAbbreviations[] = {
        "ft", "deg", "degs", "min", "mins", "sec", "secs", "ch", "chs", "lk", "lks", "rd",
        "rds", "sq", "ac", "yd", "yds", "vrs", "no", "approx", "st", "ave", "co", "inc", "mr",
        "mrs", "dr", "jr", "sr", "etc", "pg", "vol", "sec", "twp", "rge", "hwy", "esq"};
    // Compared as keys: words hold no zero byte, so equal keys are equal words.
    static constexpr auto kKeys = [] {
        std::array<uint64_t, std::size(kAbbreviations)> keys{};
        for (size_t i = 0; i < keys.size(); ++i) keys[i] = shortKey(kAbbreviations[i]);
        return keys;
    }();
    const auto& ts = s.tokens;
    if (!isMark(ts[k], '.') || k == 0) return false;
    if (k + 1 < ts.size() && !ts[k + 1].spaceBefore) return false;
    const Token& p = ts[k - 1];
    if (p.kind != TokenKind::Word) return true;
    const size_t len = p.normEnd - p.normBegin;
    if (len == 1) return false;
    if (len > 6) return true;
    const uint64_t key = shortKey(s.textOf(p));
    for (uint64_t a : kKeys)
        if (key == a) return false;
    return true;
}

enum class Start { Thence, Numbered, Sentence, Semicolon };

struct Segment {
    size_t begin = 0;   // first token (the "thence" or number included)
    size_t body = 0;    // first token after it
    size_t end = 0;
    Start start = Start::Sentence;
    size_t containing = SIZE_MAX;  // the first "containing" from body on, if any
};

// A "(1)" or "1)" call number at k; the index after it, or k.
size_t callNumber(const ScannedText& s, size_t k) {
    const auto& ts = s.tokens;
    auto integer = [&](size_t i) {
        return i < ts.size() && ts[i].kind == TokenKind::Number && ts[i].decimals == 0 &&
               ts[i].number >= 1 && ts[i].number < 1000 && s.textOf(ts[i]).find(',') == std::string_view::npos;
    };
    if (!(isMark(ts[k], '(') && integer(k + 1) && k + 2 < ts.size() && isMark(ts[k + 2], ')')))
        return k;
    // Only where a call may begin: after a full stop, a semicolon or a colon, at the start,
    // or before a direction ("twenty (20) feet" is no call number).
    const bool afterBreak = k == 0 || isMark(ts[k - 1], ';') || isMark(ts[k - 1], '.') ||
                            isMark(ts[k - 1], ':');
    const bool beforeDirection = k + 3 < ts.size() && ts[k + 3].kind == TokenKind::Word &&
                                 (IsDirection(ts[k + 3].word) || ts[k + 3].word == Word::Due ||
                                  ts[k + 3].word == Word::Along || ts[k + 3].word == Word::Thence);
    return afterBreak || beforeDirection ? k + 3 : k;
}

// Finds where calls may start and hands each stretch to `take` as soon as the next one
// starts, so that its tokens are read again while they are still near. `need(k, low)` is
// told before token k is looked at, with the first token still to be read, so that it can
// cut more tokens and let go of those before; it returns how many it let go of.
template <class Need, class Take>
void segments(const ScannedText& s, Need&& need, Take&& take) {
    const auto& ts = s.tokens;
    Segment current;
    bool any = false;
    auto open = [&](size_t begin, size_t body, Start st) {
        if (any) {
            current.end = begin;
            take(current);
        }
        current = {begin, body, begin, st, SIZE_MAX};
        any = true;
    };
    bool sentenceStart = true;
    for (size_t k = 0;; ++k) {
        if (const size_t gone = need(k, any ? current.begin : k)) {
            k -= gone;
            if (any) {
                current.begin -= gone;
                current.body -= gone;
                if (current.containing != SIZE_MAX) current.containing -= gone;
            }
        }
        if (k >= ts.size()) break;
        const Token& t = ts[k];
        if (t.kind == TokenKind::Word) {
            if (t.word == Word::Thence || t.word == Word::Then) {
                open(k, k + 1, Start::Thence);
            } else if (sentenceStart) {
                open(k, k, Start::Sentence);
            } else if (k > 0 && isMark(ts[k - 1], ';') &&
                       (IsDirection(t.word) || t.word == Word::Due) &&
                       BearingStartsAt(s, k, std::min(ts.size(), k + 40))) {
                open(k, k, Start::Semicolon);
            }
            if (t.word == Word::Containing && any && current.containing == SIZE_MAX &&
                k >= current.body)
                current.containing = k;
            sentenceStart = false;
        } else if (t.kind == TokenKind::Number) {
            if (sentenceStart) open(k, k, Start::Sentence);
            sentenceStart = false;
        } else {
            // A mark: a call number "(1)" may open a call here.
            if (t.mark == '(') {
                if (const size_t n = callNumber(s, k); n != k) {
                    open(k, n, Start::Numbered);
                    k = n - 1;
                    sentenceStart = sentenceStart || endsSentence(s, k);
                    continue;
                }
            }
            sentenceStart = sentenceStart || (t.mark == '.' && endsSentence(s, k));
        }
    }
    if (any) {
        current.end = ts.size();
        take(current);
    }
}

// Drops trailing punctuation from a call's words; the marks ' and " are feet and inches.
size_t trimmedEnd(const ScannedText& s, size_t begin, size_t end) {
    while (end > begin) {
        const Token& t = s.tokens[end - 1];
        if (t.kind == TokenKind::Mark && (t.mark == ',' || t.mark == ';' || t.mark == '.' ||
                                          t.mark == ':' || t.mark == '-'))
            --end;
        else
            break;
    }
    return end;
}

bool hasWord(const ScannedText& s, size_t b, size_t e, Word w) {
    for (size_t k = b; k < e; ++k)
        if (isWord(s.tokens[k], w)) return true;
    return false;
}

// "BEGINNING at ...": the word not preceded by "point of", "place of" or "the".
bool beginsLot(const ScannedText& s, size_t b, size_t e) {
    for (size_t k = b; k < e; ++k) {
        const Token& t = s.tokens[k];
        if (!isWord(t, Word::Beginning) || t.value == 1) continue;
        if (k > b && (isWord(s.tokens[k - 1], Word::Of) || isWord(s.tokens[k - 1], Word::The)))
            continue;
        return true;
    }
    return false;
}

// Tokens looked at past the one at hand, at most: a bearing is looked for in the next 40.
constexpr size_t kAhead = 64;
// Tokens cut at a time: the tokens at hand stay in the nearest caches.
constexpr size_t kStretch = 2048;

bool isFigure(const Token& t) {
    return t.kind == TokenKind::Number || (t.kind == TokenKind::Word && IsNumberWord(t.word));
}

// The stated area: the first one after "containing", else the first one, looked for as the
// tokens are cut.
class AreaFinder {
public:
    // Reads on as far as the tokens cut so far tell; `all` once the text is all cut.
    void advance(const ScannedText& s, bool all) {
        const auto& ts = s.tokens;
        const size_t n = ts.size();
        for (; !m_found && m_k < n; ++m_k) {
            if (!all && m_k + kAhead > n) return;
            const Token& t = ts[m_k];
            if (!isFigure(t)) continue;
            const size_t at = m_k;
            Cursor c{&s, at, n};
            auto f = ReadFigure(c);
            if (!f) continue;
            if (!all && c.i + kAhead > n) {
                // A run of figure words reaching past what is cut: read it again with more.
                m_wanted = at + 2 * (c.i - at) + kAhead;
                return;
            }
            m_k = c.i - 1;  // a run of figure words is read once
            const Token* u = c.peek();
            if (!u || u->kind != TokenKind::Word) continue;
            std::string unit;
            if (u->word == Word::Acres) unit = "acres";
            else if (u->word == Word::Hectares) unit = "hectares";
            else if (u->word == Word::Square) {
                ++c.i;
                if (c.isMark('.')) ++c.i;
                if (c.isWord(Word::Feet)) unit = "square feet";
                else if (c.isWord(Word::Meters)) unit = "square meters";
            }
            if (unit.empty()) continue;
            StatedArea a{f->value, unit, s.startOf(t), s.endOf(*c.peek())};
            bool containing = false;
            for (size_t j = at; j > 0 && j + 4 > at; --j)
                containing |= isWord(ts[j - 1], Word::Containing);
            if (containing) {
                m_area = a;
                m_found = true;
                return;
            }
            if (!m_area) m_area = a;
        }
    }
    // The first token it may still read.
    size_t lowest() const { return m_found ? SIZE_MAX : m_k >= 4 ? m_k - 4 : 0; }
    // The first n tokens were let go of.
    void moveDown(size_t n) {
        if (m_found) return;
        m_k -= n;
        m_wanted = m_wanted > n ? m_wanted - n : 0;
    }
    // Tokens it wants cut before it can go on.
    size_t wanted() const { return m_wanted; }
    const std::optional<StatedArea>& area() const { return m_area; }

private:
    size_t m_k = 0;
    size_t m_wanted = 0;
    bool m_found = false;
    std::optional<StatedArea> m_area;
};

// The first sentence, found as the tokens are cut.
class HeadingFinder {
public:
    void advance(const ScannedText& s, bool all) {
        const auto& ts = s.tokens;
        if (m_done) return;
        if (ts.empty()) {
            m_done = all;
            return;
        }
        if (!m_started) {
            m_start = s.startOf(ts[0]);
            m_started = true;
        }
        while (true) {
            if (m_last + 1 >= ts.size()) {
                if (!all) return;
                break;
            }
            if (endsSentence(s, m_last)) break;
            ++m_last;
        }
        m_end = s.endOf(ts[m_last]);
        m_done = true;
    }
    size_t lowest() const { return m_done ? SIZE_MAX : m_last > 0 ? m_last - 1 : 0; }
    void moveDown(size_t n) {
        if (!m_done) m_last -= n;
    }
    // The source words of the sentence; empty for a text without a word.
    std::string_view words(std::string_view text) const {
        return m_started ? text.substr(m_start, m_end - m_start) : std::string_view();
    }

private:
    size_t m_last = 0;
    bool m_done = false, m_started = false;
    uint32_t m_start = 0, m_end = 0;
};

// The first sentence, blanks tidied, without what a lot file heading cannot hold.
std::string headingOf(std::string_view words) {
    if (words.empty()) return {};
    const std::string raw(words);
    std::string h;
    for (char c : raw) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank) {
            if (!h.empty() && h.back() != ' ') h += ' ';
        } else {
            h += c;
        }
    }
    for (size_t at; (at = h.find("*spec=")) != std::string::npos;) h.erase(at, 6);
    constexpr size_t kMax = 250;
    if (h.size() > kMax) {
        size_t cut = h.rfind(' ', kMax);
        if (cut == std::string::npos || cut < kMax / 2) {
            cut = kMax;
            while (cut > 0 && (static_cast<unsigned char>(h[cut]) & 0xC0) == 0x80) --cut;
        }
        h = h.substr(0, cut) + "\xE2\x80\xA6";
    }
    while (!h.empty() && h.back() == ' ') h.pop_back();
    return h;
}

} // namespace

Description ReadDescription(std::string_view text, const DescriptionOptions& options) {
    return describe::ReadDescriptionInStretches(text, options, kStretch);
}

Description describe::ReadDescriptionInStretches(std::string_view text,
                                                 const DescriptionOptions& options,
                                                 size_t stretch) {
    const bool whole = stretch == kWholeText;
    TextScanner scanner(text);
    ScannedText& s = scanner.text();
    Description d;
    AreaFinder area;
    HeadingFinder heading;
    // More tokens are cut only when the calls are read up to them, and those no reader needs
    // again are let go, so the tokens at hand stay few.
    auto need = [&](size_t k, size_t low) -> size_t {
        const size_t want = k + kAhead;
        if (s.tokens.size() >= want || scanner.done()) return 0;
        if (whole) {
            scanner.cutTo(SIZE_MAX);
            return 0;
        }
        area.advance(s, false);
        heading.advance(s, false);
        const size_t keep =
            std::min({low, k > 0 ? k - 1 : 0, area.lowest(), heading.lowest()});
        const size_t gone = keep >= stretch ? keep : 0;
        if (gone) {
            s.tokens.dropFront(gone);
            area.moveDown(gone);
            heading.moveDown(gone);
        }
        scanner.cutTo(std::max(want - gone + stretch, area.wanted()));
        return gone;
    };

    bool commencing = false;
    bool pobPlaced = false;
    // The repairs of the two kinds in text order, a line-end join first where both start at
    // one place; those made while cutting come in text order as the tokens are cut.
    size_t joinAt = 0, cutAt = 0;
    auto nextRepair = [&]() -> const Repair* {
        const bool j = joinAt < s.lineJoins.size();
        const bool c = cutAt < s.repairs.size();
        if (j && (!c || s.lineJoins[joinAt].start <= s.repairs[cutAt].start))
            return &s.lineJoins[joinAt];
        return c ? &s.repairs[cutAt] : nullptr;
    };
    auto passRepair = [&](const Repair* r) {
        ++(r == s.lineJoins.data() + joinAt ? joinAt : cutAt);
    };
    d.calls.reserve(text.size() / 64 + 8);
    segments(s, need, [&](const Segment& seg) {
        // The area clause ("..., containing 2.5 acres") is no part of the call.
        const size_t cut = std::max(seg.body, std::min(seg.containing, seg.end));
        const size_t end = trimmedEnd(s, seg.begin, cut);
        if (end <= seg.begin) return;
        size_t body = seg.body;
        while (body < end && (isMark(s.tokens[body], ',') || isMark(s.tokens[body], '.') ||
                              isMark(s.tokens[body], ':')))
            ++body;
        const bool explicitCall = seg.start == Start::Thence || seg.start == Start::Numbered;
        if (explicitCall && body >= end) return;  // "and running thence" before "(1)"
        if (!explicitCall) {
            const bool bearingFirst = body < end && BearingStartsAt(s, body, end);
            if (!bearingFirst || hasWord(s, body, end, Word::Commencing) || beginsLot(s, body, end)) {
                // Text that is no call: the preamble, the commencement, the beginning.
                if (hasWord(s, body, end, Word::Commencing)) commencing = true;
                else if (beginsLot(s, body, end) && commencing) {
                    // "BEGINNING at the end of the last course": that course reaches it.
                    for (auto it = d.calls.rbegin(); it != d.calls.rend(); ++it) {
                        if (it->kind == CallKind::Tie) {
                            it->row[ColPOB] = "B";
                            it->note += "; ends at the point of beginning";
                        }
                        break;
                    }
                    commencing = false;
                    pobPlaced = true;
                }
                return;
            }
        }
        DescribedCall& call = d.calls.emplace_back();
        const CallReading r = ReadCall(s, body, end, options, call.row, call.note);
        call.start = s.startOf(s.tokens[seg.begin]);
        call.end = s.endOf(s.tokens[end - 1]);
        if (r.outcome != CallReading::Outcome::Unread)
            call.kind = r.curve ? CallKind::Curve : CallKind::Line;
        if (commencing) {
            if (r.outcome == CallReading::Outcome::Course) {
                call.kind = CallKind::Tie;
                call.note.insert(0, "tie: ");
                if (r.reachesBeginning) {
                    call.row[ColPOB] = "B";
                    commencing = false;
                    pobPlaced = true;
                }
            } else if (r.outcome == CallReading::Outcome::Closing) {
                call.kind = CallKind::Unread;
                call.row = {};
                call.note = "no bearing and distance are given to reach the point of beginning";
                commencing = false;
            } else if (r.reachesBeginning) {
                call.note += "; the point of beginning could not be placed";
                commencing = false;
            }
        }
        (void)pobPlaced;
        const Repair* rep = nextRepair();
        for (; rep && rep->start < call.start; rep = nextRepair()) passRepair(rep);
        for (; rep && rep->start < call.end; rep = nextRepair()) {
            call.note += "; ";
            call.note += rep->note;
            passRepair(rep);
        }
    });
    area.advance(s, true);
    heading.advance(s, true);
    d.statedArea = area.area();
    d.heading = headingOf(heading.words(text));
    return d;
}

std::vector<CourseRow> DescriptionRows(const Description& d) {
    std::vector<CourseRow> rows;
    for (const auto& c : d.calls)
        if (c.kind != CallKind::Unread) rows.push_back(c.row);
    return rows;
}

namespace {

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) return false;
        if (len == 2 && b < 0xC2) return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80) return false;
        i += size_t(len);
    }
    return true;
}

} // namespace

std::string DescriptionTextFromBytes(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (validUtf8(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

} // namespace terrion
