#pragma once
// The first pass of the reader: the text cleaned of typing and scanning noise, cut into
// words, numbers and marks, each carrying where it stands in the original text.

#include "describe/words.h"

#include <cstdint>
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

struct ScannedText {
    std::string clean;      // the cleaned text the tokens point into
    std::vector<Token> tokens;
    std::vector<Repair> repairs;  // in text order
    // More than the number of places a call can start: each "thence" or "then", "(", full
    // stop and semicolon, and the start. Room for the calls is made from it up front.
    size_t callStartBound = 1;

    std::string_view textOf(const Token& t) const {
        return std::string_view(clean).substr(t.normBegin, t.normEnd - t.normBegin);
    }
};

// Cleans and cuts a UTF-8 text (malformed bytes are read as blanks): line breaks and
// repeated blanks, words broken by a hyphen at a line end, typographic quotes, primes,
// dashes and degree signs, and the scanning slips read through without doubt ("5outh",
// "1O0.00", "l5") with a repair note for each of the last two kinds.
ScannedText ScanText(std::string_view text);

} // namespace terrion::describe
