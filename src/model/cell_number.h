#pragma once
// The two readings of a cell text.
//
// CellValue: the number at the start of the text (after leading blanks), 0 when there is
// none. Used wherever the program reads a cell as a quantity.
// StrictNumber: the whole text, blanks around it allowed, must be a finite number;
// otherwise no value. Used where text meets arithmetic and a failure must be reported.

#include <optional>
#include <string_view>

namespace terrion {

double CellValue(std::string_view text);

std::optional<double> StrictNumber(std::string_view text);

// Both readings in one scan: returns the numeric value and sets `strict` to the strict
// conversion's value, or to no value.
double CellReadings(std::string_view text, std::optional<double>& strict);

// A double stored as single precision: no value when it is not finite or does not fit.
std::optional<float> ToSingle(double v);

// True when v is finite and fits single precision.
inline bool FitsSingle(double v) {
    return v == v && v <= 3.4028234663852886e38 && v >= -3.4028234663852886e38;
}

} // namespace terrion
