#pragma once
// Closing a lot at its C row, the running area, and the area texts.

#include "engine/curves.h"
#include "engine/engine_state.h"

namespace terrion {

// Adds the shoelace term of the move by (dx, dy) that ended at (AreaX, AreaY).
// False when the sum leaves single precision.
bool AddAreaTerm(EngineState& s, double dx, double dy);

// The closing leg of a C row (straight, or curved with CloseRadius and CloseSide); `row` is
// the grid row of the C row. A failed curved close writes "CANNOT CLOSE." on the map.
// False on an arithmetic failure of the straight leg.
bool CloseLot(EngineState& s, DrawTargets& t, int row, PassMode mode = PassMode::Main);

// The curved closing leg; "" on success, else the failure text.
std::string ClosingCurve(EngineState& s, DrawTargets& t, int row, PassMode mode);

// AcresText and MetricText from AreaSum and DrawScale; false on an arithmetic failure.
bool MakeAreaTexts(EngineState& s);

} // namespace terrion
