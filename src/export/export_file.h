#pragma once
// Writing an export file: the format from the file's extension, the lots placed as asked.

#include "export/export_lot.h"
#include "export/placement.h"

#include <optional>
#include <string>

namespace terrion {

enum class ExportFormat { Dxf, GeoPackage, Shapefile, GeoJson, Kml };

// The format a file name's extension asks for (.dxf .gpkg .shp .geojson .json .kml).
std::optional<ExportFormat> ExportFormatOf(const std::string& path);
const char* ExportFormatName(ExportFormat format);  // "DXF", "GeoPackage" ...
// GeoJSON and KML hold longitude and latitude only.
bool NeedsEarthPlacement(ExportFormat format);

struct ExportResult {
    bool ok = true;
    std::string message;  // what failed, naming the file and the reason
    explicit operator bool() const { return ok; }
};

// Writes `drawing` (local coordinates, lot units) to `path`, placed by `request`. The file is
// complete when this returns ok; on failure the file that was there is left as it was.
ExportResult WriteExport(const ExportDrawing& drawing, const std::string& path,
                         const PlacementRequest& request);

} // namespace terrion
