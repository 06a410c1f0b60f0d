#pragma once
// The layout pass: extents of the figure in table units, the fit or print scale, centring,
// and the misclosure share.

#include "engine/engine_state.h"

#include <string_view>

namespace terrion {

// Size factor of a map size name ("MINIMUM" 0.36, "SMALL" 0.48, "MAXIMUM" 0.96, else 0.72),
// from the scale box text with trailing blanks removed, in any case.
double SizeFactor(std::string_view scaleText);

// Fits the figure to the map surface (and, while printing, places it on the page at the print
// scale). Returns DrawScale; shows "Error in rescaling" on an arithmetic failure.
float Rescaling(EngineState& s, DrawTargets& t, EngineSink& sink);

// The magnify window's twin: no size factor, no print branch, no misclosure share; the
// surface's left and top are moved 360 twips further.
float ZoomRescaling(const std::vector<CourseTableRow>& table, EngineState& s, DrawSurface& surface,
                    EngineSink& sink);

} // namespace terrion
