#pragma once
// The verbs that need no fonts, report, describe and plot to SVG, in plain C++: the command
// line runs them without loading the windowing libraries.

#include "lot/lot_session.h"

#include <optional>
#include <string>

namespace terrion {

// Engine messages to standard error.
class StderrSink final : public EngineSink {
public:
    void message(const std::string& text) override;
};

// Starts as the main window does (one draw of the empty table), then opens the file as Open
// File does. False (after a message) when the file cannot be read.
bool OpenVerbLot(LotSession& lot, DrawSurface& map, EngineSink& sink, const std::string& path);

// The toolbar's area button (acres for Feet and Other, hectares for Meters), then perimeter
// and gap, one line each on standard output; the exit status.
int RunReport(LotSession& lot, const std::string& path);

// The course descriptions, one line a row; the exit status.
int RunDescribe(LotSession& lot, const std::string& path);

// The map picture as an SVG document, written through the safe writer to `out` (in the file
// system's encoding); the exit status.
int RunSvgPlot(LotSession& lot, const std::string& path, const std::string& out);

// The settings of a run: the settings file beside the program or in the user's folder (a
// file that cannot be used is named on standard error), and the locale's unit.
Settings LoadVerbSettings(const std::string& programDir);

// A run of a verb that needs no fonts: `terrion report FILE`, `terrion describe FILE` or
// `terrion plot FILE -o OUT.svg` (-o or --output before or after the file), with names that
// are valid UTF-8 and no other option, which RunPlainVerb runs exactly as the whole program
// would. The names are as given (the file system's encoding).
struct PlainInvocation {
    enum class Verb { Report, Describe, SvgPlot };
    Verb verb = Verb::Report;
    std::string lot;
    std::string out;  // SvgPlot
};

// The plain run the arguments ask for, if they ask for one.
std::optional<PlainInvocation> ReadPlainInvocation(int argc, char** argv);

// Runs it and ends the process with its exit status, without freeing the lot.
[[noreturn]] void RunPlainVerb(const PlainInvocation& run);

} // namespace terrion
