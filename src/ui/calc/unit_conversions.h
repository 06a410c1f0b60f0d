#pragma once
// The prompt converters, the shortcut conversions of the focused field, and the whole-table
// conversion between feet and meters.

#include "model/course_grid.h"
#include "ui/calc/calc_outcome.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terrion {

inline constexpr double kFeetPerMeter = 3.281;

struct PromptConverter {
    const char* menuName;  // mnuConvChains ...
    const char* caption;
    const char* firstLine;
    double (*apply)(double);
    const char* label;
    const char* unitWord;
};

// In menu order: Chains, Links, Rods, Perches, Furlongs, Inches, Feet to Meters,
// Meters to Feet, Feet, Yards.
extern const std::array<PromptConverter, 10> kPromptConverters;
const PromptConverter* FindConverter(std::string_view menuName);

inline constexpr const char* kConversionTitle = "Conversion";
// The prompt: the converter's first line, a line break and the clipboard note.
std::string ConverterPrompt(const PromptConverter& c);

// The sentence for the result box and the number for the clipboard; nothing for a blank
// answer or one that is not a number.
CalcOutcome RunPromptConverter(const PromptConverter& c, std::string_view answer);

inline constexpr double kChainFeet = 66;
inline constexpr double kPerchFeet = 16.5;
// The focused field's new text, or nothing when it holds no number.
std::optional<std::string> ShortcutConversion(std::string_view fieldText, double factor);

// Whole-table conversion.
inline constexpr const char* kGlobalTitle = "Global Conversion";
const char* GlobalConfirmation(bool toMeters);

// A length cell converted and rounded to hundredths (an exact half to even), as plain text;
// nothing when it is not a number or its hundredths leave the 32-bit range.
std::optional<std::string> ConvertLength(std::string_view text, bool toMeters);

struct CellChange {
    int row, col;
    std::string text;
};

struct GlobalPlan {
    std::vector<CellChange> changes;
    std::string failure;  // names the first cell that cannot be converted; empty when none
};

// The changes to the distance, chord and radius cells of rows 1 .. rowCount-2; with a failure
// the plan must not be applied.
GlobalPlan PlanGlobalConversion(const CourseGrid& grid, bool toMeters);
void ApplyPlan(CourseGrid& grid, const GlobalPlan& plan);

} // namespace terrion
