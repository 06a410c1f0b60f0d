#include "describe/text_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace terrion::describe {

namespace {

constexpr char kWordChar = '\x02';  // a letter outside ASCII: part of a word, never a keyword

// What each byte is to the cutter, looked up once per byte.
enum : uint8_t { kLetter = 1, kDigit = 2, kDigitLike = 4, kBlank = 8, kLower = 16, kPlainAscii = 32 };

constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] |= kLetter | kLower;
    for (int c = 'A'; c <= 'Z'; ++c) t[size_t(c)] |= kLetter;
    t[uint8_t(kWordChar)] |= kLetter;
    for (int c = '0'; c <= '9'; ++c) t[size_t(c)] |= kDigit;
    for (char c : {'O', 'o', 'l', 'I'}) t[uint8_t(c)] |= kDigitLike;
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[uint8_t(c)] |= kBlank;
    // Bytes the cleaner passes through unchanged.
    for (int c = 0x20; c < 0x7F; ++c)
        if (c != '*' && c != '`') t[size_t(c)] |= kPlainAscii;
    return t;
}();

uint8_t classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
bool isDigit(char c) { return classOf(c) & kDigit; }
bool isLetter(char c) { return classOf(c) & kLetter; }
bool isLower(char c) { return classOf(c) & kLower; }
// Letters a scan gives for digits: O for 0, l and I for 1.
bool isDigitLike(char c) { return classOf(c) & kDigitLike; }
bool isBlank(char c) { return classOf(c) & kBlank; }

// Decodes one UTF-8 character at i; returns the code point (0xFFFD for a malformed byte) and
// moves i past it.
char32_t decode(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += size_t(len);
    return cp;
}

// True when the eight bytes at p all pass the cleaner unchanged (kPlainAscii): no control
// byte, none past ASCII, no '*' or '`'.
bool plainEight(const char* p) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    uint64_t x;
    std::memcpy(&x, p, 8);
    if (x & kHigh) return false;
    auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    const uint64_t below = (x - kOnes * 0x20) & ~x & kHigh;  // a byte under 0x20
    const uint64_t del = (x + kOnes) & kHigh;                // 0x7F
    return !(below | del | hasZero(x ^ (kOnes * '*')) | hasZero(x ^ (kOnes * '`')));
}

class Cleaner {
public:
    explicit Cleaner(std::string_view text) : m_text(text) {
        m_out.source = text;
        m_out.clean.reserve(text.size() + 16);
    }

    void run() {
        size_t i = 0;
        const size_t n = m_text.size();
        std::string& clean = m_out.clean;
        while (i < n) {
            // Runs of plain ASCII go straight through.
            size_t j = i;
            while (j + 8 <= n && plainEight(m_text.data() + j)) j += 8;
            while (j < n && (classOf(m_text[j]) & kPlainAscii)) ++j;
            if (j > i && i >= m_skipTo) {
                m_map.set(clean.size(), i);
                clean.append(m_text.data() + i, j - i);
                i = j;
                continue;
            }
            const size_t at = i;
            const char32_t cp = decode(m_text, i);
            put(cp, at, i);
        }
    }

    ScannedText& out() { return m_out; }
    const std::vector<std::pair<uint32_t, uint32_t>>& joins() const { return m_joins; }

private:
    void emit(char c, size_t from, size_t) {
        m_map.set(m_out.clean.size(), from);
        m_out.clean.push_back(c);
    }
    void emitText(const char* s, size_t from, size_t to) {
        for (; *s; ++s) emit(*s, from, to);
    }
    char last() const { return m_out.clean.empty() ? ' ' : m_out.clean.back(); }

    // A line break: joins a word broken by a hyphen at the line end ("div-" / "ision").
    void lineBreak(size_t from, size_t to) {
        std::string& c = m_out.clean;
        size_t k = c.size();
        while (k > 0 && c[k - 1] == ' ') --k;
        size_t next = to;
        while (next < m_text.size() && isBlank(m_text[next])) ++next;
        if (k >= 2 && c[k - 1] == '-' && isLetter(c[k - 2]) && next < m_text.size() &&
            isLower(m_text[next])) {
            c.resize(k - 1);
            m_map.cut(k - 1);
            m_joins.emplace_back(static_cast<uint32_t>(k - 1), static_cast<uint32_t>(next));
            m_skipTo = next;
            return;
        }
        emit(' ', from, to);
    }

