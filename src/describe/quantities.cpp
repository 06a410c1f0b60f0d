/*
 * Turns the tokens of a deed's text into figures, angles, bearings and lengths, and writes such
 * values back as short text. ReadFigure is the base: ReadAngle and ReadLengthInto build their
 * parts from it, and ReadBearing puts an angle between two direction words. The readers share one
 * cursor, which they move past what they took and leave where it was when they return nothing, so
 * a caller can try another reader at the same place. Readings that are doubtful still come back,
 * marked by a problem, a disagreement or a note. The writing half gives the shortest plain digits
 * through a fast path and falls back to PlainNumber for the rest.
 */
#include "describe/quantities.h"

#include "model/dms_text.h"
#include "model/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace terrion::describe {

namespace {

bool isWordTok(const Token* t) { return t && t->kind == TokenKind::Word; }

// Half of the last written decimal place, the most a rounded figure can be off: 120.50 has two
// decimals and gives 0.005. The table covers up to seven decimals, and pow takes the others.
double halfUnit(int decimals) {
    static constexpr double kHalf[] = {0.5, 0.05, 0.005, 5e-4, 5e-5, 5e-6, 5e-7, 5e-8};
    return decimals >= 0 && decimals < 8 ? kHalf[decimals] : 0.5 * std::pow(10.0, -decimals);
}

// A whole number in words: "one hundred and twenty", "forty-five", "two thousand".
std::optional<double> readNumberWords(Cursor& c) {
    // "Hundred" or "thousand" cannot open a number, and the cursor has not moved when this returns
    // nothing; ReadFigure relies on that.
    const Token* t = c.peek();
    if (!isWordTok(t) || !IsNumberWord(t->word) || t->word == Word::Hundred ||
        t->word == Word::Thousand)
        return std::nullopt;
    // current gathers the group being read and total holds finished thousands. "Two thousand five
    // hundred and twenty" puts 2000 in total, then current goes 5, 500, 520, and the sum is 2520.
    double total = 0, current = 0;
    bool any = false;
    while (const Token* w = c.peek()) {
        if (w->kind == TokenKind::Mark && w->mark == '-' && any) {
            // The hyphen is taken only with a number word behind it, as in "forty-five"; any other
            // hyphen stays for the caller.
            const Token* n = c.peek(1);
            if (isWordTok(n) && IsNumberWord(n->word)) {
                ++c.i;
                continue;
            }
            break;
        }
        if (isWordTok(w) && w->word == Word::And && any) {
            // An "and" without a number word behind it is left in place, because ReadFigure looks
            // for it in "and 50/100" and ReadLengthInto in "5 feet and 6 inches".
            const Token* n = c.peek(1);
            if (isWordTok(n) && IsNumberWord(n->word)) {
                ++c.i;
                continue;
            }
            break;
        }
        if (!isWordTok(w) || !IsNumberWord(w->word)) break;
        switch (w->word) {
        // Multiplies only the group so far, so "twelve hundred" gives 1200 and thousands already
        // in total are untouched.
        case Word::Hundred: current = (current == 0 ? 1 : current) * 100; break;
        case Word::Thousand:
            total += (current == 0 ? 1 : current) * 1000;
            current = 0;
            break;
        default: current += w->value; break;
        }
        any = true;
        ++c.i;
    }
    return total + current;
}

} // namespace

