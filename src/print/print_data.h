#pragma once
// Print Data: the property description and the course table as text in fixed character
// columns.

#include "engine/engine_state.h"
#include "model/course_grid.h"
#include "print/page.h"
#include "print/print_options.h"

#include <array>

namespace terrion {

// Character column (1 at the left margin) where each of the ten cells starts.
inline constexpr std::array<int, 10> kDataColumns = {1, 5, 10, 15, 20, 23, 35, 47, 59, 64};
inline constexpr double kDataMargin = 1080;
inline constexpr double kDataRuleMargin = 2160;  // wrap limit and rules: width less this

// Prints `copies` documents of the table (row 0 and the course rows) in Courier 12 on
// `page`; a table longer than a page goes on over further pages. The page's font is put back
// afterwards, also after a failure. A failure is shown through the sink's message, the
// document being printed is dropped, and the outcome names the reason.
PrintOutcome PrintData(const CourseGrid& grid, const std::string& heading, int copies, Page& page,
                       EngineSink& sink);

} // namespace terrion