    void put(char32_t cp, size_t from, size_t to) {
        if (from < m_skipTo) return;
        if (cp == '\n' || cp == '\r') return lineBreak(from, to);
        if (cp < 0x20 || cp == 0x7F) return emit(' ', from, to);
        if (cp < 0x80) {
            // An asterisk after a number stands for the degree sign on old typewriters.
            if (cp == '*' && isDigit(last())) return emit(kDegreeMark, from, to);
            if (cp == '`') return emit('\'', from, to);
            return emit(static_cast<char>(cp), from, to);
        }
        switch (cp) {
        case 0xB0: case 0xBA: case 0x2DA: case 0x2070:
            return emit(kDegreeMark, from, to);
        case 0x2018: case 0x2019: case 0x2032: case 0xB4: case 0x201B:
            return emit('\'', from, to);
        case 0x201C: case 0x201D: case 0x2033: case 0x201F: case 0x2036:
            return emit('"', from, to);
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
        case 0x2212:
            return emit('-', from, to);
        case 0x394: case 0x3B4:
            return emitText(" delta ", from, to);
        case 0xAD: case 0x200B: case 0xFEFF:
            return;  // soft hyphen, zero-width blank, byte order mark
        case 0xBD: return emitText(isDigit(last()) ? ".5" : " ", from, to);
        case 0xBC: return emitText(isDigit(last()) ? ".25" : " ", from, to);
        case 0xBE: return emitText(isDigit(last()) ? ".75" : " ", from, to);
        case 0xA0: case 0x202F: case 0x205F: case 0x3000: case 0x2028: case 0x2029: case 0x85:
        case 0xFFFD:
            return emit(' ', from, to);
        default:
            if (cp >= 0x2000 && cp <= 0x200A) return emit(' ', from, to);
            return emit(kWordChar, from, to);
        }
    }

    std::string_view m_text;
    ScannedText m_out;
    SourceMap& m_map = m_out.map;
    std::vector<std::pair<uint32_t, uint32_t>> m_joins;  // cleaned index, source offset
    size_t m_skipTo = 0;
};

// "123" or "12.5" with at most 15 digits: the value as from_chars gives it, without its cost.
// The digits fit a double exactly and so does the power of ten, so one division rounds
// correctly.
bool exactNumber(std::string_view s, double& value) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t m = 0;
    size_t digits = 0, before = 0;
    int decimals = -1;
    for (char c : s) {
        if (c == '.') {
            if (decimals >= 0) return false;
            decimals = 0;
            before = digits;
            continue;
        }
        if (!isDigit(c) || ++digits > 15) return false;
        m = m * 10 + uint64_t(c - '0');
        if (decimals >= 0) ++decimals;
    }
    if (digits == 0 || (decimals >= 0 && (before == 0 || decimals == 0))) return false;
    value = decimals > 0 ? double(m) / kTens[decimals] : double(m);
    return true;
}

// Quotes a piece of cleaned text for a note.
std::string quoted(std::string_view s) { return "\xE2\x80\x9C" + std::string(s) + "\xE2\x80\x9D"; }

// Needs kPadding bytes after the cleaned text, which words are read through in one step.
constexpr size_t kPadding = 16;

// For eight cleaned bytes (all below 0x80): the high bit of each byte that is no letter or
// digit, and of each that is a digit.
uint64_t nonAlnum(uint64_t x, uint64_t& digits) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    // Bytes lo..hi of v, each byte of v below 0x80: no sum carries into the next byte.
    auto within = [](uint64_t v, unsigned lo, unsigned hi) {
        return (v + kOnes * (0x80 - lo)) & ~(v + kOnes * (0x7F - hi)) & kHigh;
    };
    const uint64_t other = ~((x ^ (kOnes * uint8_t(kWordChar))) + kOnes * 0x7F) & kHigh;
    digits = within(x, '0', '9');
    return ~(within(x | (kOnes * 0x20), 'a', 'z') | other | digits) & kHigh;
}

// All bits of the bytes ahead of the first marked by nonAlnum (stop != 0).
uint64_t bytesBefore(uint64_t stop) { return ((stop & -stop) >> 7) - 1; }

constexpr uint64_t kLowerBits = 0x2020202020202020ull, kHighBits = 0x8080808080808080ull;

} // namespace

class TextScanner::Cutter {
public:
    Cutter(ScannedText& out, size_t cleanSize)
        : m_out(out), m_c(out.clean.data(), cleanSize), m_map(out.map) {}

    bool done() const { return m_i >= m_c.size(); }

