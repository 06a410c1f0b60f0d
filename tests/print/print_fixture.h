#pragma once
// A lot in a grid, printed onto a recording page beside a recording map picture, with every
// message and breath kept.

#include "engine/engine_state.h"
#include "engine/min_draw.h"
#include "engine/recording_surface.h"
#include "model/course_grid.h"
#include "print/recording_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace terrion {

class KeepingSink : public EngineSink {
public:
    std::vector<std::string> messages;
    int breaths = 0;
    void message(const std::string& t) override { messages.push_back(t); }
    void breathe() override { ++breaths; }
};

// Course rows from row texts, followed by the blank entry row.
inline CourseGrid GridOf(const std::vector<std::string>& rows) {
    CourseGrid g;
    std::vector<CourseRow> rs;
    for (const auto& r : rows) rs.push_back(RowFromText(r));
    rs.emplace_back();
    g.assignRows(std::move(rs));
    return g;
}

// A closed lot of `n` courses: a staircase of 100-unit steps from the point of beginning,
// then the closing row.
inline CourseGrid Staircase(int n) {
    std::vector<std::string> rows{"S\t\t\t\t\t100\t\t\t\tB"};
    for (int i = 1; i < n - 1; ++i) rows.push_back(i % 2 ? "E\t\t\t\t\t100" : "S\t\t\t\t\t100");
    rows.push_back("\t\t\t\t\t\t\t\t\tC");
    return GridOf(rows);
}

// The texts of one page of one document by line: y -> the line's runs in the order printed,
// touching runs joined, each run led by its x ("1080:Lot 7|1800: S 100").
inline std::map<double, std::string> Lines(const RecordingPage& page, int document = 1,
                                           int pageNo = 1) {
    std::map<double, std::string> out;
    std::map<double, double> ends;
    for (const auto& e : page.texts(document, pageNo)) {
        std::string& l = out[e.y0];
        const auto end = ends.find(e.y0);
        if (end == ends.end() || std::abs(end->second - e.x0) > 0.5)
            l += (l.empty() ? "" : "|") + std::to_string(static_cast<int>(e.x0)) + ":";
        l += e.text;
        ends[e.y0] = e.x0 + static_cast<double>(Utf8Length(e.text)) * e.font.size * 10;
    }
    return out;
}

// A page slow enough to print that a long printout must let the window breathe.
class SlowPage : public RecordingPage {
protected:
    void onText(double x, double y, std::string_view s) override {
        // A busy wait: a sleep this short lasts as long as the system's timer slack makes it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
        while (std::chrono::steady_clock::now() < until) {
        }
        RecordingPage::onText(x, y, s);
    }
};

inline int Count(const RecordingPage& page, PageEvent::Kind k) {
    return static_cast<int>(page.ofKind(k).size());
}

} // namespace terrion
