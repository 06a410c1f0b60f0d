#include "app/export_verb.h"

#include "app/cli_survey.h"
#include "app/text_verbs.h"
#include "engine/min_draw.h"
#include "export/export_file.h"
#include "lot/lot_session.h"
#include "ui/survey/lot_export.h"

#include <QFile>

#include <cmath>
#include <cstdio>

namespace terrion {

namespace {

int usage(const QString& message) {
    std::fprintf(stderr, "terrion: %s\n", message.toLocal8Bit().constData());
    return 2;
}

// The whole text as one finite number, read as every verb reads its numbers.
bool readNumber(const QString& text, double& out) {
    std::vector<double> v;
    if (!ReadOptionNumbers(text, 1, false, v)) return false;
    out = v[0];
    return true;
}

bool readPair(const QString& text, double& a, double& b) {
    std::vector<double> v;
    if (!ReadOptionNumbers(text, 2, false, v)) return false;
    a = v[0];
    b = v[1];
    return true;
}


// The placement the options ask for; "" or what is wrong.
QString readPlacement(const QCommandLineParser& p, const ExportVerbOptions& o,
                      const SurveyVerbOptions& shared, PlacementRequest& r) {
    if (p.isSet(o.pobLatLon) && (p.isSet(o.pob) || p.isSet(o.crs)))
        return QStringLiteral("--pob-latlon and --pob/--crs exclude each other");
    if (p.isSet(o.pobLatLon)) {
        r.kind = PlacementRequest::Kind::LatLon;
        if (!readPair(p.value(o.pobLatLon), r.latitude, r.longitude))
            return QStringLiteral("--pob-latlon takes LAT,LON in degrees");
    } else if (p.isSet(o.pob) || p.isSet(o.crs)) {
        if (!p.isSet(o.pob) || !p.isSet(o.crs)) return QStringLiteral("--pob and --crs go together");
        r.kind = PlacementRequest::Kind::Grid;
        if (!readPair(p.value(o.pob), r.easting, r.northing))
            return QStringLiteral("--pob takes EASTING,NORTHING");
        r.crs = p.value(o.crs).trimmed().toStdString();
    }
    if (p.isSet(o.groundToGrid) && !readNumber(p.value(o.groundToGrid), r.groundToGrid))
        return QStringLiteral("--ground-to-grid takes a number");
    if (p.isSet(o.rotate) && !readNumber(p.value(o.rotate), r.rotateDegrees))
        return QStringLiteral("--rotate takes degrees");
    if (p.isSet(o.foot)) {
        const QString f = p.value(o.foot).toLower();
        if (f == QLatin1String("us-survey")) r.foot = FootKind::UsSurvey;
        else if (f != QLatin1String("international"))
            return QStringLiteral("--foot takes international or us-survey");
    }
    if (p.isSet(shared.start)) {
        if (r.kind != PlacementRequest::Kind::Local)
            return QStringLiteral("--start is for local coordinates only");
        Xy s;
        if (!readPair(p.value(shared.start), s.north, s.east))
            return QStringLiteral("--start takes NORTH,EAST");
        r.start = s;
    }
    return {};
}

} // namespace

int RunExportVerb(const QCommandLineParser& p, const ExportVerbOptions& o,
                  const SurveyVerbOptions& shared, const QString& out, LotSession& lot,
                  const std::string& path) {
    if (out.isEmpty()) return usage(QStringLiteral("export needs -o OUT"));
    const std::string outPath = QFile::encodeName(out).toStdString();
    const auto format = ExportFormatOf(outPath);
    if (!format)
        return usage(QStringLiteral("the output must end in .dxf, .gpkg, .shp, .geojson or .kml"));
    PlacementRequest request;
    if (const QString e = readPlacement(p, o, shared, request); !e.isEmpty()) return usage(e);
    survey::Method method = survey::Method::None;
    if (p.isSet(shared.method)) {
        const auto m = survey::MethodFromName(p.value(shared.method).toLower().toStdString());
        if (!m)
            return usage(QStringLiteral("--method takes none, compass, transit, crandall or "
                                        "least-squares"));
        method = *m;
    }
    if (NeedsEarthPlacement(*format) && request.kind == PlacementRequest::Kind::Local)
        return usage(QString::fromLatin1(ExportFormatName(*format)) +
                     QStringLiteral(" holds longitude and latitude: give --pob-latlon, or --pob "
                                    "and --crs"));
    if (std::string error; !Placement::make(request, ExportUnit::Meters, {}, error))
        return usage(QString::fromStdString(error));

    StderrSink sink;
    NullSurface map(kMapWidthTwips, kMapHeightTwips);
    if (!OpenVerbLot(lot, map, sink, path)) return 1;
    ExportDrawing drawing;
    std::string error;
    if (!LotExportDrawing(lot.state, lot.grid, lot.unit, lot.heading, method, sink, drawing,
                          error)) {
        std::fprintf(stderr, "terrion: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (const ExportResult r = WriteExport(drawing, outPath, request); !r) {
        std::fprintf(stderr, "terrion: %s\n", r.message.c_str());
        return 1;
    }
    return 0;
}

} // namespace terrion
