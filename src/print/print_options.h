#pragma once
// What a printout is asked to show: the five print options, the unit option, the copies.

#include <string>

namespace terrion {

// The five print options; each is on when it is 1, off for any other value.
struct PrintOptions {
    int PrintLabels = 1;       // point numbers beside the points of the printed map
    int PrintRefList = 1;      // unit word under the scale line, and the reference list
    int PrintDescription = 1;  // property description above the map
    int PrintFrame = 0;        // frame square around the map area
    int BalanceGap = 0;        // closure gap spread over the legs of the printed map
};

// The unit option buttons of the main window.
enum class UnitOption { Feet, Meters, Other };

// Everything of the main window a map page shows besides the engine state and the grid.
struct MapPrintJob {
    std::string heading;  // the property description box, line breaks CR LF
    UnitOption unit = UnitOption::Feet;
    PrintOptions options;
    int copies = 1;  // one document each
};

// How a printout ended: ok, or the reason it stopped (already shown as a warning).
struct PrintOutcome {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

} // namespace terrion