    // Cuts until there are `count` tokens or the text is done.
    void run(size_t count) {
        const char* const c = m_c.data();
        const size_t n = m_c.size();
        bool space = m_space;
        size_t i = m_i;
        while (i < n) {
            const char ch = c[i];
            if (ch == ' ') {
                space = true;
                ++i;
                continue;
            }
            if (m_out.tokens.size() >= count) break;
            if (classOf(ch) & (kLetter | kDigit)) {
                // The usual word or whole number, read from eight or sixteen bytes at once:
                // its end, and a word's key for the lookup.
                uint64_t x, digits;
                std::memcpy(&x, c + i, 8);
                const uint64_t stop = nonAlnum(x, digits);
                if (stop) {
                    const uint64_t before = bytesBefore(stop);
                    const size_t len = size_t(std::countr_zero(stop)) / 8;
                    if (!(digits & before)) {
                        wordToken(i, i + len, space, LookUpLetters((x | kLowerBits) & before, 0, len));
                        i += len;
                        space = false;
                        continue;
                    }
                    // Digits alone and no point or comma after them, which might go on.
                    if ((digits & before) == (before & kHighBits) && c[i + len] != '.' &&
                        c[i + len] != ',') {
                        uint64_t m = 0;
                        for (size_t k = i; k < i + len; ++k) m = m * 10 + uint64_t(c[k] - '0');
                        Token& t = emit(i, i + len, space);
                        t.kind = TokenKind::Number;
                        t.number = double(m);
                        i += len;
                        space = false;
                        continue;
                    }
                } else if (!digits) {
                    uint64_t y, digits2;
                    std::memcpy(&y, c + i + 8, 8);
                    const uint64_t stop2 = nonAlnum(y, digits2);
                    const uint64_t before = stop2 ? bytesBefore(stop2) : 0;
                    const size_t len = 8 + size_t(std::countr_zero(stop2)) / 8;
                    if (stop2 && !(digits2 & before)) {
                        // The longest word known has 13 letters.
                        wordToken(i, i + len, space,
                                  len > 14 ? WordInfo{}
                                           : LookUpLetters(x | kLowerBits, (y | kLowerBits) & before, len));
                        i += len;
                        space = false;
                        continue;
                    }
                }
                uint8_t seen = 0;
                const size_t j = runEnd(i, seen);
                cutRun(i, j, space, seen);
                i = j;
            } else {
                const bool twoPrimes = ch == '\'' && i + 1 < n && c[i + 1] == '\'';
                const size_t j = twoPrimes ? i + 2 : i + 1;
                Token& t = emit(i, j, space);
                t.kind = TokenKind::Mark;
                t.mark = twoPrimes ? '"' : ch;
                i = j;
            }
            space = false;
        }
        m_i = i;
        m_space = space;
    }

private:
    bool numeric(size_t k) const { return k < m_c.size() && (isDigit(m_c[k]) || isDigitLike(m_c[k])); }

    // End of a run of letters and digits; a point or a thousands comma between digits
    // belongs to the number. `seen` gathers the classes of the run's letters and digits.
    size_t runEnd(size_t i, uint8_t& seen) const {
        size_t j = i;
        bool point = false;
        const char* p = m_c.data();
        while (true) {
            // The padding after the text is no letter or digit, so it ends the run.
            for (uint8_t k; (k = classOf(p[j])) & (kLetter | kDigit); ++j) seen |= k;
            if (j >= m_c.size()) break;
            const char c = m_c[j];
            if (c == '.' && !point && j > i && isDigit(m_c[j - 1]) && numeric(j + 1)) {
                point = true;
                ++j;
                continue;
            }
            if (c == ',' && !point && j > i && isDigit(m_c[j - 1]) && j + 3 < m_c.size() + 1 &&
                isDigit(m_c[j + 1]) && j + 3 < m_c.size() && isDigit(m_c[j + 2]) &&
                isDigit(m_c[j + 3]) && (j + 4 >= m_c.size() || !isDigit(m_c[j + 4]))) {
                j += 4;
                continue;
            }
            break;
        }
        return j;
    }

    // A new token for cleaned bytes [from, to), made in place in the list: a token put
    // together elsewhere and copied in costs a stall on reading back its narrow fields.
    Token& emit(size_t from, size_t to, bool space) {
        Token& t = m_out.tokens.emplace_back();
        t.normBegin = static_cast<uint32_t>(from);
        t.normEnd = static_cast<uint32_t>(to);
        t.spaceBefore = space;
        return t;
    }

