#pragma once
// The table build: grid rows to CourseTable (directions, completed chords and arcs, flags,
// point numbers).

#include "engine/engine_state.h"
#include "model/course_grid.h"

#include <string_view>

namespace terrion {

// Rebuilds state.CourseTable from the course rows of the grid (rows 1 .. rowCount-2), reading
// cells directly. LastDir is the running direction; MinDraw resets it first. False when a
// direction overflows single precision.
bool BuildCourseTable(EngineState& state, const CourseGrid& grid, EngineSink& sink);

// Screen angle (degrees) of a bearing angle A under quadrant code Q ("NE", "SW", "N", ...).
double QuadrantToScreen(std::string_view q, double a);

} // namespace terrion
