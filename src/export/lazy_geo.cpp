// The program's side of the GIS module: found beside the code that calls it (the program's
// module, installed or built), else where the build put it.
#include "export/geo_module.h"

#include <dlfcn.h>

namespace terrion {

namespace {

struct Loaded {
    const GeoFunctions* functions = nullptr;
    std::string error;
};

std::string folderOfThisCode() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<const void*>(&folderOfThisCode), &info) || !info.dli_fname)
        return {};
    const std::string file = info.dli_fname;
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

Loaded load() {
    Loaded out;
    const std::string beside = folderOfThisCode() + "/" TERRION_GEO_MODULE;
    for (const std::string& path : {beside, std::string(TERRION_GEO_BUILT_MODULE)}) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            if (out.error.empty()) out.error = ::dlerror();
            continue;
        }
        using Entry = const GeoFunctions* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, kGeoEntry));
        const GeoFunctions* f = entry ? entry() : nullptr;
        if (f && f->abi == kGeoAbi) {
            out.functions = f;
            return out;
        }
        out.error = path + " is of another build";
    }
    return out;
}

const Loaded& geo() {
    static const Loaded loaded = load();
    return loaded;
}

std::string unavailable() {
    return "the GIS formats are not available (" + geo().error + ")";
}

} // namespace

ExportResult WriteExport(const ExportDrawing& drawing, const std::string& path,
                         const PlacementRequest& request) {
    if (const GeoFunctions* f = geo().functions) return f->writeExport(drawing, path, request);
    return {false, "Cannot export to " + path + ": " + unavailable()};
}

std::vector<ProjectedSystem> ProjectedSystems() {
    if (const GeoFunctions* f = geo().functions) return f->projectedSystems();
    return {};
}

bool CheckPlacement(const PlacementRequest& request, std::string& error) {
    if (const GeoFunctions* f = geo().functions) return f->checkPlacement(request, error);
    error = "The lot cannot be placed: " + unavailable() + ".";
    return false;
}

} // namespace terrion
