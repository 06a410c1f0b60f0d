#pragma once
// A lot as the program holds it without a window: the grid, the engine state and the map
// picture, started as the main window starts and loaded as Open File loads.

#include "engine/engine_state.h"
#include "io/map_file.h"
#include "io/settings.h"
#include "model/course_grid.h"

#include <string>

namespace terrion {

// Engine messages to standard error.
class StderrSink : public EngineSink {
public:
    void message(const std::string& text) override;
};

struct LotSession {
    CourseGrid grid;
    EngineState state;
    std::string heading;
    LotUnit unit = LotUnit::Feet;

    // Settings and the unit of a fresh start.
    explicit LotSession(const Settings& settings);

    // Applies a read file as Open File does: rows after the header row, one blank entry row,
    // and, when the file has a header section, its heading, unit and scale.
    void load(MapFileContent content);
};

void SelectUnit(LotSession& s, LotUnit unit);

} // namespace terrion
