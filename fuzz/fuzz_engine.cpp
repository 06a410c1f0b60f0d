// The whole engine on any lot: bytes read as a lot file, drawn with MinDraw on the map and a
// printer surface, redrawn magnified, the four report commands and the descriptions built.
// Nothing crashes, every recorded primitive is finite and no text shows NaN or infinity.
// The command line's report lines and descriptions are those of the commands, with the same
// messages. The first byte chooses the unit, the printing switches and the scale text's source.

#include "engine/descriptions.h"
#include "engine/min_draw.h"
#include "engine/recording_surface.h"
#include "engine/reports.h"
#include "fuzz_support.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace terrion;
using fuzz::check;

class CheckingSink : public EngineSink {
public:
    explicit CheckingSink(const std::string& input) : m_input(input) {}
    void message(const std::string& t) override { check(!fuzz::showsNonFinite(t, m_input)); }
    void autoscaleCaption(const std::string& c) override {
        check(!fuzz::showsNonFinite(c, m_input));
    }

private:
    const std::string& m_input;
};

class KeepingSink : public EngineSink {
public:
    std::vector<std::string> messages;
    void message(const std::string& t) override { messages.push_back(t); }
};

// The lot opened on a fresh state, then reported as the command line or as the three
// commands do: the lines and every message shown.
std::pair<std::vector<std::string>, std::vector<std::string>> report(const CourseGrid& grid,
                                                                     const EngineState& start,
                                                                     bool oneCall) {
    EngineState s = start;
    KeepingSink sink;
    CountingSurface map(kMapWidthTwips, kMapHeightTwips);
    MinDraw(s, grid, {map}, sink);
    const bool hectares = s.UnitFactor != 1.0f;
    std::array<ReportOutcome, 3> lines;
    if (oneCall) {
        lines = ReportLines(s, grid, map, sink, hectares);
    } else {
        const DrawTargets t{map};
        lines = {hectares ? HectaresCommand(s, grid, t, sink) : AcresCommand(s, grid, t, sink),
                 PerimeterCommand(s, grid, t, sink), GapCommand(s, grid, t, sink)};
    }
    std::vector<std::string> texts;
    for (const ReportOutcome& o : lines) texts.push_back((o.warning ? "! " : "") + o.text);
    return {texts, sink.messages};
}

void checkSurface(const RecordingSurface& s, const std::string& input) {
    for (const Primitive& p : s.primitives()) {
        for (double v : {p.a, p.b, p.c, p.d, p.e}) check(std::isfinite(v));
        check(!fuzz::showsNonFinite(p.text, input));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string input = fuzz::lowered(bytes);

    MapFileContent content;
    const CourseGrid grid = fuzz::GridFromBytes(bytes, content);
    EngineState state;
    state.UnitFactor = (flags & 1) ? 2.5f : 1.0f;
    state.PrintLabels = (flags >> 1) & 1;
    state.BalanceGap = (flags >> 2) & 1;
    static const char* const kScales[] = {"Standard", "Minimum", "Small", "Maximum", " 400"};
    state.ScaleText = (flags & 8) ? content.scaleText : kScales[(flags >> 4) % 5];

    CheckingSink sink(input);
    RecordingSurface map(kMapWidthTwips, kMapHeightTwips), printer(11520, 15120);
    MinDraw(state, grid, {map, nullptr}, sink);
    state.PrintTarget = (flags >> 7) & 1;
    MinDraw(state, grid, {map, state.PrintTarget ? &printer : nullptr}, sink);
    state.PrintTarget = 0;
    checkSurface(map, input);
    checkSurface(printer, input);
    check(!fuzz::showsNonFinite(state.AcresText, input));
    check(!fuzz::showsNonFinite(state.MetricText, input));

    RecordingSurface zoom(kMapWidthTwips * 3, kMapHeightTwips * 3);
    EngineState zoomState = state;
    ZoomRedraw(state.CourseTable, zoomState, zoom, sink);
    checkSurface(zoom, input);

    map.reset();
    for (auto command : {AcresCommand, HectaresCommand, PerimeterCommand, GapCommand}) {
        const ReportOutcome out = command(state, grid, {map, nullptr}, sink);
        check(!fuzz::showsNonFinite(out.text, input));
    }
    checkSurface(map, input);

    const std::vector<std::string> descriptions = BuildDescriptions(state, grid);
    check(descriptions.size() == static_cast<size_t>(grid.rowCount()));
    for (const std::string& d : descriptions) check(!fuzz::showsNonFinite(d, input));
    check(!fuzz::showsNonFinite(DescriptionsText(descriptions), input));
    std::string lines;
    for (size_t r = 1; r < descriptions.size(); ++r) lines += descriptions[r] + "\n";
    check(DescriptionLines(state, grid) == lines);

    EngineState fresh;
    fresh.UnitFactor = state.UnitFactor;
    fresh.ScaleText = state.ScaleText;
    check(report(grid, fresh, true) == report(grid, fresh, false));
    return 0;
}
