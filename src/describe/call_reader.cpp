#include "describe/call_reader.h"

#include "model/dms_text.h"
#include "model/number_format.h"

#include <cmath>

namespace terrion::describe {

namespace {

constexpr double kPi = 3.14159265;

bool isWord(const Token& t, Word w) { return t.kind == TokenKind::Word && t.word == w; }
bool isMark(const Token& t, char m) { return t.kind == TokenKind::Mark && t.mark == m; }

void addNote(std::string& a, std::string_view b) {
    if (b.empty()) return;
    if (!a.empty()) a += "; ";
    a += b;
}

std::string joinNote(std::string a, const std::string& b) {
    if (b.empty()) return a;
    if (a.empty()) return b;
    return a + "; " + b;
}

// What the words of a call say beside its figures.
struct CallWords {
    bool beginning = false;  // to the point (place) of beginning
    bool meander = false;    // along a creek, a shore ...
    std::string meanderWord;
    bool curve = false;
    bool sameCourse = false; // continuing on the same course
};

CallWords lookAtWords(const ScannedText& s, size_t b, size_t e) {
    CallWords w;
    bool along = false;
    for (size_t k = b; k < e; ++k) {
        const Token& t = s.tokens[k];
        if (t.kind != TokenKind::Word) continue;
        switch (t.word) {
        case Word::Beginning:
            if (t.value == 1 || (k > b && (isWord(s.tokens[k - 1], Word::Of) ||
                                           isWord(s.tokens[k - 1], Word::The))))
                w.beginning = true;
            break;
        case Word::Along: along = true; break;
        case Word::Meander:
            if (along || t.normEnd - t.normBegin > 6) {
                w.meander = true;
                if (w.meanderWord.empty()) w.meanderWord = std::string(s.textOf(t));
            }
            break;
        case Word::Curve: w.curve = true; break;
        case Word::Radius:
            if (t.value == 0 || (k + 1 < e && (isMark(s.tokens[k + 1], '=') ||
                                               isMark(s.tokens[k + 1], ':'))))
                w.curve = true;
            break;
        case Word::Same:
            if (k + 1 < e && isWord(s.tokens[k + 1], Word::Course)) w.sameCourse = true;
            break;
        default: break;
        }
    }
    return w;
}

// Puts a bearing in its cells; true when every figure is plain and reads back exactly.
bool setBearing(CourseRow& row, const Bearing& b) {
    row[ColNS].assign(1, b.ns);
    bool plain = true;
    if (b.angle) {
        plain &= SetShortNumber(row[ColDeg], b.angle->deg);
        if (b.angle->hasMin || b.angle->hasSec) plain &= SetShortNumber(row[ColMin], b.angle->min);
        if (b.angle->hasSec) plain &= SetShortNumber(row[ColSec], b.angle->sec);
        if (b.ew) row[ColEW].assign(1, b.ew);
        else row[ColEW].clear();
    }
    return plain;
}

// The bearing in a note, its figures taken from the cells setBearing wrote: the same text
// as TextWriter::bearing gives, without working the figures out again.
void putBearing(TextWriter& w, const Bearing& b, const CourseRow& row) {
    if (!b.angle) return w.bearing(b);
    w.put(b.ns);
    w.put(' ');
    w.put(row[ColDeg]);
    w.put("\xC2\xB0");
    if (b.angle->hasMin || b.angle->hasSec) {
        w.put(row[ColMin]);
        w.put('\'');
    }
    if (b.angle->hasSec) {
        w.put(row[ColSec]);
        w.put('"');
    }
    w.put(' ');
    if (b.ew) w.put(b.ew);
}

// True when a line's row, written by setBearing and a plain distance cell and nothing else,
// plainly meets every rule of CourseRowProblem: a direction letter, with an angle a north or
// south one and E or W after it, and the angle's figures within a quadrant. Rows it is not
// sure of are checked in full.
bool soundLineRow(const CourseRow& row, const Bearing& b) {
    if (!row[ColLR].empty() || !row[ColPOB].empty() || !row[ColChord].empty() ||
        !row[ColRadius].empty())
        return false;
    if (!b.angle) return (b.ns == 'N' || b.ns == 'S' || b.ns == 'E' || b.ns == 'W') && b.ew == 0;
    if (!(b.ns == 'N' || b.ns == 'S') || !(b.ew == 'E' || b.ew == 'W')) return false;
    // The values the check reads from the cells: those put in, an empty cell 0.
    const double deg = b.angle->deg;
    const double min = b.angle->hasMin || b.angle->hasSec ? b.angle->min : 0;
    const double sec = b.angle->hasSec ? b.angle->sec : 0;
    if (deg > 90 || min > 59.999 || sec > 59.999) return false;
    return !(deg + min / 60 + sec / 3600 > 90);
}

std::string lengthCell(const Length& l) { return CellNumber(l.inLotUnit, !l.sameAsLot); }
bool setLengthCell(std::string& cell, const Length& l) {
    return SetCellNumber(cell, l.inLotUnit, !l.sameAsLot);
}

void appendLengthText(std::string& s, const Length& l, const DescriptionOptions& o) {
    AppendCellNumber(s, l.inLotUnit, !l.sameAsLot);
    s += ' ';
    s += LotUnitName(o);
}

std::string lengthText(const Length& l, const DescriptionOptions& o) {
    std::string s;
    appendLengthText(s, l, o);
    return s;
}

// Adds a part to a note being written, after "; " when the note has a part already.
void addNote(TextWriter& w, std::string_view part) {
    if (part.empty()) return;
    if (!w.empty()) w.put("; ");
    w.put(part);
}

// Adds to a note that the bearing was assumed from a direction word, when it was.
void addAssumption(TextWriter& w, const Bearing& b) {
    if (!b.assumed) return;
    if (!w.empty()) w.put("; ");
    w.put("\xE2\x80\x9C");
    w.put(b.word);
    w.put("\xE2\x80\x9D taken as ");
    w.bearing(b);
    w.put(" (an assumption: no angle given)");
}

// The finished row must be one the entry editor would commit.
void clearRow(CourseRow& row) {
    for (std::string& cell : row) cell.clear();
}

void finish(CallReading& r) {
    if (r.outcome == CallReading::Outcome::Unread) {
        clearRow(r.row);
        return;
    }
    std::string problem = CourseRowProblem(r.row);
    if (!problem.empty()) {
        r.outcome = CallReading::Outcome::Unread;
        r.note = std::move(problem);
        clearRow(r.row);
    }
}

CallReading unread(CourseRow& row, std::string& note, std::string why) {
    clearRow(row);
    note = std::move(why);
    return {CallReading::Outcome::Unread, false, false, row, note};
}

// East-north vector of a direction word or bearing.
struct Vec {
    double e = 0, n = 0;
};

Vec vectorOf(const Bearing& b) {
    double a = b.angle ? b.angle->degrees() * kPi / 180 : 0;
    if (!b.angle) {
        if (b.ns == 'N') return {0, 1};
        if (b.ns == 'S') return {0, -1};
        if (b.ns == 'E') return {1, 0};
        return {-1, 0};
    }
    const double e = std::sin(a), n = std::cos(a);
    return {b.ew == 'E' ? e : -e, b.ns == 'N' ? n : -n};
}

std::optional<Vec> wordVector(const ScannedText& s, const Token& t) {
    if (t.kind != TokenKind::Word || !IsDirection(t.word)) return std::nullopt;
    std::string w(s.textOf(t));
    for (char& c : w) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    Vec v;
    if (w.rfind("n", 0) == 0) v.n = 1;
    if (w.rfind("s", 0) == 0) v.n = -1;
    if (w.find("east") != std::string::npos || w == "e") v.e = 1;
    if (w.find("west") != std::string::npos || w == "w") v.e = -1;
    return v;
}

struct CurveParts {
    char side = 0;  // 'R' or 'L'
    bool sideConflict = false;
    std::optional<Vec> concave;
    std::string concaveWord;
    bool nonTangent = false;
    std::optional<Length> radius, arc, chord;
    std::optional<Angle> delta;
    std::optional<Bearing> chordBearing;
};

enum class Label { None, Radius, Arc, Chord, Delta };

CurveParts collectCurve(const ScannedText& s, size_t b, size_t e, const DescriptionOptions& o) {
    CurveParts p;
    Cursor c{&s, b, e};
    Label label = Label::None;
    while (!c.done()) {
        const Token& t = *c.peek();
        const bool figure = t.kind == TokenKind::Number ||
                            (t.kind == TokenKind::Word && IsNumberWord(t.word));
        if (t.kind == TokenKind::Word && !figure) {
            switch (t.word) {
            case Word::Right:
            case Word::Left: {
                const bool way = c.isMark('-', 1) || c.isWord(Word::Of, 1);
                if (!way) {
                    const char side = t.word == Word::Right ? 'R' : 'L';
                    if (p.side && p.side != side) p.sideConflict = true;
                    if (!p.side) p.side = side;
                }
                ++c.i;
                continue;
            }
            case Word::Concave:
            case Word::Convex: {
                ++c.i;
                while (c.isWord(Word::To) || c.isWord(Word::The) || c.isMark(',')) ++c.i;
                if (const Token* d = c.peek()) {
                    if (auto v = wordVector(s, *d)) {
                        if (t.word == Word::Convex) v = Vec{-v->e, -v->n};
                        p.concave = v;
                        p.concaveWord = std::string(s.textOf(*d));
                        ++c.i;
                    }
                }
                continue;
            }
            case Word::NonTangent: p.nonTangent = true; ++c.i; continue;
            case Word::Non:
                if (c.isWord(Word::Tangent, 1) || (c.isMark('-', 1) && c.isWord(Word::Tangent, 2)))
                    p.nonTangent = true;
                ++c.i;
                continue;
            case Word::Radius:
                if (t.value == 0 || c.isMark('=', 1) || c.isMark(':', 1)) label = Label::Radius;
                ++c.i;
                continue;
            case Word::Chord: label = Label::Chord; ++c.i; continue;
            case Word::Delta:
            case Word::Central:
            case Word::Angle: label = Label::Delta; ++c.i; continue;
            case Word::Arc:
            case Word::Length:
            case Word::Distance:
                if (t.value == 1 && !c.isMark('=', 1) && !c.isMark(':', 1)) {
                    ++c.i;
                    continue;
                }
                if (label != Label::Chord) label = Label::Arc;
                ++c.i;
                continue;
            default: break;
            }
            if (IsDirection(t.word) || t.word == Word::Due) {
                Cursor probe = c;
                auto br = ReadBearing(probe);
                // A direction word alone ("northwesterly along a curve") is no chord bearing.
                if (br && (br->angle || label == Label::Chord)) {
                    if (!p.chordBearing) p.chordBearing = br;
                    c = probe;
                    if (label == Label::Chord) {
                        Cursor k = c;
                        while (k.isMark(',') || k.isWord(Word::A) || k.isWord(Word::Distance) ||
                               k.isWord(Word::Of) || k.isWord(Word::Length))
                            ++k.i;
                        if (auto len = ReadLength(k, o, true)) {
                            if (!p.chord) p.chord = len;
                            c = k;
                        }
                        label = Label::None;
                    }
                    continue;
                }
            }
            ++c.i;
            continue;
        }
        if (figure) {
            Cursor probe = c;
            if (label == Label::Delta) {
                if (auto a = ReadAngle(probe, false)) {
                    if (!p.delta) p.delta = a;
                    c = probe;
                    label = Label::None;
                    continue;
                }
            } else {
                const bool labelled = label != Label::None;
                if (auto len = ReadLength(probe, o, labelled)) {
                    auto& slot = label == Label::Radius ? p.radius
                                 : label == Label::Chord ? p.chord
                                                         : p.arc;
                    if (!slot) slot = len;
                    c = probe;
                    label = Label::None;
                    continue;
                }
                probe = c;
                if (!labelled) {
                    if (auto a = ReadAngle(probe, false)) {  // "a curve of 45°30'"
                        if (!p.delta) p.delta = a;
                        c = probe;
                        continue;
                    }
                }
            }
            // Past the figure, so that a long run of figure words is read once.
            Cursor figureEnd = c;
            if (ReadFigure(figureEnd) && figureEnd.i > c.i) {
                c = figureEnd;
                continue;
            }
        }
        ++c.i;
    }
    return p;
}

CallReading readCurve(const ScannedText& s, size_t b, size_t e, const DescriptionOptions& o,
                      const CallWords& w, CourseRow& row, std::string& note) {
    CurveParts p = collectCurve(s, b, e, o);
    std::string notes;
    if (!p.side && p.concave && p.chordBearing && !p.chordBearing->hasProblem()) {
        const Vec d = vectorOf(*p.chordBearing);
        const double dot = p.concave->e * d.n - p.concave->n * d.e;  // against the right normal
        if (std::fabs(dot) > 1e-6) {
            p.side = dot > 0 ? 'R' : 'L';
            addNote(notes, std::string("side ") + (p.side == 'R' ? "right" : "left") +
                                        " from concave " + p.concaveWord);
        }
    }
    if (!p.side) return unread(row, note, "the curve's side (right or left) is not given");
    if (p.sideConflict) return unread(row, note, "the curve is said to turn both right and left");
    if (p.chordBearing && p.chordBearing->hasProblem())
        return unread(row, note, "chord bearing: " + p.chordBearing->problemText());
    if (!p.radius) return unread(row, note, "the curve's radius is not given");
    const double R = p.radius->inLotUnit;
    if (!(R > 0) || R > 1e9) return unread(row, note, "the radius is not a usable length");
    CallReading r{CallReading::Outcome::Unread, false, false, row, note};
    r.curve = true;
    r.reachesBeginning = w.beginning;
    if (!p.arc && !p.chord && !p.delta) {
        if (w.beginning) {
            r.outcome = CallReading::Outcome::Closing;
            r.row[ColRadius] = lengthCell(*p.radius);
            r.row[ColLR] = std::string(1, p.side);
            r.row[ColPOB] = "C";
            r.note = joinNote(std::string("closing curve to the ") +
                                  (p.side == 'R' ? "right" : "left") + ", radius " +
                                  lengthText(*p.radius, o) + ", back to the point of beginning",
                              p.radius->note);
            finish(r);
            return r;
        }
        return unread(row, note, "the curve has no arc length, chord or central angle");
    }
    if (p.nonTangent && !p.chordBearing)
        return unread(row, note, "a non-tangent curve needs its chord bearing");
    double arc = 0;
    std::string arcCell;
    const double deltaRad = p.delta ? p.delta->degrees() * kPi / 180 : 0;
    if (p.arc) {
        arc = p.arc->inLotUnit;
        arcCell = lengthCell(*p.arc);
        if (p.delta) {
            const double rd = R * deltaRad;
            const double tol = p.arc->resolution + p.radius->resolution * deltaRad +
                               R * p.delta->resolution * kPi / 180 + 1e-9;
            if (std::fabs(arc - rd) > tol)
                addNote(notes, "the stated arc " + arcCell + " differs from R\xC2\xB7\xCE\x94 = " +
                                            FormatNumber(rd, "##0.00") + " by " +
                                            FormatNumber(std::fabs(arc - rd), "##0.00"));
        }
    } else if (p.delta) {
        arc = R * deltaRad;
        arcCell = CellNumber(arc, true);
        addNote(notes, "arc R\xC2\xB7\xCE\x94 = " + FormatNumber(arc, "##0.00"));
    } else {
        const double cl = p.chord->inLotUnit;
        if (cl > 2 * R) return unread(row, note, "the chord is longer than the curve's diameter");
        arc = 2 * R * std::asin(cl / (2 * R));
        arcCell = CellNumber(arc, true);
        addNote(notes, "arc from the chord = " + FormatNumber(arc, "##0.00"));
    }
    if (p.chord && arc > 0) {
        const double k = 2 * R * std::fabs(std::sin(arc / (2 * R)));
        const double cl = p.chord->inLotUnit;
        if (std::fabs(cl - k) > k / 1000 + p.chord->resolution)
            addNote(notes, "the stated chord " + lengthCell(*p.chord) +
                                        " differs from the arc's chord " + FormatNumber(k, "##0.00"));
    }
    r.outcome = CallReading::Outcome::Course;
    if (p.chordBearing) setBearing(r.row, *p.chordBearing);
    r.row[ColDistance] = arcCell;
    if (p.chord) setLengthCell(r.row[ColChord], *p.chord);
    setLengthCell(r.row[ColRadius], *p.radius);
    r.row[ColLR] = std::string(1, p.side);
    {
        const std::string_view unit = LotUnitName(o);
        TextWriter t(r.note);
        t.put("curve to the ");
        if (p.side == 'R') t.put("right");
        else t.put("left");
        t.put(", radius ");
        t.put(r.row[ColRadius]);
        t.put(' ');
        t.put(unit);
        t.put(", arc ");
        t.put(arcCell);
        t.put(' ');
        t.put(unit);
        if (p.chord) {
            t.put(", chord ");
            t.put(r.row[ColChord]);
            t.put(' ');
            t.put(unit);
        }
        if (p.chordBearing) {
            t.put(", chord bearing ");
            t.bearing(*p.chordBearing);
        } else {
            t.put(", tangent to the course before");
        }
        for (const auto* l : {&p.radius, &p.arc, &p.chord})
            if (*l) addNote(t, (*l)->note);
        if (p.chordBearing) addAssumption(t, *p.chordBearing);
        if (w.beginning) addNote(t, "ends at the point of beginning");
        addNote(t, notes);
    }
    finish(r);
    return r;
}

// Words that may stand between a bearing and its distance.
bool filler(const Token& t) {
    if (t.kind == TokenKind::Mark) return t.mark == ',' || t.mark == '.' || t.mark == ':';
    return t.word == Word::A || t.word == Word::Distance || t.word == Word::Of ||
           t.word == Word::And || t.word == Word::Length;
}

} // namespace

bool BearingStartsAt(const ScannedText& text, size_t k, size_t end) {
    Cursor c{&text, k, end};
    auto b = ReadBearing(c);
    if (!b) return false;
    if (b->angle) return true;
    // A direction word alone starts a call only when a distance follows ("North 100 feet"),
    // not in a sentence such as "North Carolina, County of Wake".
    while (!c.done() && filler(*c.peek())) ++c.i;
    const DescriptionOptions any;
    return ReadLength(c, any, true).has_value();
}

CallReading ReadCall(const ScannedText& s, size_t b, size_t e, const DescriptionOptions& o,
                     CourseRow& row, std::string& note) {
    const CallWords w = lookAtWords(s, b, e);
    if (w.curve) return readCurve(s, b, e, o, w, row, note);

    std::optional<Bearing> bearing;
    size_t bearingEnd = b, bearingStart = e;
    for (size_t k = b; k < e && !bearing; ++k) {
        const Token& t = s.tokens[k];
        if (t.kind != TokenKind::Word || !(IsDirection(t.word) || t.word == Word::Due)) continue;
        Cursor probe{&s, k, e};
        if (auto br = ReadBearing(probe)) {
            bearing = std::move(br);
            bearingStart = k;
            bearingEnd = probe.i;
        }
    }
    // The distance: right after the bearing (a bare figure allowed), else the first figure
    // with a unit anywhere in the call.
    // One length for every try, so that none is cleared or copied whole.
    Length len;
    bool length = false;
    if (bearing) {
        Cursor k{&s, bearingEnd, e};
        while (!k.done() && filler(*k.peek())) ++k.i;
        length = ReadLengthInto(k, o, true, len);
    }
    for (size_t k = b; k < e && !length; ++k) {
        const Token& t = s.tokens[k];
        if (t.kind != TokenKind::Number && !(t.kind == TokenKind::Word && IsNumberWord(t.word)))
            continue;
        if (k >= bearingStart && k < bearingEnd) continue;
        const bool afterDistance = k > b && isWord(s.tokens[k - 1], Word::Of) && k > b + 1 &&
                                   isWord(s.tokens[k - 2], Word::Distance);
        Cursor probe{&s, k, e};
        length = ReadLengthInto(probe, o, afterDistance, len);
        if (length) break;
        // Past the figure, so that a long run of figure words is read once.
        Cursor figure{&s, k, e};
        if (ReadFigure(figure) && figure.i > k + 1) k = figure.i - 1;
    }

    const bool noAngle = !bearing || !bearing->angle;
    if (w.meander && noAngle)
        return unread(row, note, "follows the " + w.meanderWord +
                      ": a meander has no single bearing and distance");
    if (bearing && bearing->hasProblem()) return unread(row, note, bearing->problemText());
    CallReading r{CallReading::Outcome::Unread, false, false, row, note};
    r.reachesBeginning = w.beginning;
    if (!length && w.beginning) {
        r.outcome = CallReading::Outcome::Closing;
        r.row[ColPOB] = "C";
        r.note = "back to the point of beginning: closed by the closing course";
        if (bearing)
            r.note += " (the bearing " + BearingText(*bearing) + " is given without a distance)";
        finish(r);
        return r;
    }
    if (!bearing && length && w.sameCourse) {
        r.outcome = CallReading::Outcome::Course;
        r.row[ColDistance] = lengthCell(len);
        r.note = joinNote("on the same course, " + lengthText(len, o), len.note);
        finish(r);
        return r;
    }
    if (!bearing)
        return unread(row, note, length ? "no bearing is given (only the distance " + len.said() + ")"
                             : "no bearing and distance are given");
    if (!length) return unread(row, note, "no distance is given for " + BearingText(*bearing));
    if (!(len.inLotUnit > 0)) return unread(row, note, "the distance is zero");
    if (len.inLotUnit > 1e9) return unread(row, note, "the distance is too long to be a course");
    r.outcome = CallReading::Outcome::Course;
    bool plain = setBearing(r.row, *bearing);
    plain &= setLengthCell(r.row[ColDistance], len);
    {
        const std::string_view unit = LotUnitName(o);
        TextWriter t(r.note);
        putBearing(t, *bearing, r.row);
        t.put(", ");
        t.put(r.row[ColDistance]);
        t.put(' ');
        t.put(unit);
        addNote(t, len.note);
        if (!len.unitStated) {
            t.put("; no unit given: read as ");
            t.put(unit);
        }
        addAssumption(t, *bearing);
        if (w.beginning) addNote(t, "ends at the point of beginning");
    }
    if (!(plain && soundLineRow(r.row, *bearing))) finish(r);
    return r;
}

} // namespace terrion::describe
