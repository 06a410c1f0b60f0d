#pragma once
// A lot in a grid, drawn onto recording surfaces, with every engine message kept.

#include "engine/engine_state.h"
#include "engine/min_draw.h"
#include "engine/recording_surface.h"
#include "model/course_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace terrion {

class RecordingSink : public EngineSink {
public:
    std::vector<std::string> messages;
    std::string caption = "(unset)";
    int cleared = 0;
    void message(const std::string& t) override { messages.push_back(t); }
    void resultCleared() override { ++cleared; }
    void autoscaleCaption(const std::string& c) override { caption = c; }
};

// Grid of the given row texts, followed by the blank entry/spare row.
inline CourseGrid GridOf(std::initializer_list<const char*> rows) {
    CourseGrid g;
    std::vector<CourseRow> rs;
    for (const char* r : rows) rs.push_back(RowFromText(r));
    rs.emplace_back();
    g.assignRows(std::move(rs));
    return g;
}

struct EngineFixture : ::testing::Test {
    EngineState state;
    RecordingSink sink;
    RecordingSurface map{kMapWidthTwips, kMapHeightTwips};
    RecordingSurface printer{12240, 15840};

    void draw(const CourseGrid& g) {
        map.reset();
        MinDraw(state, g, {map, &printer}, sink);
    }
    // Table units from twips.
    double units(double twips) const { return twips / state.DrawScale; }

    // No primitive holds a number that is not finite.
    static bool allFinite(const RecordingSurface& s) {
        for (const auto& p : s.primitives())
            for (double v : {p.a, p.b, p.c, p.d, p.e})
                if (!std::isfinite(v)) return false;
        return true;
    }
};

} // namespace terrion
