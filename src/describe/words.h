#pragma once
// The words a written description is made of, as the reader knows them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace terrion::describe {

enum class Word : uint8_t {
    Other,
    // directions
    North, South, East, West,
    Northerly, Southerly, Easterly, Westerly,
    Oblique,  // northeasterly, southwest and the like
    Due,
    // call starts
    Thence, Then,
    // angle units
    Degrees, Minutes, Seconds,
    // length units
    Feet, Meters, Chains, Links, Rods, Varas, Furlongs, Inches, Yards,
    // area
    Square, Acres, Hectares, Containing,
    // curves
    Curve, Arc, Radius, Chord, Delta, Central, Angle, Length, Distance, Tangent, NonTangent,
    Non, Concave, Convex, Right, Left, Bears, Bearing,
    // beginning and the rest
    Point, Place, Beginning, Commencing, Of, To, The, And, A, Same, Continuing, Course,
    Along, Meander, LineNoun, Back,
    // numbers in words (value in wordValue)
    NumberUnit, NumberTens, Hundred, Thousand,
};

struct WordInfo {
    Word word = Word::Other;
    int value = 0;         // numbers in words; 1 for single-letter N, S, E, W and d, m, s
};

// Looks a word up without regard to case; Other for words the reader does not use.
WordInfo LookUpWord(std::string_view text);

// The same for the `n` letters at `p`, where 16 bytes from p on may be read.
WordInfo LookUpWordPadded(const char* p, size_t n);

// The same for a word of 1 to 14 letters packed into `a` and `b`, first letter in the low
// byte of `a`, every byte with bit 0x20 set (letters lower case, other bytes never match),
// zero bytes after the word.
WordInfo LookUpLetters(uint64_t a, uint64_t b, size_t n);

// True for the direction words North .. Westerly.
inline bool IsNorthSouth(Word w) {
    return w == Word::North || w == Word::South || w == Word::Northerly || w == Word::Southerly;
}
inline bool IsEastWest(Word w) {
    return w == Word::East || w == Word::West || w == Word::Easterly || w == Word::Westerly;
}
inline bool IsDirection(Word w) { return IsNorthSouth(w) || IsEastWest(w) || w == Word::Oblique; }
inline bool IsLengthUnit(Word w) { return w >= Word::Feet && w <= Word::Yards; }
inline bool IsNumberWord(Word w) { return w >= Word::NumberUnit; }

} // namespace terrion::describe