std::optional<Figure> ReadFigure(Cursor& c) {
    const Token* t = c.peek();
    if (!t) return std::nullopt;
    if (t->kind == TokenKind::Number) {
        ++c.i;
        return Figure{t->number, t->decimals, false, false, 0};
    }
    const size_t save = c.i;
    auto words = readNumberWords(c);
    if (!words) return std::nullopt;
    // Words alone count as a figure with no decimals, so their precision is half a unit until a
    // fraction or figures in parentheses say otherwise.
    Figure f{*words, 0, true, false, 0};
    // "and 50/100"
    if (c.isWord(Word::And) && c.peek(1) && c.peek(1)->kind == TokenKind::Number &&
        c.isMark('/', 2) && c.peek(3) && c.peek(3)->kind == TokenKind::Number &&
        c.peek(3)->number > 0) {
        f.value += c.peek(1)->number / c.peek(3)->number;
        // The denominator sets the precision: "twenty and 50/100" gives 20.5 with two decimals.
        // Other denominators go to the nearest power of ten, so eighths count as one decimal. The
        // check for a denominator above zero guards both the division and the logarithm.
        f.decimals = int(std::lround(std::log10(c.peek(3)->number)));
        c.i += 4;
    }
    // "twenty (20)": the figures give the precision; words that disagree are told.
    if (c.isMark('(') && c.peek(1) && c.peek(1)->kind == TokenKind::Number && c.isMark(')', 2)) {
        const Token& n = *c.peek(1);
        // The tolerance is relative for large values, so rounding in the fraction sum is not taken
        // for a disagreement. For "twenty (25)" value stays 20 and figures becomes 25; for "twenty
        // (20.00)" only the decimals change, to 2.
        if (std::fabs(n.number - f.value) > 1e-9 * std::max(1.0, std::fabs(f.value))) {
            f.disagrees = true;
            f.figures = n.number;
        } else {
            f.decimals = n.decimals;
        }
        c.i += 3;
    }
    (void)save;
    return f;
}

std::string FigureNote(const Figure& f) {
    return "the words say " + ShortNumber(f.value) + ", the figures " + ShortNumber(f.figures) +
           ": the words are used";
}

namespace {

// The order matters: ReadAngle compares these values and counts up through them, and None must
// stay above the three real parts.
enum class Part { Deg = 0, Min = 1, Sec = 2, None = 3 };

// The unit mark after an angle figure; None when there is none.
Part angleMark(const Cursor& c) {
    const Token* t = c.peek();
    if (!t) return Part::None;
    if (t->kind == TokenKind::Mark) {
        if (t->mark == kDegreeMark) return Part::Deg;
        if (t->mark == '\'') return Part::Min;
        if (t->mark == '"') return Part::Sec;
        return Part::None;
    }
    if (t->kind != TokenKind::Word) return Part::None;
    // Single letters count only when written against the figure: 45d30m15s.
    const bool letter = t->value == 1;
    if (letter && t->spaceBefore) return Part::None;
    if (t->word == Word::Degrees) return Part::Deg;
    if (t->word == Word::Minutes || (letter && t->word == Word::Meters)) return Part::Min;
    if (t->word == Word::Seconds || (letter && t->word == Word::South)) return Part::Sec;
    return Part::None;
}

} // namespace

