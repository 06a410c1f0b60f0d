/*
 * Maps a word to its kind and a small value by probing a hash table built at compile time. A
 * spelling is packed into two 64-bit integers, so testing a candidate takes two integer compares
 * and no string compare. The three public lookups differ in how they get that key: from text of
 * exact length, from text with readable bytes after it, or from letters already packed and
 * lower-cased. They then probe the same constant table, and a miss of seven or more letters is
 * tried once more as a tens word joined to a unit word.
 */
#include "describe/words.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace terrion::describe {

namespace {

struct Entry {
    const char* text;
    Word word;
    // For number words this is the number itself. Elsewhere it is 1 for "pob" and for the
    // one-letter spellings other than "a", and 0 for the rest, so a caller can tell "n" from
    // "north".
    int value;
};

// Spellings must be in lower case, because lookups compare lower-cased keys, and at most 14
// letters long, because the two text lookups turn longer words away. If a spelling stood here
// twice, the earlier entry would win, since probing stops at the first equal key.
constexpr Entry kEntries[] = {
    {"n", Word::North, 1}, {"north", Word::North, 0}, {"northerly", Word::Northerly, 0},
    {"northward", Word::Northerly, 0}, {"northwardly", Word::Northerly, 0},
    {"s", Word::South, 1}, {"south", Word::South, 0}, {"southerly", Word::Southerly, 0},
    {"southward", Word::Southerly, 0}, {"southwardly", Word::Southerly, 0},
    {"e", Word::East, 1}, {"east", Word::East, 0}, {"easterly", Word::Easterly, 0},
    {"eastward", Word::Easterly, 0}, {"eastwardly", Word::Easterly, 0},
    {"w", Word::West, 1}, {"west", Word::West, 0}, {"westerly", Word::Westerly, 0},
    {"westward", Word::Westerly, 0}, {"westwardly", Word::Westerly, 0},
    {"northeast", Word::Oblique, 0}, {"northwest", Word::Oblique, 0},
    {"southeast", Word::Oblique, 0}, {"southwest", Word::Oblique, 0},
    {"northeasterly", Word::Oblique, 0}, {"northwesterly", Word::Oblique, 0},
    {"southeasterly", Word::Oblique, 0}, {"southwesterly", Word::Oblique, 0},
    {"due", Word::Due, 0},
    {"thence", Word::Thence, 0}, {"then", Word::Then, 0},
    {"d", Word::Degrees, 1}, {"deg", Word::Degrees, 0}, {"degs", Word::Degrees, 0},
    {"degree", Word::Degrees, 0}, {"degrees", Word::Degrees, 0},
    {"min", Word::Minutes, 0}, {"mins", Word::Minutes, 0}, {"minute", Word::Minutes, 0},
    {"minutes", Word::Minutes, 0},
    {"sec", Word::Seconds, 0}, {"secs", Word::Seconds, 0}, {"second", Word::Seconds, 0},
    {"seconds", Word::Seconds, 0},
    {"ft", Word::Feet, 0}, {"feet", Word::Feet, 0}, {"foot", Word::Feet, 0},
    {"m", Word::Meters, 1}, {"meter", Word::Meters, 0}, {"meters", Word::Meters, 0},
    {"metre", Word::Meters, 0}, {"metres", Word::Meters, 0},
    {"ch", Word::Chains, 0}, {"chs", Word::Chains, 0}, {"chain", Word::Chains, 0},
    {"chains", Word::Chains, 0},
    {"lk", Word::Links, 0}, {"lks", Word::Links, 0}, {"link", Word::Links, 0},
    {"links", Word::Links, 0},
    {"rd", Word::Rods, 0}, {"rds", Word::Rods, 0}, {"rod", Word::Rods, 0},
    {"rods", Word::Rods, 0}, {"pole", Word::Rods, 0}, {"poles", Word::Rods, 0},
    {"perch", Word::Rods, 0}, {"perches", Word::Rods, 0},
    {"vara", Word::Varas, 0}, {"varas", Word::Varas, 0}, {"vrs", Word::Varas, 0},
    {"furlong", Word::Furlongs, 0}, {"furlongs", Word::Furlongs, 0},
    {"inch", Word::Inches, 0}, {"inches", Word::Inches, 0},
    {"yd", Word::Yards, 0}, {"yds", Word::Yards, 0}, {"yard", Word::Yards, 0},
    {"yards", Word::Yards, 0},
    {"square", Word::Square, 0}, {"sq", Word::Square, 0},
    {"acre", Word::Acres, 0}, {"acres", Word::Acres, 0}, {"ac", Word::Acres, 0},
    {"hectare", Word::Hectares, 0}, {"hectares", Word::Hectares, 0}, {"ha", Word::Hectares, 0},
    {"containing", Word::Containing, 0}, {"contains", Word::Containing, 0},
    {"contain", Word::Containing, 0},
    {"curve", Word::Curve, 0}, {"curving", Word::Curve, 0}, {"curves", Word::Curve, 0},
    {"arc", Word::Arc, 0}, {"radius", Word::Radius, 0}, {"r", Word::Radius, 1},
    {"chord", Word::Chord, 0}, {"delta", Word::Delta, 0}, {"central", Word::Central, 0},
    {"angle", Word::Angle, 0}, {"length", Word::Length, 0}, {"l", Word::Length, 1},
    {"distance", Word::Distance, 0}, {"tangent", Word::Tangent, 0},
    {"tangential", Word::Tangent, 0}, {"tangentially", Word::Tangent, 0},
    {"nontangent", Word::NonTangent, 0}, {"non", Word::Non, 0},
    {"concave", Word::Concave, 0}, {"convex", Word::Convex, 0},
    {"right", Word::Right, 0}, {"left", Word::Left, 0},
    {"bears", Word::Bears, 0}, {"bearing", Word::Bearing, 0},
    {"point", Word::Point, 0}, {"place", Word::Place, 0}, {"beginning", Word::Beginning, 0},
    {"pob", Word::Beginning, 1},
    {"commencing", Word::Commencing, 0}, {"commence", Word::Commencing, 0},
    {"of", Word::Of, 0}, {"to", Word::To, 0}, {"the", Word::The, 0}, {"and", Word::And, 0},
    {"a", Word::A, 0}, {"an", Word::A, 0}, {"same", Word::Same, 0},
    {"continuing", Word::Continuing, 0}, {"continue", Word::Continuing, 0},
    {"course", Word::Course, 0}, {"direction", Word::Course, 0}, {"line", Word::LineNoun, 0},
    {"along", Word::Along, 0}, {"with", Word::Along, 0}, {"following", Word::Along, 0},
    {"up", Word::Along, 0}, {"down", Word::Along, 0}, {"back", Word::Back, 0},
    {"creek", Word::Meander, 0}, {"river", Word::Meander, 0}, {"stream", Word::Meander, 0},
    {"brook", Word::Meander, 0}, {"branch", Word::Meander, 0}, {"run", Word::Meander, 0},
    {"bank", Word::Meander, 0}, {"banks", Word::Meander, 0}, {"shore", Word::Meander, 0},
    {"shoreline", Word::Meander, 0}, {"meander", Word::Meander, 0},
    {"meanders", Word::Meander, 0}, {"meandering", Word::Meander, 0},
    {"water", Word::Meander, 0}, {"waters", Word::Meander, 0}, {"lake", Word::Meander, 0},
    {"pond", Word::Meander, 0}, {"bayou", Word::Meander, 0}, {"ditch", Word::Meander, 0},
    {"thread", Word::Meander, 0}, {"centerline", Word::Meander, 0},
    {"sides", Word::LineNoun, 0}, {"side", Word::LineNoun, 0}, {"corner", Word::LineNoun, 0},
    {"boundary", Word::LineNoun, 0}, {"margin", Word::LineNoun, 0},
    {"edge", Word::LineNoun, 0}, {"half", Word::LineNoun, 0}, {"quarter", Word::LineNoun, 0},
    {"end", Word::LineNoun, 0}, {"face", Word::LineNoun, 0}, {"lines", Word::LineNoun, 0},
    {"corners", Word::LineNoun, 0}, {"part", Word::LineNoun, 0}, {"portion", Word::LineNoun, 0},
    {"zero", Word::NumberUnit, 0}, {"one", Word::NumberUnit, 1}, {"two", Word::NumberUnit, 2},
    {"three", Word::NumberUnit, 3}, {"four", Word::NumberUnit, 4},
    {"five", Word::NumberUnit, 5}, {"six", Word::NumberUnit, 6},
    {"seven", Word::NumberUnit, 7}, {"eight", Word::NumberUnit, 8},
    {"nine", Word::NumberUnit, 9}, {"ten", Word::NumberUnit, 10},
    {"eleven", Word::NumberUnit, 11}, {"twelve", Word::NumberUnit, 12},
    {"thirteen", Word::NumberUnit, 13}, {"fourteen", Word::NumberUnit, 14},
    {"fifteen", Word::NumberUnit, 15}, {"sixteen", Word::NumberUnit, 16},
    {"seventeen", Word::NumberUnit, 17}, {"eighteen", Word::NumberUnit, 18},
    {"nineteen", Word::NumberUnit, 19},
    {"twenty", Word::NumberTens, 20}, {"thirty", Word::NumberTens, 30},
    {"forty", Word::NumberTens, 40}, {"fourty", Word::NumberTens, 40},
    {"fifty", Word::NumberTens, 50}, {"sixty", Word::NumberTens, 60},
    {"seventy", Word::NumberTens, 70}, {"eighty", Word::NumberTens, 80},
    {"ninety", Word::NumberTens, 90},
    {"hundred", Word::Hundred, 100}, {"thousand", Word::Thousand, 1000},
};

// An open-addressing table of the words, keyed by their lower-case letters packed into two
// machine words: looking a word up is the reader's most frequent step.
constexpr size_t kSlots = 1024;

struct Key {
    uint64_t a = 0, b = 0;
    constexpr bool operator==(const Key& o) const { return a == o.a && b == o.b; }
};

// The letters (at most 16) in two machine words, zero padded; no key is all zero.
Key keyOf(const char* s, size_t n) {
    // The buffer starts zeroed so that bytes past the word compare equal to the padding of the
    // table's keys.
    unsigned char buf[16] = {};
    std::memcpy(buf, s, n < 16 ? n : 16);
    Key k;
    std::memcpy(&k.a, buf, 8);
    std::memcpy(&k.b, buf + 8, 8);
    return k;
}

// Eight bytes with A to Z turned lower case, the rest as they were.
uint64_t lowered(uint64_t x) {
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t seven = x & ~kHigh;
    // Adding 0x25 to the low seven bits sets a byte's top bit when it is above 'Z', and adding
    // 0x3F below sets it from 'A' on. The largest sum is 0x7F + 0x3F = 0xBE, so no carry reaches
    // the next byte.
    const uint64_t aboveZ = seven + 0x0101010101010101ull * (0x7F - 'Z');
    const uint64_t fromA = seven + 0x0101010101010101ull * (0x80 - 'A');
    // The two top bits differ just for A to Z, and ~x drops bytes of 0x80 and up, so UTF-8 bytes
    // stay as they are. For 'N' (0x4E) the sums are 0x73 and 0x8D, so its bit is set.
    const uint64_t upper = ~x & (fromA ^ aboveZ) & kHigh;
    // Shifting 0x80 right by two gives 0x20, the bit that separates the cases in ASCII: 0x4E
    // becomes 0x6E, 'n'.
    return x | (upper >> 2);
}

// The shift by 54 keeps the top 10 bits of the mixed product, which is 0 to 1023. It goes with
// kSlots being 1024: a larger table needs a smaller shift, or its upper slots are reached only by
// probing onward.
constexpr size_t slotOf(const Key& k) {
    return size_t(((k.a * 0x9E3779B97F4A7C15ull) ^ (k.b * 0xC2B2AE3D27D4EB4Full)) >> 54) & (kSlots - 1);
}

// The key of a table word, as keyOf gives it on a little-endian machine.
constexpr Key constKey(const char* s) {
    Key k;
    // Built with shifts because memcpy cannot run in a constant expression. The first letter lands
    // in the low byte: "ft" gives a = 0x7466 and b = 0.
    for (size_t i = 0; s[i] && i < 16; ++i)
        (i < 8 ? k.a : k.b) |= uint64_t(static_cast<unsigned char>(s[i])) << (8 * (i % 8));
    return k;
}

// The whole key is kept beside the value, since different words can share a slot and only a full
// compare tells them apart.
struct Known {
    Key key;
    WordInfo value;
};

constexpr size_t kKnown = std::size(kEntries);
// Indexes from 1 to kKnown must fit the uint8_t slots. The limit also leaves most of the 1024
// slots empty, which is what ends a probe for an unknown word.
static_assert(kKnown < 255);

// Built while compiling, so a lookup needs no first-use check, and small, so that it stays
// in the nearest cache: slots hold the index (from 1) of a word in kWords, 0 when empty.
struct Table {
    std::array<uint8_t, kSlots> slots{};
    // Element 0 stays unused, because index 0 in a slot means empty.
    std::array<Known, kKnown + 1> words{};
};

constexpr Table kTable = [] {
    Table t;
    for (size_t n = 0; n < kKnown; ++n) {
        const Key k = constKey(kEntries[n].text);
        // A taken slot sends the word on to the next free one, wrapping at the end. Lookups must
        // step in the same way, or they would stop at a gap before reaching a displaced word.
        size_t i = slotOf(k);
        while (t.slots[i] != 0) i = (i + 1) & (kSlots - 1);
        t.slots[i] = uint8_t(n + 1);
        t.words[n + 1] = {k, {kEntries[n].word, kEntries[n].value}};
    }
    return t;
}();

WordInfo find(const Key& k) {
    static_assert(std::endian::native == std::endian::little);
    for (size_t i = slotOf(k); kTable.slots[i] != 0; i = (i + 1) & (kSlots - 1))
        if (const Known& w = kTable.words[kTable.slots[i]]; w.key == k) return w.value;
    // A miss gives a default WordInfo, and lookUpKey relies on its kind being Word::Other.
    return {};
}

WordInfo find(std::string_view lower) { return find(keyOf(lower.data(), lower.size())); }

// The rest of a lookup, for a key of the word lower-cased: "fortyfive" and the like.
WordInfo lookUpKey(const Key& key, size_t n) {
    WordInfo w = find(key);
    // The split below needs at least four letters for the tens part and three for the unit, so
    // shorter misses end here.
    if (w.word != Word::Other || n < 7) return w;
    unsigned char buf[16];
    std::memcpy(buf, &key.a, 8);
    std::memcpy(buf + 8, &key.b, 8);
    // Tens words begin with one of these letters.
    const char first = char(buf[0]);
    if (first != 't' && first != 'f' && first != 's' && first != 'e' && first != 'n') return w;
    // The view lies over the 16-byte buffer, so n must not exceed 16. Both text lookups stop at
    // 14.
    const std::string_view lower(reinterpret_cast<const char*>(buf), n);
    // "fortyfive": a tens word and a unit word run together (a line-end hyphen removed).
    for (size_t cut = 4; cut + 3 <= lower.size() && cut <= 7; ++cut) {
        // For "fortyfive", cut 4 tries "fort" and misses, then cut 5 finds "forty" and leaves
        // "five", giving 45. In "seventysix", cut 5 finds "seven", which is a unit and not a tens
        // word, so the search goes on to cut 7.
        const WordInfo tens = find(lower.substr(0, cut));
        if (tens.word != Word::NumberTens) continue;
        const WordInfo unit = find(lower.substr(cut));
        // NumberUnit also covers zero and ten to nineteen, so the range check refuses "twentyzero"
        // and "sixtyeleven". The joined result is itself a NumberUnit, so callers can meet values
        // up to 99 under that kind.
        if (unit.word == Word::NumberUnit && unit.value < 10 && unit.value > 0)
            return {Word::NumberUnit, tens.value + unit.value};
    }
    return {};
}

} // namespace

