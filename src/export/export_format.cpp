#include "export/export_file.h"

#include <algorithm>
#include <cctype>

namespace terrion {

namespace {

std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

std::optional<ExportFormat> ExportFormatOf(const std::string& path) {
    const std::string ext = extensionOf(path);
    if (ext == "dxf") return ExportFormat::Dxf;
    if (ext == "gpkg") return ExportFormat::GeoPackage;
    if (ext == "shp") return ExportFormat::Shapefile;
    if (ext == "geojson" || ext == "json") return ExportFormat::GeoJson;
    if (ext == "kml") return ExportFormat::Kml;
    return std::nullopt;
}

const char* ExportFormatName(ExportFormat f) {
    switch (f) {
    case ExportFormat::Dxf: return "DXF";
    case ExportFormat::GeoPackage: return "GeoPackage";
    case ExportFormat::Shapefile: return "Shapefile";
    case ExportFormat::GeoJson: return "GeoJSON";
    case ExportFormat::Kml: return "KML";
    }
    return "";
}

bool NeedsEarthPlacement(ExportFormat f) {
    return f == ExportFormat::GeoJson || f == ExportFormat::Kml;
}

} // namespace terrion