// Reads up to three figures as degrees, minutes and seconds. A marked figure goes to the part its
// mark names, a bare one to the next part in line. The values are not checked against any range
// here, so 95 degrees comes back as read.
std::optional<Angle> ReadAngle(Cursor& c, bool bareUntilEastWest) {
    const size_t save = c.i;
    Angle a;
    int next = 0;  // the part a bare figure fills
    bool marked = false, hyphens = false;
    int parts = 0, lastDecimals = 0;
    Part last = Part::Deg;
    while (next < 3) {
        const size_t before = c.i;
        // An "and" is passed over only between parts; if no figure follows, the cursor goes back
        // in front of it.
        if (parts > 0 && c.isWord(Word::And)) ++c.i;
        auto f = ReadFigure(c);
        if (!f) {
            c.i = before;
            break;
        }
        Part p = angleMark(c);
        if (p != Part::None) {
            // Parts may be skipped but not repeated or reversed. In 45°30°, the second figure
            // would be degrees again while next is already 1, so it is left unread.
            if (int(p) < next) {
                c.i = before;
                break;
            }
            ++c.i;
            if (c.isMark('.') && !c.peek()->spaceBefore) ++c.i;  // "deg."
            marked = true;
        } else {
            p = Part(next);
        }
        if (p == Part::Deg) a.deg = f->value;
        else if (p == Part::Min) a.min = f->value, a.hasMin = true;
        else a.sec = f->value, a.hasSec = true;
        last = p;
        lastDecimals = f->decimals;
        next = int(p) + 1;
        ++parts;
        // The hyphen is taken only before a figure in digits. It joins 45-30-15 into one angle,
        // and is remembered because such a form needs no marks.
        if (next < 3 && c.isMark('-') && c.peek(1) && c.peek(1)->kind == TokenKind::Number) {
            ++c.i;
            hyphens = true;
        }
    }
    if (parts == 0) {
        c.i = save;
        return std::nullopt;
    }
    // Figures without marks or joining hyphens could just as well be a length. They count as an
    // angle only if the caller allows it and east or west comes next: "North 45 East" passes,
    // while "North 100 feet" is refused and the cursor goes back to the 100.
    if (!marked && !(hyphens && parts >= 2)) {
        size_t k = c.i;
        if (k < c.end && c.at(k).kind == TokenKind::Mark && c.at(k).mark == '.') ++k;
        const bool ewFollows = k < c.end && c.at(k).kind == TokenKind::Word &&
                               IsEastWest(c.at(k).word);
        if (!bareUntilEastWest || !ewFollows) {
            c.i = save;
            return std::nullopt;
        }
    }
    // The precision comes from the last part read, turned into degrees: 45°30'15" is known to half
    // a second, 0.5/3600 or about 0.00014 degrees.
    const double scale = last == Part::Deg ? 1 : last == Part::Min ? 1.0 / 60 : 1.0 / 3600;
    a.resolution = halfUnit(lastDecimals) * scale;
    return a;
}

namespace {

// Direction words that name a line, side or corner rather than a course: "the North line",
// "Easterly right-of-way".
bool namesALine(const Cursor& c) {
    // The cursor still stands on the direction word here, so the look ahead starts one token
    // later, past the point of an abbreviation.
    size_t k = c.i + 1;
    if (k < c.end && c.at(k).kind == TokenKind::Mark && c.at(k).mark == '.') ++k;
    if (k >= c.end) return false;
    const Token& n = c.at(k);
    if (n.kind != TokenKind::Word) return false;
    if (n.word == Word::LineNoun || n.word == Word::Meander) return true;
    // "Right" alone does not decide; a hyphen or "of" must follow, as in "right-of-way" or "right
    // of way".
    if (n.word == Word::Right && k + 1 < c.end) {
        const Token& m = c.at(k + 1);
        return (m.kind == TokenKind::Mark && m.mark == '-') ||
               (m.kind == TokenKind::Word && m.word == Word::Of);
    }
    if (n.word == Word::Other && k + 1 < c.end) {  // "the North lot line", "West 40 feet of"
        const Token& m = c.at(k + 1);
        return m.kind == TokenKind::Word && m.word == Word::LineNoun && !IsDirection(n.word);
    }
    return false;
}

// True when a length follows the cursor (after a point): for single-letter bearings.
bool lengthFollows(const Cursor& c) {
    // Works on a copy, so the caller's cursor does not move.
    Cursor k = c;
    if (k.isMark('.')) ++k.i;
    if (k.isMark(',')) ++k.i;
    const Token* t = k.peek();
    if (!t) return false;
    if (t->kind == TokenKind::Word) return IsNumberWord(t->word);
    if (t->kind != TokenKind::Number) return false;
    // A figure followed by an area word is no length, so a lone "E" before "40 acres" is not taken
    // for a course.
    const Token* u = k.peek(1);
    return !(isWordTok(u) && (u->word == Word::Square || u->word == Word::Acres ||
                              u->word == Word::Hectares));
}

char letterOf(Word w) {
    switch (w) {
    case Word::North: case Word::Northerly: return 'N';
    case Word::South: case Word::Southerly: return 'S';
    case Word::East: case Word::Easterly: return 'E';
    // West and Westerly end up here, and so would any other word. Callers must pass only
    // directions with a single letter; ReadBearing deals with Oblique before it calls this.
    default: return 'W';
    }
}

bool assumedWord(Word w) {
    return w == Word::Northerly || w == Word::Southerly || w == Word::Easterly ||
           w == Word::Westerly;
}

} // namespace