// Reads no byte past the given text, at the cost of copying it through a zeroed buffer. Lowering
// after packing leaves the zero padding unchanged.
WordInfo LookUpWord(std::string_view text) {
    // The longest word known has 13 letters; the key is the word lower-cased, zero padded.
    if (text.empty() || text.size() > 14) return {};
    Key key = keyOf(text.data(), text.size());
    key.a = lowered(key.a);
    key.b = lowered(key.b);
    return lookUpKey(key, text.size());
}

// Gives the same answer as LookUpWord without the copy, but loads whole 8-byte blocks. The caller
// must guarantee 8 readable bytes at p, or 16 when n is 8 or more, even where the word ends the
// text.
WordInfo LookUpWordPadded(const char* p, size_t n) {
    if (n == 0 || n > 14) return {};
    // Bytes past the word are cleared: the first letter is the low byte.
    static_assert(std::endian::native == std::endian::little);
    Key key;
    std::memcpy(&key.a, p, 8);
    // The mask keeps the low n bytes: n = 2 gives 0xFFFF. Eight letters take the other branch, as
    // a shift by 64 bits would be undefined.
    if (n < 8) {
        key.a = lowered(key.a & ((uint64_t(1) << (8 * n)) - 1));
    } else {
        std::memcpy(&key.b, p + 8, 8);
        key.a = lowered(key.a);
        key.b = n == 8 ? 0 : lowered(key.b & ((uint64_t(1) << (8 * (n - 8))) - 1));
    }
    for (size_t i = slotOf(key); kTable.slots[i] != 0; i = (i + 1) & (kSlots - 1))
        if (const Known& w = kTable.words[kTable.slots[i]]; w.key == key) return w.value;
    // The direct probe settles known words and short misses here. Only longer misses go to
    // lookUpKey, which repeats the probe before trying the split.
    return n < 7 ? WordInfo{} : lookUpKey(key, n);
}

// Takes the key as it is: the letters must already be lower case, first letter in the low byte of
// a, with zeros after the last. The length is not checked here, so the caller must keep n at 16 or
// less and matching the letters, since it decides where the unit part of a joined number ends.
WordInfo LookUpLetters(uint64_t a, uint64_t b, size_t n) {
    const Key key{a, b};
    for (size_t i = slotOf(key); kTable.slots[i] != 0; i = (i + 1) & (kSlots - 1))
        if (const Known& w = kTable.words[kTable.slots[i]]; w.key == key) return w.value;
    return n < 7 ? WordInfo{} : lookUpKey(key, n);
}

} // namespace terrion::describe
