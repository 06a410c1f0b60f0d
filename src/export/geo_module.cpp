#include "export/geo_module.h"

namespace {
const terrion::GeoFunctions kFunctions{terrion::kGeoAbi, &terrion::WriteExport,
                                       &terrion::ProjectedSystems, &terrion::CheckPlacement};
} // namespace

extern "C" __attribute__((visibility("default"))) const terrion::GeoFunctions*
terrion_geo_functions() {
    return &kFunctions;
}