// Tries a quadrant bearing first and a plain cardinal direction second. Nothing is returned when
// the words are no bearing at all; a bearing that cannot be used comes back with a problem set, so
// the caller can give the reason.
std::optional<Bearing> ReadBearing(Cursor& c) {
    const size_t save = c.i;
    bool due = false;
    if (c.isWord(Word::Due)) {
        due = true;
        ++c.i;
    }
    const Token* t = c.peek();
    // The cursor goes back to save, not to the direction, so a "due" already passed is given back
    // too.
    if (!isWordTok(t) || !IsDirection(t->word) || namesALine(c)) {
        c.i = save;
        return std::nullopt;
    }
    Bearing b;
    const Word w = t->word;
    const std::string_view written = c.text->textOf(*t);
    const bool letter = t->value == 1;
    if (w == Word::Oblique) {
        ++c.i;
        b.problem = Bearing::Problem::NoAngle;
        b.word = written;
        b.ns = '?';
        return b;
    }
    ++c.i;
    if (letter && c.isMark('.')) ++c.i;
    // "Due" excludes an angle, and only north or south can open a quadrant bearing, so "East 45"
    // never reaches ReadAngle.
    if (IsNorthSouth(w) && !due) {
        Cursor probe = c;
        // Bare figures are allowed because the east or west after them settles the meaning. In
        // "North 100 feet" no angle is found, c has not moved past the figure, and the direction
        // is read as cardinal below.
        if (auto a = ReadAngle(probe, true)) {
            c = probe;
            b.ns = letterOf(w);
            b.angle = a;
            if (c.isMark('.')) ++c.i;
            const Token* e = c.peek();
            if (isWordTok(e) && IsEastWest(e->word)) {
                b.ew = letterOf(e->word);
                ++c.i;
                // Only the point written against a single letter belongs to the bearing; after a
                // full word it is left to the caller as punctuation.
                if (e->value == 1 && c.isMark('.') && !c.peek()->spaceBefore) ++c.i;
            } else {
                b.problem = Bearing::Problem::NoEastWest;
            }
            return b;
        }
    }
    // No angle: a cardinal direction.
    if (letter && !due && !lengthFollows(c)) {
        c.i = save;
        return std::nullopt;
    }
    // Both words are consumed, and '?' stands in ns because no quadrant or cardinal letter fits.
    if (isWordTok(c.peek()) && IsDirection(c.peek()->word)) {  // "North East 100 feet"
        b.ns = '?';
        b.problem = Bearing::Problem::TwoDirections;
        ++c.i;
        return b;
    }
    b.ns = letterOf(w);
    // "Northerly" without "due" is read as due north, but flagged along with the word as written,
    // so the assumption can be shown.
    if (assumedWord(w) && !due) {
        b.assumed = true;
        b.word = written;
    }
    return b;
}

namespace {

// feet is the length of one unit in feet; the two names are used when the length is written back.
struct UnitInfo {
    double feet;
    const char* name;
    const char* plural;
};

// The vara depends on the options: the default 100/3 inches makes about 2.7778 feet. "Square" has
// no entry, which keeps "100 square feet" from being read as a length.
std::optional<UnitInfo> unitOf(Word w, const DescriptionOptions& o) {
    switch (w) {
    case Word::Feet: return UnitInfo{1, "foot", "feet"};
    case Word::Meters: return UnitInfo{3.281, "meter", "meters"};
    case Word::Chains: return UnitInfo{66, "chain", "chains"};
    case Word::Links: return UnitInfo{0.66, "link", "links"};
    case Word::Rods: return UnitInfo{16.5, "rod", "rods"};
    case Word::Varas: return UnitInfo{o.varaInches / 12, "vara", "varas"};
    case Word::Furlongs: return UnitInfo{660, "furlong", "furlongs"};
    case Word::Inches: return UnitInfo{1.0 / 12, "inch", "inches"};
    case Word::Yards: return UnitInfo{3, "yard", "yards"};
    default: return std::nullopt;
    }
}

} // namespace

