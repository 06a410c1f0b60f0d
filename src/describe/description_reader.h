#pragma once
// Reads a written metes-and-bounds description (as pasted from a deed, a word processor or
// a scanned page) into course rows, keeping for every call the words it came from and how
// it was read, so that each reading can be checked against the deed.

#include "model/course_row.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terrion {

enum class CallKind { Line, Curve, Tie, Unread };

// "line", "curve", "tie" or "unread".
const char* CallKindName(CallKind kind);

struct DescribedCall {
    uint32_t start = 0;  // byte offsets of the call's words in the text
    uint32_t end = 0;
    CallKind kind = CallKind::Unread;
    CourseRow row;       // all cells empty for an unread call
    std::string note;    // how the call was read, or why it was not
};

struct StatedArea {
    double value = 0;
    std::string unit;    // "square feet", "acres", "square meters" or "hectares"
    uint32_t start = 0;  // the words stating it
    uint32_t end = 0;
};

enum class DescriptionUnit { Feet, Meters };

struct DescriptionOptions {
    DescriptionUnit unit = DescriptionUnit::Feet;  // lengths are converted to this unit
    double varaInches = 100.0 / 3.0;               // the vara used, in inches
};

struct Description {
    std::vector<DescribedCall> calls;
    std::optional<StatedArea> statedArea;
    std::string heading;  // the first sentence, blanks tidied, short enough for a lot file
};

// Reads a UTF-8 text; never fails, and a call it cannot turn into a course is an unread call
// with the reason, never a guessed course.
Description ReadDescription(std::string_view text, const DescriptionOptions& options = {});

// The rows of the calls that were read, in order.
std::vector<CourseRow> DescriptionRows(const Description& d);

// File bytes as text: UTF-8 when they are valid UTF-8 (a byte order mark dropped), otherwise
// Windows-1252 converted to UTF-8.
std::string DescriptionTextFromBytes(std::string_view bytes);

// What would stop a row from being committed as a course: "" for a valid row, else the
// reason (an angle out of range, a flag with a length, a curve too long for its radius ...).
std::string CourseRowProblem(const CourseRow& row);

namespace describe {

inline constexpr size_t kWholeText = SIZE_MAX;

// ReadDescription with the text's tokens cut `stretch` at a time and let go of once read;
// kWholeText cuts them all before reading and keeps them. Every stretch reads the same.
Description ReadDescriptionInStretches(std::string_view text, const DescriptionOptions& options,
                                       size_t stretch);

} // namespace describe

} // namespace terrion
