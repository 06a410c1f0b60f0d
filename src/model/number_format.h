#pragma once
// Number to text, as the program shows numbers to the user.

#include <string>
#include <string_view>

namespace terrion {

// Formats v with a digit pattern ("##0.0###", "0.0##", "###", "##.###", "#.##", "##0") or a
// named format ("Standard"/"standard": thousands separators, two decimals; "Percent": v*100,
// two decimals and "%"). "0" is a digit always shown, "#" a digit shown only when needed, the
// "." always shown. Rounds half away from zero at the pattern's last place, judged on the exact
// binary value of v. A value that is not finite gives an empty text.
std::string FormatNumber(double v, std::string_view pattern);

// Shortest plain decimal text that reads back as the same value (no exponent).
std::string PlainNumber(double v);
std::string PlainNumber(float v);

// The number-to-text form that puts a blank before a non-negative number (" 50", "-3").
std::string SignedNumberText(double v);

} // namespace terrion