const char* LotUnitName(const DescriptionOptions& o) {
    return o.unit == DescriptionUnit::Meters ? "meters" : "feet";
}

std::optional<Length> ReadLength(Cursor& c, const DescriptionOptions& o, bool bareAllowed) {
    std::optional<Length> len(std::in_place);
    if (!ReadLengthInto(c, o, bareAllowed, *len)) len.reset();
    return len;
}

// Sums consecutive figures with units into one length, kept both in feet and in the lot's unit: "2
// chains 50 links" is 132 + 33 = 165 feet. On failure the cursor is put back, but len has already
// been cleared.
bool ReadLengthInto(Cursor& c, const DescriptionOptions& o, bool bareAllowed, Length& len) {
    const size_t save = c.i;
    const bool meters = o.unit == DescriptionUnit::Meters;
    // The caller may pass a len that holds an earlier reading. Old entries of parts stay in place,
    // and partCount at 0 is what hides them.
    len.feet = 0;
    len.inLotUnit = 0;
    len.unitStated = false;
    len.sameAsLot = true;
    len.resolution = 0;
    len.note.clear();
    len.partCount = 0;
    double lotSum = 0;
    int parts = 0;
    bool vara = false;
    std::optional<Figure> noted;  // the last figure whose words and figures disagree
    while (true) {
        const size_t before = c.i;
        if (parts > 0 && (c.isWord(Word::And) || c.isMark(','))) ++c.i;
        auto f = ReadFigure(c);
        if (!f) {
            c.i = before;
            break;
        }
        const Token* u = c.peek();
        std::optional<UnitInfo> unit;
        // The marks ' and " stand for feet and inches only when written against the figure.
        const bool mark = u && u->kind == TokenKind::Mark && !u->spaceBefore;
        if (mark && u->mark == '\'') unit = UnitInfo{1, "foot", "feet"};
        else if (mark && u->mark == '"')
            unit = UnitInfo{1.0 / 12, "inch", "inches"};
        else if (isWordTok(u)) unit = unitOf(u->word, o);
        if (!unit) {
            // A figure without a unit is accepted only as the first and sole part, and is taken to
            // be in the lot's unit. After a part with a unit, a bare figure ends the length and is
            // left unread, together with the "and" or comma before it.
            if (parts == 0 && bareAllowed && !(isWordTok(u) && (u->word == Word::Square ||
                                                              u->word == Word::Acres ||
                                                              u->word == Word::Hectares))) {
                len.feet = meters ? f->value * 3.281 : f->value;
                lotSum = f->value;
                len.parts[0] = {f->value, nullptr, nullptr};
                len.partCount = 1;
                len.resolution = halfUnit(f->decimals);
                if (f->disagrees) noted = f;
                parts = 1;
                break;
            }
            c.i = before;
            break;
        }
        ++c.i;
        if (isWordTok(u) && c.isMark('.') && !c.peek()->spaceBefore) ++c.i;  // "ft."
        const bool inLot = meters ? u->kind == TokenKind::Word && u->word == Word::Meters
                                  : unit->feet == 1;
        vara |= isWordTok(u) && u->word == Word::Varas;
        len.unitStated = true;
        len.sameAsLot &= inLot;
        len.feet += f->value * unit->feet;
        // Meters on a lot in meters are added as written instead of going through feet and back,
        // so the figure of the deed is not disturbed by rounding.
        lotSum += meters ? (inLot ? f->value : f->value * unit->feet / 3.281)
                         : f->value * unit->feet;
        const double lotPerUnit = meters ? (inLot ? 1 : unit->feet / 3.281) : unit->feet;
        // Overwritten by each part, so the last one sets the precision: for "2 chains 50 links" it
        // is half a link, 0.33 feet.
        len.resolution = halfUnit(f->decimals) * lotPerUnit;
        // The sums take every part, but only the first four are kept for said().
        if (len.partCount < 4) len.parts[len.partCount++] = {f->value, unit->name, unit->plural};
        if (f->disagrees) noted = f;
        ++parts;
    }
    if (parts == 0) {
        c.i = save;
        return false;
    }
    len.inLotUnit = lotSum;
    // The conversion is told when at least one part was not in the lot's unit, for example "2
    // chains 50 links = 165 feet".
    if (!len.sameAsLot) {
        len.note = len.said() + " = " + CellNumber(lotSum, true) + " " + LotUnitName(o);
        if (vara) {
            // The default vara has its own text, since no finite decimal gives 100/3 exactly; the
            // comparison allows for rounding in the option's value.
            const bool third = std::fabs(o.varaInches - 100.0 / 3) < 1e-9;
            len.note += " (a vara of " +
                        (third ? std::string("33\xE2\x85\x93") : FormatNumber(o.varaInches, "##0.0###")) +
                        " inches)";
        }
    }
    if (noted) {
        if (!len.note.empty()) len.note += "; ";
        len.note += FigureNote(*noted);
    }
    return true;
}

