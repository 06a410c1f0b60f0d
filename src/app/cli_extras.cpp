#include "app/cli_extras.h"

namespace terrion {

std::vector<VerbSpec> CliExtras::specs() const {
    std::vector<VerbSpec> v = SurveyVerbs(survey);
    for (VerbSpec& e : ExportVerbs(exportOptions, survey)) v.push_back(std::move(e));
    v.push_back(ParseVerb(parse));
    return v;
}

// The export verb's options and help, apart from the verb itself and the libraries it writes
// with.
std::vector<VerbSpec> ExportVerbs(const ExportVerbOptions& o, const SurveyVerbOptions& shared) {
    std::vector<const QCommandLineOption*> options = o.all();
    options.push_back(&shared.method);
    options.push_back(&shared.start);
    return {{QStringLiteral("export"),
             QStringLiteral(
                 "  export FILE.map -o OUT the lots as DXF, GeoPackage, Shapefile, GeoJSON or KML\n"
                 "                         (by OUT's extension), adjusted by --method, in local\n"
                 "                         coordinates (the point of beginning at 0,0 or at\n"
                 "                         --start NORTH,EAST) or placed by --pob-latlon LAT,LON\n"
                 "                         or --pob EASTING,NORTHING --crs EPSG:N"),
             options, true}};
}

} // namespace terrion
