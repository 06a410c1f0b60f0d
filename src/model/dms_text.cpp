/*
 * Splits an angle into whole degrees, minutes and seconds and turns such a split into text.
 */
#include "model/dms_text.h"

#include <cmath>

namespace terrion {

Dms RoundedDms(double degrees) {
    Dms r;
    double d = std::trunc(degrees);
    long long secs = std::llround((degrees - d) * 3600.0);
    r.degrees = static_cast<long long>(d);
    r.minutes = secs / 60;
    r.seconds = secs % 60;
    // Only a fraction that rounds to 3600 seconds gets here, so seconds is already 0: 12.9999
    // becomes 13° 0'.
    if (r.minutes >= 60) {
        r.degrees += 1;
        r.minutes = 0;
    }
    return r;
}

std::string BearingDmsText(const Dms& dms) {
    std::string s = std::to_string(dms.degrees) + kDegreeSign + " " + std::to_string(dms.minutes) +
                    "'";
    if (dms.seconds != 0) s += " " + std::to_string(dms.seconds) + "''";
    return s;
}

} // namespace terrion