    void wordToken(size_t from, size_t to, bool space, WordInfo info) {
        Token& t = emit(from, to, space);
        t.kind = TokenKind::Word;
        t.word = info.word;
        t.value = static_cast<int16_t>(info.value);
    }

    void numberToken(size_t from, size_t to, bool space) {
        // Plain figures, the usual case: up to 15 digits with at most one point between
        // them, thousands commas left out, no slip; read as exactNumber reads them.
        if (to - from <= 20) {
            uint64_t m = 0;
            int decimals = -1, digits = 0;
            size_t k = from;
            for (; k < to; ++k) {
                const char c = m_c[k];
                if (isDigit(c)) {
                    m = m * 10 + uint64_t(c - '0');
                    ++digits;
                    if (decimals >= 0) ++decimals;
                } else if (c == '.' && decimals < 0 && digits > 0) {
                    decimals = 0;
                } else if (c != ',') {
                    break;
                }
            }
            if (k == to && digits > 0 && digits <= 15 && decimals != 0) {
                static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
                const double number = decimals > 0 ? double(m) / kTens[decimals] : double(m);
                Token& t = emit(from, to, space);
                t.kind = TokenKind::Number;
                t.number = number;
                t.decimals = static_cast<int16_t>(decimals < 0 ? 0 : decimals);
                return;
            }
        }
        std::string digits;
        bool repaired = false;
        int decimals = -1;
        for (size_t k = from; k < to; ++k) {
            char c = m_c[k];
            if (c == ',') continue;
            if (c == 'O' || c == 'o') c = '0', repaired = true;
            else if (c == 'l' || c == 'I') c = '1', repaired = true;
            if (c == '.') decimals = 0;
            else if (decimals >= 0) ++decimals;
            digits += c;
        }
        double number = 0;
        if (!exactNumber(digits, number))
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.size() > 300) number = 1e300;
        Token& t = emit(from, to, space);
        t.kind = TokenKind::Number;
        t.number = number;
        t.decimals = static_cast<int16_t>(decimals < 0 ? 0 : std::min(decimals, 300));
        if (repaired)
            m_out.repairs.push_back({m_map[from], "read " + quoted(m_c.substr(from, to - from)) +
                                                        " as " + quoted(digits)});
    }

    // A run with digits and letters may be a word with scanning slips ("5outh", "N0rth").
    bool slipWord(size_t from, size_t to, bool space) {
        if (to - from < 4 || to - from > 20) return false;
        int letters = 0;
        for (size_t k = from; k < to; ++k) letters += isLetter(m_c[k]);
        if (letters * 2 < int(to - from)) return false;
        for (char one : {'l', 'i'}) {
            std::string w(m_c.substr(from, to - from));
            const bool caps = std::none_of(w.begin(), w.end(), isLower);
            for (size_t k = 0; k < w.size(); ++k) {
                const bool up = caps || k == 0;
                if (w[k] == '5') w[k] = up ? 'S' : 's';
                else if (w[k] == '0') w[k] = up ? 'O' : 'o';
                else if (w[k] == '1') w[k] = up ? char(one - 'a' + 'A') : one;
            }
            const WordInfo info = LookUpWord(w);
            if (info.word == Word::Other || info.word >= Word::NumberUnit) continue;
            wordToken(from, to, space, info);
            m_out.repairs.push_back(
                {m_map[from], "read " + quoted(m_c.substr(from, to - from)) + " as " + quoted(w)});
            return true;
        }
        return false;
    }

    void cutRun(size_t from, size_t to, bool space, uint8_t seen) {
        const bool digit = seen & kDigit, letter = seen & kLetter;
        if (!digit) return wordToken(from, to, space, LookUpWordPadded(m_c.data() + from, to - from));
        // Digits, points and commas only: one number, as the stretches below would find it.
        if (!letter) return numberToken(from, to, space);
        if (slipWord(from, to, space)) return;
        // Stretches of digits, with O, l and I among them, are numbers; the rest are words.
        // A digit-like letter that ends a stretch and goes on into a word is a letter
        // ("10lbs").
        size_t k = from, wordStart = from;
        bool first = true;
        auto flushWord = [&](size_t end) {
            if (end > wordStart) {
                wordToken(wordStart, end, first && space,
                          LookUpWordPadded(m_c.data() + wordStart, end - wordStart));
                first = false;
            }
        };
        while (k < to) {
            size_t e = k;
            bool hasDigit = false;
            while (e < to && (isDigit(m_c[e]) || isDigitLike(m_c[e]) || m_c[e] == '.' ||
                              m_c[e] == ',')) {
                hasDigit |= isDigit(m_c[e]);
                ++e;
            }
            if (!hasDigit) {
                k = e > k ? e : k + 1;
                continue;
            }
            size_t numEnd = e;
            if (e < to) {
                while (numEnd > k && isDigitLike(m_c[numEnd - 1])) --numEnd;
            }
            flushWord(k);
            numberToken(k, numEnd, first && space);
            first = false;
            k = numEnd;
            wordStart = numEnd;
            if (numEnd < e) k = e;  // the trailing letters begin the word that follows
        }
        flushWord(to);
    }

    ScannedText& m_out;
    std::string_view m_c;  // the cleaned text, kPadding readable bytes after its end
    const SourceMap& m_map;
    size_t m_i = 0;        // where cutting goes on
    bool m_space = true;   // a blank before it
};

