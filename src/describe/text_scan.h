#pragma once
// The first pass of the reader: the text cleaned of typing and scanning noise, cut into
// words, numbers and marks, each carrying where it stands in the original text.

#include "describe/words.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace terrion::describe {

enum class TokenKind : uint8_t { Word, Number, Mark };

// Marks after cleaning: the degree sign, the prime and double prime in any of their written
// forms, dashes, brackets and punctuation.
inline constexpr char kDegreeMark = '\x01';

struct Token {
    TokenKind kind = TokenKind::Mark;
    char mark = 0;          // Mark: ' " - ( ) , ; . : = / or kDegreeMark
    Word word = Word::Other;
    bool spaceBefore = true;
    int16_t value = 0;      // Word: LookUpWord's value
    int16_t decimals = 0;   // Number: digits after the point
    uint32_t normBegin = 0; // the cleaned text of a word or number; ScannedText::startOf and
    uint32_t normEnd = 0;   // endOf give its place in the original text
    double number = 0;      // Number
};

// A repair made while cleaning, told in the note of the call it falls in.
struct Repair {
    uint32_t start = 0;     // byte offset in the original text
    std::string note;
};

// The tokens cut and not yet let go of: a long text is read through a small window of them.
// Letting go of the first tokens moves the rest down, and the reader moves its places with
// them; a plain index is the quickest way to the reader's most frequent step.
class TokenList {
public:
    const Token& operator[](size_t k) const { return m_tokens[k]; }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    Token& emplace_back() {
        if (m_count == m_room) grow();
        Token* t = new (&m_tokens[m_count++]) Token();
        return *t;
    }
    // Lets go of the first n tokens; token k becomes token k - n.
    void dropFront(size_t n) {
        std::copy(m_tokens.get() + n, m_tokens.get() + m_count, m_tokens.get());
        m_count -= n;
    }

private:
    void grow() {
        const size_t room = m_room ? 2 * m_room : 1024;
        auto more = std::make_unique<Token[]>(room);
        std::copy(m_tokens.get(), m_tokens.get() + m_count, more.get());
        m_tokens = std::move(more);
        m_room = room;
    }

    std::unique_ptr<Token[]> m_tokens;
    size_t m_count = 0, m_room = 0;  // held, and room for
};

// Where each cleaned byte comes from in the text, kept as the points where the two stop
// running in step: plain text maps one to one between them.
class SourceMap {
public:
    // Cleaned byte `at` comes from text offset `from`.
    void set(size_t at, size_t from) {
        if (!m_marks.empty()) {
            const auto& [c, t] = m_marks.back();
            if (t + (at - c) == from && at >= c) return;
        }
        m_marks.emplace_back(static_cast<uint32_t>(at), static_cast<uint32_t>(from));
    }
    // Forgets cleaned bytes from `at` on.
    void cut(size_t at) {
        while (!m_marks.empty() && m_marks.back().first >= at) m_marks.pop_back();
    }
    uint32_t operator[](size_t at) const;

private:
    std::vector<std::pair<uint32_t, uint32_t>> m_marks;
    mutable size_t m_last = 0;  // the stretch the last ask fell in
};

struct ScannedText {
    std::string_view source;  // the text as given
    SourceMap map;            // from the cleaned text to it
    std::string clean;      // the cleaned text the tokens point into
    size_t cleanSize = 0;   // its length: while the text is cut, padding follows it
    TokenList tokens;
    std::vector<Repair> repairs;      // in text order
    std::vector<Repair> lineJoins;    // words joined at a line end, in text order, while
                                      // the text is cut; ScanText merges them into repairs

    // Byte offsets of a token's first character in the original text, and past its last.
    uint32_t startOf(const Token& t) const { return map[t.normBegin]; }
    uint32_t endOf(const Token& t) const;

    std::string_view textOf(const Token& t) const {
        return std::string_view(clean).substr(t.normBegin, t.normEnd - t.normBegin);
    }
};

// Cleans and cuts a UTF-8 text (malformed bytes are read as blanks): line breaks and
// repeated blanks, words broken by a hyphen at a line end, typographic quotes, primes,
// dashes and degree signs, and the scanning slips read through without doubt ("5outh",
// "1O0.00", "l5") with a repair note for each of the last two kinds.
ScannedText ScanText(std::string_view text);

// The same, cut a stretch at a time: the whole text is cleaned at once, and tokens are cut
// on demand, so that a reader can let go of those it is done with.
class TextScanner {
public:
    explicit TextScanner(std::string_view text);
    ~TextScanner();
    TextScanner(const TextScanner&) = delete;
    TextScanner& operator=(const TextScanner&) = delete;

    ScannedText& text() { return m_out; }
    // Cuts until there are at least `count` tokens or the text is all cut.
    void cutTo(size_t count);
    bool done() const;

private:
    class Cutter;
    ScannedText m_out;
    std::unique_ptr<Cutter> m_cutter;
};

} // namespace terrion::describe
