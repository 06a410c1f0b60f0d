#include "app/text_verbs.h"

#include "engine/descriptions.h"
#include "engine/min_draw.h"
#include "engine/reports.h"
#include "engine/svg_surface.h"
#include "io/file_access.h"
#include "io/settings.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace terrion {

void StderrSink::message(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool OpenVerbLot(LotSession& lot, DrawSurface& map, EngineSink& sink, const std::string& path) {
    const OpenOutcome out = lot.open(path, map, sink);
    if (!out.opened()) std::fprintf(stderr, "terrion: %s\n", out.message.c_str());
    return out.opened();
}

int RunReport(LotSession& lot, const std::string& path) {
    StderrSink sink;
    CountingSurface map(kMapWidthTwips, kMapHeightTwips);
    if (!OpenVerbLot(lot, map, sink, path)) return 1;
    const auto outcomes =
        ReportLines(lot.state, lot.grid, map, sink, lot.state.UnitFactor != 1.0f);
    std::string out;
    for (const auto& o : outcomes) out += o.text + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int RunDescribe(LotSession& lot, const std::string& path) {
    StderrSink sink;
    NullSurface map(kMapWidthTwips, kMapHeightTwips);
    if (!OpenVerbLot(lot, map, sink, path)) return 1;
    const std::string out = DescriptionLines(lot.state, lot.grid);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int RunSvgPlot(LotSession& lot, const std::string& path, const std::string& out) {
    StderrSink sink;
    SvgSurface map(kMapWidthTwips, kMapHeightTwips);
    if (!OpenVerbLot(lot, map, sink, path)) return 1;
    // Made whole in memory first; the file is written only when it succeeded.
    if (FileResult r = WriteFileAtomic(out, map.document()); !r) {
        std::fprintf(stderr, "terrion: %s\n", r.message.c_str());
        return 1;
    }
    return 0;
}

Settings LoadVerbSettings(const std::string& programDir) {
    std::string problem;
    const Profile profile = FindSettingsProfile(SettingsFileCandidates(programDir), problem);
    if (!problem.empty()) std::fprintf(stderr, "terrion: %s\n", problem.c_str());
    return ReadSettings(profile, IsUsMeasurementLocale(MeasurementLocaleName()));
}

namespace {

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07u;
        else return false;
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if (n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        if (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        i += n + 1;
    }
    return true;
}

// The folder of the running program, as the whole program finds it for the settings file.
std::string programDir() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<size_t>(n));
    const size_t slash = p.rfind('/');
    return slash == 0 ? "/" : slash == std::string::npos ? "." : p.substr(0, slash);
}

// A lot file or output name the whole program would read as this one: no option, and a name
// its argument decoding keeps byte for byte.
bool plainName(std::string_view name) {
    return !name.empty() && name.front() != '-' && validUtf8(name);
}

// True when the whole program would take `name` as an SVG output: its file name (after the
// last slash) starts with no dot and ends in ".svg" in any case.
bool svgName(std::string_view name) {
    const size_t slash = name.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || file.front() == '.') return false;
    const std::string_view ext = file.substr(dot + 1);
    return ext.size() == 3 && (ext[0] | 0x20) == 's' && (ext[1] | 0x20) == 'v' &&
           (ext[2] | 0x20) == 'g';
}

// The lot file and SVG output of `terrion plot` in one of its plain forms; false otherwise.
bool plainPlot(int argc, char** argv, std::string& file, std::string& out) {
    std::vector<std::string_view> rest(argv + 2, argv + argc);
    std::string_view o, f;
    if (rest.size() == 3) {
        const bool outFirst = rest[0] == "-o" || rest[0] == "--output";
        const bool outLast = rest[1] == "-o" || rest[1] == "--output";
        if (outFirst == outLast) return false;
        f = outFirst ? rest[2] : rest[0];
        o = outFirst ? rest[1] : rest[2];
    } else if (rest.size() == 2) {
        constexpr std::string_view kLong = "--output=";
        const int which = rest[0].starts_with(kLong) ? 0 : rest[1].starts_with(kLong) ? 1 : -1;
        if (which < 0) return false;
        o = rest[which].substr(kLong.size());
        f = rest[1 - which];
    } else {
        return false;
    }
    if (!plainName(f) || !plainName(o) || !svgName(o)) return false;
    file = f, out = o;
    return true;
}

} // namespace

std::optional<PlainInvocation> ReadPlainInvocation(int argc, char** argv) {
    if (argc < 3) return std::nullopt;
    PlainInvocation run;
    if (std::strcmp(argv[1], "plot") == 0) {
        run.verb = PlainInvocation::Verb::SvgPlot;
        if (!plainPlot(argc, argv, run.lot, run.out)) return std::nullopt;
        return run;
    }
    if (argc != 3 || !plainName(argv[2])) return std::nullopt;
    if (std::strcmp(argv[1], "report") == 0) run.verb = PlainInvocation::Verb::Report;
    else if (std::strcmp(argv[1], "describe") == 0) run.verb = PlainInvocation::Verb::Describe;
    else return std::nullopt;
    run.lot = argv[2];
    return run;
}

void RunPlainVerb(const PlainInvocation& run) {
    std::setlocale(LC_ALL, "");  // as the whole program's start does
    const Settings settings = LoadVerbSettings(programDir());
    using Verb = PlainInvocation::Verb;
    int code = 1;
    try {
        LotSession* lot = new LotSession(settings);  // given back with the process
        code = run.verb == Verb::SvgPlot ? RunSvgPlot(*lot, run.lot, run.out)
               : run.verb == Verb::Report ? RunReport(*lot, run.lot)
                                          : RunDescribe(*lot, run.lot);
    } catch (const std::bad_alloc&) {
        // Nothing was written: every output is made whole in memory first.
        const char* verb = run.verb == Verb::SvgPlot ? "plot"
                           : run.verb == Verb::Report ? "report"
                                                      : "describe";
        std::fprintf(stderr, "terrion: not enough memory to %s %s\n", verb, run.lot.c_str());
        code = 1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

} // namespace terrion