uint32_t SourceMap::operator[](size_t at) const {
    // Asks mostly go up the text: the stretch of the last one and the few after it first.
    const size_t n = m_marks.size();
    size_t k = m_last;
    if (k < n && m_marks[k].first <= at) {
        for (int step = 0; step < 4 && k + 1 < n && m_marks[k + 1].first <= at; ++step) ++k;
        if (k + 1 == n || m_marks[k + 1].first > at) {
            m_last = k;
            return m_marks[k].second + static_cast<uint32_t>(at - m_marks[k].first);
        }
    }
    auto it = std::upper_bound(m_marks.begin(), m_marks.end(), at,
                               [](size_t v, const auto& m) { return v < m.first; });
    if (it == m_marks.begin()) return static_cast<uint32_t>(at);
    --it;
    m_last = size_t(it - m_marks.begin());
    return it->second + static_cast<uint32_t>(at - it->first);
}

uint32_t ScannedText::endOf(const Token& t) const {
    const uint32_t at = map[t.normEnd - 1];
    // When the next cleaned byte comes from the next byte of the text, the character at `at`
    // is one byte long; only otherwise is the text itself read, far from where it was last.
    if (t.normEnd < cleanSize && map[t.normEnd] == at + 1) return at + 1;
    if (at < source.size() && static_cast<unsigned char>(source[at]) < 0x80) return at + 1;
    size_t i = at;
    decode(source, i);
    return static_cast<uint32_t>(i);
}

TextScanner::TextScanner(std::string_view text) {
    Cleaner cleaner(text);
    cleaner.run();
    m_out = std::move(cleaner.out());
    for (const auto& join : cleaner.joins()) {
        const size_t at = join.first;
        size_t l = at;
        while (l > 0 && isLetter(m_out.clean[l - 1])) --l;
        size_t r = at;
        while (r < m_out.clean.size() && isLetter(m_out.clean[r])) ++r;
        if (r == at) continue;
        // The word as written, less the line break.
        const uint32_t from = m_out.map[l];
        size_t to = m_out.map[r - 1];
        decode(text, to);
        std::string word;
        for (char c : text.substr(from, to - from))
            if (!isBlank(c)) word += c;
        m_out.lineJoins.push_back({from, "joined " + quoted(word) + " broken at a line end"});
    }
    std::stable_sort(m_out.lineJoins.begin(), m_out.lineJoins.end(),
                     [](const Repair& a, const Repair& b) { return a.start < b.start; });
    const size_t cleanSize = m_out.clean.size();
    m_out.cleanSize = cleanSize;
    m_out.clean.append(kPadding, '\0');
    m_cutter = std::make_unique<Cutter>(m_out, cleanSize);
}

TextScanner::~TextScanner() = default;

void TextScanner::cutTo(size_t count) { m_cutter->run(count); }

bool TextScanner::done() const { return m_cutter->done(); }

ScannedText ScanText(std::string_view text) {
    TextScanner scanner(text);
    scanner.cutTo(SIZE_MAX);
    ScannedText& out = scanner.text();
    out.clean.resize(out.clean.size() - kPadding);
    // Joins first where a repair of each kind starts at the same place.
    std::vector<Repair> all = std::move(out.lineJoins);
    all.insert(all.end(), std::make_move_iterator(out.repairs.begin()),
               std::make_move_iterator(out.repairs.end()));
    std::stable_sort(all.begin(), all.end(),
                     [](const Repair& a, const Repair& b) { return a.start < b.start; });
    out.repairs = std::move(all);
    out.lineJoins.clear();
    return std::move(out);
}

} // namespace terrion::describe
