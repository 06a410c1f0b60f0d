#pragma once
// The area, perimeter and gap reports on the drawn lot, as texts for the result box.

#include "engine/engine_state.h"
#include "model/course_grid.h"

#include <array>
#include <optional>
#include <string>

namespace terrion {

// What a report command leaves: a result for the result box, or a warning to show instead.
struct ReportOutcome {
    bool warning = false;
    std::string text;
};

// The closure check of the area commands, on the state of the previous draw: the warning
// when the end of that pass is more than one table unit from the point of beginning.
std::optional<ReportOutcome> AreaClosureCheck(const EngineState& s, bool hectares);

// "Perimeter = ..." from the last draw with PerimeterOn.
ReportOutcome PerimeterText(const EngineState& s);

// "Gap = ..." with bearing and percentage of the perimeter, from the last draw with
// PerimeterOn.
ReportOutcome GapText(const EngineState& s);

// The four commands: check, draw with the accumulation on, report. The caller keeps the
// grid's current row; these never move it.
ReportOutcome AcresCommand(EngineState& s, const CourseGrid& grid, DrawTargets t,
                           EngineSink& sink);
ReportOutcome HectaresCommand(EngineState& s, const CourseGrid& grid, DrawTargets t,
                              EngineSink& sink);
ReportOutcome PerimeterCommand(EngineState& s, const CourseGrid& grid, DrawTargets t,
                               EngineSink& sink);
ReportOutcome GapCommand(EngineState& s, const CourseGrid& grid, DrawTargets t, EngineSink& sink);

// The command line's report: the area command (hectares or acres), then perimeter and gap,
// with the results and, through `sink`, the messages that the three commands run one after
// another give. A later command whose pass would repeat the one before exactly takes that
// pass's results and shows its messages again instead of drawing; `sink` sees only the
// messages of the passes skipped, none of their other notices, and the area texts stay those
// of the area command's pass.
std::array<ReportOutcome, 3> ReportLines(EngineState& s, const CourseGrid& grid,
                                         CountingSurface& map, EngineSink& sink, bool hectares);

} // namespace terrion
