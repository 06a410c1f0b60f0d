#pragma once
// The exports that need GDAL and PROJ live in a module of their own, loaded on first use:
// loading those libraries takes most of the start of the program, and printing, plotting and
// the survey verbs never need them. The program's calls of WriteExport, ProjectedSystems and
// CheckPlacement go through the module's table of functions.

#include "export/export_file.h"

#include <string>
#include <vector>

namespace terrion {

struct GeoFunctions {
    int abi;  // kGeoAbi of the build that made the module
    ExportResult (*writeExport)(const ExportDrawing&, const std::string&, const PlacementRequest&);
    std::vector<ProjectedSystem> (*projectedSystems)();
    bool (*checkPlacement)(const PlacementRequest&, std::string&);
};

inline constexpr int kGeoAbi = 1;
inline constexpr const char* kGeoEntry = "terrion_geo_functions";

} // namespace terrion