std::string Length::said() const {
    std::string s;
    for (int k = 0; k < partCount; ++k) {
        if (k) s += ' ';
        s += ShortNumber(parts[k].value);
        // A bare figure has no unit name and stands alone. The singular is used only for exactly
        // 1.
        if (parts[k].unit) s += std::string(" ") + (parts[k].value == 1 ? parts[k].unit : parts[k].units);
    }
    return s;
}

namespace {

// Figures with one to four decimals ("120.5", "1234.56"), the next most frequent: the
// fewest decimals that read back as v are its shortest figures. Below 1e9 the doubles lie
// closer than 0.0001, so at most one figure of that many decimals reads back as v.
char* fewDecimals(double v, char* buf) {
    // Written as a negation so that NaN is refused too, along with zero, negatives and values too
    // large for the uniqueness argument above.
    if (!(v > 0 && v < 1e9)) return nullptr;
    static constexpr double kTens[] = {1, 10, 100, 1000, 10000};
    static constexpr long long kWhole[] = {1, 10, 100, 1000, 10000};
    for (int d = 1; d <= 4; ++d) {
        // Tries one decimal first. For 12.05, one decimal gives 121 and 12.1, which is not v; two
        // give 1205, and 1205/100 reads back as v.
        const long long m = std::llround(v * kTens[d]);
        if (double(m) / kTens[d] != v) continue;
        // Happens for a whole number, where 12 gives 120 at one decimal; this routine writes no
        // trailing zero.
        if (m % 10 == 0) return nullptr;
        char* end = std::to_chars(buf, buf + 20, m / kWhole[d]).ptr;
        *end++ = '.';
        long long frac = m % kWhole[d];
        // Filled from the right so that leading zeros of the fraction survive: for 12.05 frac is
        // 5, and the digits become "05".
        for (int k = d - 1; k >= 0; --k, frac /= 10) end[k] = char('0' + frac % 10);
        return end + d;
    }
    return nullptr;
}

// The shortest figures of v into buf, which holds kFiguresSize bytes; their end, or null
// when only the general conversion gives them.
char* shortFigures(double v, char* buf) {
    // Whole numbers, the most frequent figures, without the general conversion.
    if (v >= 0 && v < 1e15) {
        // Below 1e15 the cast cannot overflow and whole numbers are held exactly. Negative zero
        // also passes and is written as "0". The bound of buf + 20 means kFiguresSize must not
        // fall below 20.
        const auto whole = static_cast<long long>(v);
        if (static_cast<double>(whole) == v) return std::to_chars(buf, buf + 20, whole).ptr;
    }
    return fewDecimals(v, buf);
}

void appendShort(std::string& out, double v) {
    char buf[kFiguresSize];
    if (const char* end = shortFigures(v, buf)) out.append(buf, size_t(end - buf));
    else out += PlainNumber(v);
}

// True when the figures are shortFigures' own: plain, and exactly v when read back.
bool assignShort(std::string& out, double v) {
    char buf[kFiguresSize];
    if (const char* end = shortFigures(v, buf)) {
        out.assign(buf, size_t(end - buf));
        return true;
    }
    out = PlainNumber(v);
    return false;
}

// Converted values carry digits the deed never stated, so they are cut to four decimals: 1/3
// becomes 0.3333. Values taken straight from the text are left exactly as read.
double cellRounded(double v, bool converted) { return converted ? std::round(v * 10000) / 10000 : v; }

} // namespace

