#pragma once
// The four built-in sample lots, as row texts (cells joined with TAB).

#include <string>
#include <vector>

namespace terrion {

inline constexpr int kSampleLotCount = 4;

// Rows of sample n (1 to 4), in order.
const std::vector<std::string>& SampleLotRows(int n);

// The heading shared by the samples.
extern const char* const kSampleHeading;

} // namespace terrion
