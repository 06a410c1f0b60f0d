#pragma once
// A generated closed lot of n courses for benchmarks: a regular n-gon traversed clockwise,
// sides of about 50 ft, every tenth course a curve of radius 286.84 given by its arc.

#include "model/course_row.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace terrion::bench {

inline std::vector<CourseRow> GenerateLot(int n) {
    std::vector<CourseRow> rows;
    rows.reserve(static_cast<size_t>(n) + 2);
    const double theta = 360.0 / n;
    char buf[64];
    for (int i = 0; i < n - 1; ++i) {
        double az = std::fmod(90.0 + i * theta, 360.0);
        CourseRow r;
        const char* ns;
        const char* ew;
        double a;
        if (az <= 90) ns = "N", a = az, ew = "E";
        else if (az <= 180) ns = "S", a = 180 - az, ew = "E";
        else if (az <= 270) ns = "S", a = az - 180, ew = "W";
        else ns = "N", a = 360 - az, ew = "W";
        long tenths = std::lround(a * 36000);
        r[ColNS] = ns;
        r[ColDeg] = std::to_string(tenths / 36000);
        r[ColMin] = std::to_string((tenths % 36000) / 600);
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(tenths % 600) / 10.0);
        r[ColSec] = buf;
        r[ColEW] = ew;
        if (i % 10 == 9) {
            r[ColDistance] = "50.0";
            r[ColRadius] = "286.84";
            r[ColLR] = "R";
            r[ColNS] = r[ColDeg] = r[ColMin] = r[ColSec] = r[ColEW] = "";
        } else {
            std::snprintf(buf, sizeof buf, "%.2f", 50 + 0.37 * std::sin(i * 1.7));
            r[ColDistance] = buf;
        }
        rows.push_back(std::move(r));
    }
    CourseRow close;
    close[ColPOB] = "C";
    rows.push_back(std::move(close));
    return rows;
}

} // namespace terrion::bench
