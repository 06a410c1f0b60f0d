#pragma once
// The first pass of the reader: the text cleaned of typing and scanning noise, cut into
// words, numbers and marks, each carrying where it stands in the original text.

#include "describe/words.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
    double number = 0;      // Number
    uint32_t start = 0;     // byte offsets into the original text
    uint32_t end = 0;
    uint32_t normBegin = 0; // the cleaned text of a word or number
    uint32_t normEnd = 0;
};

// A repair made while cleaning, told in the note of the call it falls in.
struct Repair {
    uint32_t start = 0;     // byte offset in the original text
    std::string note;
};

// The tokens cut so far. Indexes count from the first token of the text; the tokens before
// base() have been let go, so that a long text is read through a small window of them.
class TokenList {
public:
    const Token& operator[](size_t k) const { return m_tokens[k - m_base]; }
    // Tokens cut so far, those let go included.
    size_t size() const { return m_base + m_tokens.size(); }
    bool empty() const { return size() == 0; }
    size_t base() const { return m_base; }
    Token& emplace_back() { return m_tokens.emplace_back(); }
    void reserve(size_t n) { m_tokens.reserve(n); }
    // Lets go of the tokens before k.
    void dropBefore(size_t k) {
        if (k <= m_base) return;
        m_tokens.erase(m_tokens.begin(), m_tokens.begin() + std::ptrdiff_t(k - m_base));
        m_base = k;
    }

private:
    std::vector<Token> m_tokens;
    size_t m_base = 0;
};

struct ScannedText {
    std::string clean;      // the cleaned text the tokens point into
    TokenList tokens;
    std::vector<Repair> repairs;      // in text order
    std::vector<Repair> lineJoins;    // words joined at a line end, in text order, while
                                      // the text is cut; ScanText merges them into repairs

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
