#pragma once
// The course descriptions of the reference list and of Copy Data.

#include "engine/engine_state.h"
#include "model/course_grid.h"

#include <string>
#include <vector>

namespace terrion {

// The description of every grid row 1 .. rowCount-1 (the spare row gives ""), stored in
// the table's description column (s.Descriptions) where CourseTable has the row, and returned
// by row (index 0 unused). Flags come from the last draw's CourseTable; rows it lacks count as unflagged.
std::vector<std::string> BuildDescriptions(EngineState& s, const CourseGrid& grid);
// The same, stored only: no copy of a long table's descriptions is returned.
void WriteDescriptions(EngineState& s, const CourseGrid& grid);

// The descriptions BuildDescriptions gives, each followed by a line feed, in one text; the
// state is left as it was.
std::string DescriptionLines(const EngineState& s, const CourseGrid& grid);

// Copy Data's text: each description followed by CR LF.
std::string DescriptionsText(const std::vector<std::string>& descriptions);

} // namespace terrion
