#pragma once
// Circular curve arithmetic and the two curve routines of the drawing pass.

#include "engine/engine_state.h"

#include <optional>
#include <string>

namespace terrion {

// Chord of an arc of length `arc` on radius R; no value (after the message
// "Error in chord calc") on an arithmetic failure.
std::optional<double> ChordFromArc(double R, double arc, EngineSink& sink);

// Arc length of a chord c on radius R; no value (after the message "Error in calc of gap")
// when the chord is longer than the diameter or the arithmetic fails.
std::optional<double> ArcFromChord(double R, double c, EngineSink& sink);

// How much of the full routine runs: the main map, or the magnify window's screen-only twin
// (no printer output, no segment area, no arc length).
enum class PassMode { Main, Magnify };

// Draw a curve from (PenX, PenY) along chord direction a (radians), radius R and chord c
// (twips); the centre lies left of the chord for CurveLeft, right for CurveRight. Returns ""
// or "Error in curve.". `row` is the grid row, for the printed label.
std::string CurveLeft(EngineState& s, DrawTargets& t, double a, double R, double c, int row,
                      PassMode mode = PassMode::Main);
std::string CurveRight(EngineState& s, DrawTargets& t, double a, double R, double c, int row,
                       PassMode mode = PassMode::Main);

// Number of digits of a grid row index (1 for rows 1..9).
int RowDigits(int row);

// The printed label: places the printer's text position left of the leg start P0 and, when
// PrintLabels is 1, prints a blank and CurLabel, for legs longer than 240 twips on an axis.
void PrintedLabel(EngineState& s, DrawTargets& t, double p0x, double p0y, double dx, double dy,
                  int row);

} // namespace terrion
