#pragma once
// The frame's start: the settings file and the system's measurement setting.

#include "io/settings.h"

#include <string>

namespace terrion {

// Reads the first settings file that exists beside the program or in the user's
// configuration folder (defaults when there is none); feet when the system measures in U.S.
// units, meters otherwise.
Settings LoadSettings(const std::string& programDir);

} // namespace terrion
