// terrion: the desktop program, or a command-line verb when the first argument names one.
// report, describe and plot to SVG run here in plain C++; plot and print otherwise in the
// drawing verbs' module, everything else in the whole program, each loaded from beside this
// one (or from the library folder of an installed program).

#include "app/text_verbs.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string programFolder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    const std::string p(buf, static_cast<size_t>(n));
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

} // namespace

int main(int argc, char** argv) {
    if (const auto run = terrion::ReadPlainInvocation(argc, argv)) terrion::RunPlainVerb(*run);
    const bool draws =
        argc >= 2 && (std::strcmp(argv[1], "plot") == 0 || std::strcmp(argv[1], "print") == 0);
    const std::string name = draws ? "terrion-draw.so" : "terrion-program.so";
    const char* entry = draws ? "terrion_draw_main" : "terrion_program_main";
    const std::string dir = programFolder();
    std::string error;
    for (const std::string& path : {dir + "/" + name, dir + "/" TERRION_MODULE_FOLDER "/" + name}) {
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            if (const char* e = ::dlerror(); error.empty() && e) error = e;
            continue;
        }
        using Main = int (*)(int, char**);
        if (auto run = reinterpret_cast<Main>(::dlsym(module, entry))) return run(argc, argv);
    }
    std::fprintf(stderr, "terrion: cannot load the program: %s\n", error.c_str());
    return 1;
}
