#pragma once
// Reading one call (the words from one "thence" to the next) into a course row.

#include "describe/quantities.h"

namespace terrion::describe {

struct CallReading {
    enum class Outcome { Course, Closing, Unread };
    Outcome outcome = Outcome::Unread;
    bool curve = false;
    bool reachesBeginning = false;  // "... to the point of beginning"
    CourseRow& row;                 // the call's row: all cells empty when unread
    std::string& note;              // the reading, or why there is none
};

// Reads tokens [begin, end) of one call, its leading "thence" or number already passed,
// into `row` and `note`, which are empty on entry: the call's own, so nothing is copied.
CallReading ReadCall(const ScannedText& text, size_t begin, size_t end,
                     const DescriptionOptions& o, CourseRow& row, std::string& note);

// True when a bearing starts at token k: a sentence that starts so is a call.
bool BearingStartsAt(const ScannedText& text, size_t k, size_t end);

} // namespace terrion::describe
