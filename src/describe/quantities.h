#pragma once
// Reading numbers, angles, bearings and lengths from the words of one call.

#include "describe/description_reader.h"
#include "describe/text_scan.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terrion::describe {

// A position in the tokens of one call: [i, end).
struct Cursor {
    const ScannedText* text = nullptr;
    size_t i = 0;
    size_t end = 0;

    bool done() const { return i >= end; }
    const Token& at(size_t k) const { return text->tokens[k]; }
    const Token* peek(size_t ahead = 0) const {
        return i + ahead < end ? &text->tokens[i + ahead] : nullptr;
    }
    bool isWord(Word w, size_t ahead = 0) const {
        const Token* t = peek(ahead);
        return t && t->kind == TokenKind::Word && t->word == w;
    }
    bool isMark(char m, size_t ahead = 0) const {
        const Token* t = peek(ahead);
        return t && t->kind == TokenKind::Mark && t->mark == m;
    }
};

struct Figure {
    double value = 0;
    int decimals = 0;
    bool fromWords = false;
    bool disagrees = false;  // the figures in brackets say another number
    double figures = 0;      // that number
};

// "the words say 20, the figures 21: the words are used", for a figure that disagrees.
std::string FigureNote(const Figure& f);

// A number in figures ("1,234.56") or in words ("one hundred and twenty"), words followed by
// the figures in brackets ("twenty (20)") read as one.
std::optional<Figure> ReadFigure(Cursor& c);

struct Angle {
    double deg = 0, min = 0, sec = 0;
    bool hasMin = false, hasSec = false;
    double resolution = 0;  // half a unit of the last figure, degrees
    double degrees() const { return deg + min / 60 + sec / 3600; }
};

// An angle: 45°30'15", 45 degrees 30 minutes, 45-30-15, 45d30m, 45.5°, or bare figures
// "45 30 15" when `bareUntilEastWest` and a direction word east or west follows them.
std::optional<Angle> ReadAngle(Cursor& c, bool bareUntilEastWest);

// Kept small (the letters first, one word for both uses): a bearing is made for every call,
// and one of more than 80 bytes is cleared in a slow step of its own.
struct Bearing {
    char ns = 0;              // 'N', 'S', 'E' or 'W'; '?' with a problem
    char ew = 0;              // 'E' or 'W' with an angle
    bool assumed = false;     // a direction word without an angle: "Easterly"
    // Why it is not a bearing that a row can hold; problemText tells it.
    enum class Problem : uint8_t { None, NoAngle, NoEastWest, TwoDirections };
    Problem problem = Problem::None;
    std::optional<Angle> angle;
    // The word as written, in the cleaned text: when assumed, the word the bearing is taken
    // from; with the problem NoAngle, the direction word that gives no angle.
    std::string_view word;

    bool hasProblem() const { return problem != Problem::None; }
    std::string problemText() const;
};

// A bearing starting at the cursor (after "due" and the like); no value when the words there
// are no bearing. Direction words that name a line ("the North line") are not bearings.
std::optional<Bearing> ReadBearing(Cursor& c);

struct Length {
    double feet = 0;          // the whole length in feet
    double inLotUnit = 0;
    bool unitStated = false;
    bool sameAsLot = true;    // every part was given in the lot's unit (or in none)
    double resolution = 0;    // half a unit of the last figure, in the lot's unit
    std::string note;         // conversion, figures against words
    struct Part {
        double value = 0;
        const char* unit = nullptr;  // null for a bare figure
        const char* units = nullptr;
    };
    Part parts[4];
    int partCount = 0;
    // "5 chains 20 links" as read.
    std::string said() const;
};

// A length: a figure with a unit, several ("5 chains 20 links"), or a bare figure when
// `bareAllowed`; the marks ' and " after a figure are feet and inches.
std::optional<Length> ReadLength(Cursor& c, const DescriptionOptions& o, bool bareAllowed);

// The same into `out`, which it sets anew (its parts past partCount aside), so that one
// Length serves a call's every try; false, `out` then of no use, when no length is there.
bool ReadLengthInto(Cursor& c, const DescriptionOptions& o, bool bareAllowed, Length& out);

// The lot unit's name for notes: "feet" or "meters".
const char* LotUnitName(const DescriptionOptions& o);

// Cell text for a length or an angle: the shortest figures, lengths converted from another
// unit rounded to four decimals.
std::string CellNumber(double v, bool converted);

// The shortest figures of a number, as PlainNumber gives them.
std::string ShortNumber(double v);

// The same figures added to a text, or put in a cell, without a string of their own. The
// setters tell whether the cell holds plain figures ("45", "1234.56", at most 15 characters)
// that read back as exactly the number put in, rounded as a cell is.
void AppendShortNumber(std::string& out, double v);
bool SetShortNumber(std::string& cell, double v);
void AppendCellNumber(std::string& out, double v, bool converted);
bool SetCellNumber(std::string& cell, double v, bool converted);

// "N 45°30'15\" E" or "due North" for notes.
std::string BearingText(const Bearing& b);

// Room for the figures of one number.
inline constexpr size_t kFiguresSize = 32;

// Builds on the end of a note: pieces gathered in a buffer and added in one step when the
// writer is done, so that short pieces and figures cost no string operation each.
class TextWriter {
public:
    explicit TextWriter(std::string& s) : m_s(s) {}
    ~TextWriter() { flush(); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void put(char c) {
        if (m_p == m_end) flush();
        *m_p++ = c;
    }
    template <size_t N>
    void put(const char (&literal)[N]) {
        static_assert(N - 1 <= kRoom);
        if (size_t(m_end - m_p) < N - 1) flush();
        std::memcpy(m_p, literal, N - 1);
        m_p += N - 1;
    }
    void put(std::string_view t) {
        if (size_t(m_end - m_p) < t.size()) return putLong(t);
        std::memcpy(m_p, t.data(), t.size());
        m_p += t.size();
    }
    void put(const std::string& t) { put(std::string_view(t)); }

    // The shortest figures of v; a cell's figures (converted lengths to four decimals).
    void figures(double v);
    void cellFigures(double v, bool converted);
    // "N 45°30'15\" E" or "due North".
    void bearing(const Bearing& b);

    bool empty() const { return m_p == m_buf && m_s.empty(); }
    void flush() {
        m_s.append(m_buf, size_t(m_p - m_buf));
        m_p = m_buf;
    }

private:
    static constexpr size_t kRoom = 192;
    void putLong(std::string_view t);

    std::string& m_s;
    char m_buf[kRoom];
    char* m_p = m_buf;
    char* const m_end = m_buf + kRoom;
};
void AppendBearingText(std::string& out, const Bearing& b);

} // namespace terrion::describe
