#pragma once
// Whether a field's text is a number, as the field checks and the commit read it.

#include "model/cell_number.h"

#include <string>

namespace terrion {

// The whole text, blanks around it allowed, is a finite number.
inline bool IsNumberText(const std::string& text) { return StrictNumber(text).has_value(); }

} // namespace terrion
