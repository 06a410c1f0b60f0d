#pragma once
// Degrees, minutes and seconds as shown to the user.

#include <string>

namespace terrion {

// The degree sign (character 176 of Windows-1252), as UTF-8.
inline constexpr const char* kDegreeSign = "\xC2\xB0";

struct Dms {
    long long degrees = 0;
    long long minutes = 0;
    long long seconds = 0;
};

// Whole degrees, minutes and seconds of a non-negative angle in degrees: the fraction's
// seconds rounded to the nearest second, 60 seconds carried into the minutes and 60 minutes
// into the degrees.
Dms RoundedDms(double degrees);

// "D° M'" followed by " S''" when S is not 0, e.g. 12° 5' 30'' or 12° 5'.
std::string BearingDmsText(const Dms& dms);

} // namespace terrion
