#include "export/export_file.h"

#include "export/dxf_writer.h"
#include "export/gdal_writer.h"
#include "io/file_access.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <cctype>
#include <cmath>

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

// The drawing moved into the placed system: a turn, a scale and a shift, so arcs stay arcs.
ExportDrawing placeDrawing(const ExportDrawing& d, const Placement& p) {
    ExportDrawing out = d;
    for (ExportLot& lot : out.lots) {
        lot.pob = p.place(lot.pob);
        for (auto* legs : {&lot.ties, &lot.boundary})
            for (ExportLeg& leg : *legs) {
                leg.start = p.place(leg.start);
                leg.end = p.place(leg.end);
                leg.centre = p.place(leg.centre);
                leg.radius *= p.unitScale();
            }
        for (ExportPoint& pt : lot.points) pt.at = p.place(pt.at);
    }
    return out;
}

// $INSUNITS of the placed system's unit.
int insUnitsOf(const Placement& p, ExportUnit unit) {
    if (p.request().kind != PlacementRequest::Kind::Grid) return DxfInsUnits(unit, p.request().foot);
    const double m = p.system().GetLinearUnits();
    if (std::abs(m - 1.0) < 1e-12) return 6;
    if (std::abs(m - 0.3048) < 1e-12) return 2;
    if (std::abs(m - 1200.0 / 3937.0) < 1e-12) return 21;
    return 0;
}

bool finiteDrawing(const ExportDrawing& d) {
    auto ok = [](Xy p) { return std::isfinite(p.east) && std::isfinite(p.north); };
    for (const ExportLot& lot : d.lots) {
        if (!ok(lot.pob)) return false;
        for (const auto* legs : {&lot.ties, &lot.boundary})
            for (const ExportLeg& leg : *legs)
                if (!ok(leg.start) || !ok(leg.end) || !ok(leg.centre) || !std::isfinite(leg.radius))
                    return false;
        for (const ExportPoint& pt : lot.points)
            if (!ok(pt.at)) return false;
    }
    return true;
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

ExportResult WriteExport(const ExportDrawing& drawing, const std::string& path,
                         const PlacementRequest& request) {
    const auto format = ExportFormatOf(path);
    if (!format)
        return {false, "Cannot export to " + path +
                           ": the name must end in .dxf, .gpkg, .shp, .geojson or .kml"};
    if (drawing.lots.empty()) return {false, "There is no lot to export."};
    if (!finiteDrawing(drawing)) return {false, "The lot has a point that is not a finite number."};
    if (NeedsEarthPlacement(*format) && request.kind == PlacementRequest::Kind::Local)
        return {false, std::string("A ") + ExportFormatName(*format) +
                           " file holds longitude and latitude: place the lot on the earth by "
                           "its point of beginning's latitude and longitude, or by its easting "
                           "and northing in a projected coordinate system."};
    std::string error;
    const auto placement = Placement::make(request, drawing.unit, drawing.lots.front().pob, error);
    if (!placement) return {false, error};
    const ExportDrawing placed = placeDrawing(drawing, *placement);
    if (*format == ExportFormat::Dxf) {
        DxfOptions options;
        options.foot = request.foot;
        options.insUnits = insUnitsOf(*placement, drawing.unit);
        const FileResult r = WriteFileAtomic(path, FormatDxf(placed, options));
        return {r.ok, r.message};
    }
    return WriteGdalExport(placed, *format, path, *placement);
}

} // namespace terrion