std::string ShortNumber(double v) {
    std::string s;
    assignShort(s, v);
    return s;
}

void AppendShortNumber(std::string& out, double v) { appendShort(out, v); }

bool SetShortNumber(std::string& cell, double v) { return assignShort(cell, v); }

std::string CellNumber(double v, bool converted) { return ShortNumber(cellRounded(v, converted)); }

void AppendCellNumber(std::string& out, double v, bool converted) {
    appendShort(out, cellRounded(v, converted));
}

bool SetCellNumber(std::string& cell, double v, bool converted) {
    return assignShort(cell, cellRounded(v, converted));
}

void TextWriter::putLong(std::string_view t) {
    // What is already in the buffer must reach the string first, or a long text appended directly
    // would come out ahead of it.
    flush();
    if (t.size() <= kRoom) {
        std::memcpy(m_p, t.data(), t.size());
        m_p += t.size();
    } else {
        m_s.append(t);
    }
}

void TextWriter::figures(double v) {
    // shortFigures writes straight into the buffer without checking for space, so room for the
    // longest result is made beforehand.
    if (size_t(m_end - m_p) < kFiguresSize) flush();
    if (char* end = shortFigures(v, m_p)) {
        m_p = end;
        return;
    }
    // PlainNumber's text bypasses the buffer, so the pending characters go out first to keep the
    // order.
    flush();
    m_s += PlainNumber(v);
}

void TextWriter::cellFigures(double v, bool converted) { figures(cellRounded(v, converted)); }

void TextWriter::bearing(const Bearing& b) {
    if (!b.angle) {
        static const std::string_view names[] = {"North", "South", "East", "West"};
        // Whatever is not N, S or E is written as West, including the '?' of a bearing with a
        // problem, so such bearings must be kept away from here.
        const int k = b.ns == 'N' ? 0 : b.ns == 'S' ? 1 : b.ns == 'E' ? 2 : 3;
        put("due ");
        put(names[k]);
        return;
    }
    put(b.ns);
    put(' ');
    figures(b.angle->deg);
    put("\xC2\xB0");
    // Minutes are written even if only seconds were read, so that the seconds do not directly
    // follow the degrees.
    if (b.angle->hasMin || b.angle->hasSec) {
        figures(b.angle->min);
        put('\'');
    }
    if (b.angle->hasSec) {
        figures(b.angle->sec);
        put('"');
    }
    put(' ');
    if (b.ew) put(b.ew);
}

void AppendBearingText(std::string& s, const Bearing& b) {
    TextWriter w(s);
    w.bearing(b);
}

std::string Bearing::problemText() const {
    switch (problem) {
    case Problem::NoAngle:
        return "\xE2\x80\x9C" + std::string(word) + "\xE2\x80\x9D gives no angle";
    case Problem::NoEastWest: return "no E or W after the angle";
    case Problem::TwoDirections: return "two directions without an angle";
    default: return {};
    }
}

std::string BearingText(const Bearing& b) {
    std::string s;
    AppendBearingText(s, b);
    return s;
}

} // namespace terrion::describe
