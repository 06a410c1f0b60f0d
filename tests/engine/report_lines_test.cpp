// The command line's report lines are those of the area (or hectares), perimeter and gap
// commands run one after another, with the same messages in the same order, whether a pass
// stands in for the next ones or every command draws: closed and open lots, several lots,
// curves, lots too small for the layout to find a scale, failed tables, draws and closing
// curves, and lots whose area alone overflows.

#include "engine/reports.h"
#include "engine_fixture.h"

namespace terrion {
namespace {

struct Reported {
    std::array<ReportOutcome, 3> lines;
    std::vector<std::string> messages;
    long long draws = 0;  // passes after the opening draw that cleared the map
};

// The lot drawn once as it is opened, then reported by the three commands or by ReportLines.
Reported report(const CourseGrid& grid, bool hectares, bool oneCall) {
    EngineState s;
    s.UnitFactor = hectares ? 2.5f : 1.0f;
    RecordingSink sink;
    CountingSurface map(kMapWidthTwips, kMapHeightTwips);
    MinDraw(s, grid, {map}, sink);
    const long long opened = map.clears();
    Reported r;
    if (oneCall) {
        r.lines = ReportLines(s, grid, map, sink, hectares);
    } else {
        const DrawTargets t{map};
        r.lines = {hectares ? HectaresCommand(s, grid, t, sink) : AcresCommand(s, grid, t, sink),
                   PerimeterCommand(s, grid, t, sink), GapCommand(s, grid, t, sink)};
    }
    r.messages = sink.messages;
    r.draws = map.clears() - opened;
    return r;
}

struct Case {
    const char* name;
    std::vector<const char*> rows;
    bool standsIn;  // the first pass of ReportLines stands in for the later ones
};

TEST(ReportLines, SameAsTheCommandsOneAfterAnother) {
    const Case cases[] = {
        {"closed square", {"N\t\t\t\t\t100", "E\t\t\t\t\t100", "S\t\t\t\t\t100",
                           "W\t\t\t\t\t96.4", "\t\t\t\t\t\t\t\t\tC"}, true},
        {"open square warns", {"N\t\t\t\t\t100", "E\t\t\t\t\t100", "S\t\t\t\t\t100",
                               "W\t\t\t\t\t96.4"}, true},
        {"closing curve", {"N\t\t\t\t\t1000\t\t\t\tB", "E\t\t\t\t\t800", "S\t\t\t\t\t1000",
                           "\t\t\t\t\t\t\t1000\tR\tC"}, true},
        {"curves and two lots", {"N\t\t\t\t\t500\t\t\t\tB", "E\t\t\t\t\t\t400\t300\tR",
                                 "S\t\t\t\t\t500", "\t\t\t\t\t\t\t\t\tC",
                                 "E\t\t\t\t\t900\t\t\t\tN", "N\t\t\t\t\t50\t\t\t\tB",
                                 "W\t\t\t\t\t50", "\t\t\t\t\t\t\t\t\tC"}, true},
        {"negative radius", {"N\t\t\t\t\t1000\t\t\t\tB", "E\t\t\t\t\t800",
                             "S\t\t\t\t\t\t700\t-600\tR", "W\t\t\t\t\t800",
                             "\t\t\t\t\t\t\t\t\tC"}, true},
        {"failed closing curve", {"N\t\t\t\t\t1000\t\t\t\tB", "N\t45\t\t\tE\t1000",
                                  "S\t10\t\t\tE\t900", "\t\t\t\t\t\t\t50\tR\tC"}, false},
        {"failed draw", {"N\t\t\t\t\t500\t\t\t\tB", "E\t\t\t\t\t500", "S\t\t\t\t\t12abc",
                         "W\t\t\t\t\t500", "\t\t\t\t\t\t\t\t\tC"}, false},
        {"failed table", {"N\t1e300\t\t\tE\t100", "E\t\t\t\t\t100"}, false},
        // The closing row's chord is too long for its radius (a message as the table is
        // read); the curve that closes the short gap is drawn.
        {"message while reading", {"N\t\t\t\t\t100", "E\t\t\t\t\t100", "S\t\t\t\t\t100",
                                   "W\t\t\t\t\t96", "\t\t\t\t\t\t50\t10\tR\tC"}, true},
        {"one course", {"E\t\t\t\t\t100"}, true},
        {"no course", {}, false},
        // Only the area leaves single precision, once the pass has drawn.
        {"area overflows", {"N\t\t\t\t\t1e20\t\t\t\tB", "E\t\t\t\t\t1e20", "S\t\t\t\t\t1e20",
                            "W\t\t\t\t\t1e20", "\t\t\t\t\t\t\t\t\tC"}, false},
        // A curve so flat that only its area segment leaves single precision: the area
        // pass stops with a message, the others draw on.
        {"curve's area overflows", {"N\t\t\t\t\t100\t\t\t\tB", "E\t\t\t\t\t100",
                                    "S\t\t\t\t\t\t100\t1e37\tR", "W\t\t\t\t\t100",
                                    "\t\t\t\t\t\t\t\t\tC"}, false},
        // ... or closes the lot: the area pass's close fails without a message.
        {"closing curve's area overflows", {"N\t\t\t\t\t100", "E\t\t\t\t\t100",
                                            "S\t\t\t\t\t100", "W\t\t\t\t\t96",
                                            "\t\t\t\t\t\t\t1e37\tR\tC"}, false},
    };
    for (const Case& c : cases) {
        CourseGrid grid;
        std::vector<CourseRow> rows;
        for (const char* r : c.rows) rows.push_back(RowFromText(r));
        rows.emplace_back();
        grid.assignRows(std::move(rows));
        for (bool hectares : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (hectares ? ", hectares" : ", acres"));
            const Reported apart = report(grid, hectares, false);
            const Reported together = report(grid, hectares, true);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(together.lines[i].text, apart.lines[i].text) << i;
                EXPECT_EQ(together.lines[i].warning, apart.lines[i].warning) << i;
            }
            EXPECT_EQ(together.messages, apart.messages);
            EXPECT_EQ(together.draws, c.standsIn ? 1 : apart.draws);
        }
    }
}

} // namespace
} // namespace terrion
