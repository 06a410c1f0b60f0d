#pragma once
// MinDraw, the one entry point that draws a lot map, and the drawing pass DrawMap.

#include "engine/curves.h"
#include "engine/engine_state.h"
#include "model/course_grid.h"

#include <string>

namespace terrion {

inline constexpr double kMapWidthTwips = 4095;
inline constexpr double kMapHeightTwips = 4095;

// Builds CourseTable from the grid, fits it to the map surface, draws it (and on the printer
// page while PrintTarget is 1), marks the traverse end and makes the area texts. An engine
// failure is shown once through the sink and sets DrawFailed.
void MinDraw(EngineState& s, const CourseGrid& grid, DrawTargets t, EngineSink& sink);

// True when CourseTable was built from the grid as it is now, so the next draw reuses it and
// shows again the messages its build showed (BuildMessages).
bool TableIsCurrent(const EngineState& s, const CourseGrid& grid);

// The drawing pass over CourseTable; "" or the failure text.
std::string DrawMap(EngineState& s, DrawTargets& t, EngineSink& sink);

// Redraws the last computed table on the magnify picture with the screen-only passes, using
// its own pass state so the main map's results stay as they were.
void ZoomRedraw(const std::vector<CourseTableRow>& table, EngineState& zoomState,
                DrawSurface& surface, EngineSink& sink);

} // namespace terrion
