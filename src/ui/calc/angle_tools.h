#pragma once
// Reciprocal Angle, Give me Arc, Give me Chord and Give me Angle: one prompt answer in, the
// result box's text (and for arc and chord the clipboard's) out.

#include "ui/calc/calc_outcome.h"

#include <string>
#include <string_view>

namespace terrion {

struct AngleTool {
    const char* menuName;  // mnuReciprocal ...
    const char* caption;
    const char* title;     // of the prompt
    const char* prompt;    // lines joined with CR LF
};

extern const AngleTool kReciprocalTool, kArcTool, kChordTool, kAngleTool;

CalcOutcome ReciprocalAngle(std::string_view answer);
CalcOutcome GiveMeArc(std::string_view answer);
CalcOutcome GiveMeChord(std::string_view answer);
// The first number is the radius and the second the arc length; the result is half the
// central angle that the arc subtends.
CalcOutcome GiveMeAngle(std::string_view answer);

} // namespace terrion
