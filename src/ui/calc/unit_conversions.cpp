#include "ui/calc/unit_conversions.h"

#include "model/cell_number.h"
#include "model/number_format.h"

#include <cmath>

namespace terrion {

namespace {
const char* const kClipNote = "The result can be pasted from the clipboard.";
const char* const kMetersPrompt = "Enter number of Meters.";
} // namespace

const std::array<PromptConverter, 10> kPromptConverters = {{
    {"mnuConvChains", "Chains",
     "Enter Chains and Links.  For example 10 Chains and 5 links is entered as 10.05.",
     [](double x) { return x * 66; }, " Chains = ", " feet"},
    {"mnuConvLinks", "Links", "Enter Links.", [](double x) { return x * 66 / 100; }, " Links = ",
     " feet"},
    {"mnuConvRods", "Rods", "Enter number of Rods.", [](double x) { return x * 66 / 4; },
     " Rods = ", " feet"},
    {"mnuConvPerches", "Perches", "Enter number of Perches.", [](double x) { return x * 16.5; },
     " Perches = ", " feet"},
    {"mnuConvFurlongs", "Furlongs", "Enter number of Furlongs.",
     [](double x) { return x * 66 * 10; }, " Furlongs = ", " feet"},
    {"mnuConvInches", "Inches", "Enter number of Inches.", [](double x) { return x / 12; },
     " Inches = ", " feet"},
    {"mnuFeet2Meters", "Feet to Meters", "Enter number of Feet.",
     [](double x) { return x / kFeetPerMeter; }, " Feet = ", " Meters"},
    {"mnuMeters2Feet", "Meters to Feet", kMetersPrompt, [](double x) { return x * kFeetPerMeter; },
     " Meters = ", " Feet"},
    {"mnuConvFeet", "Feet", kMetersPrompt, [](double x) { return x * kFeetPerMeter; },
     " Meters = ", " Feet"},
    {"mnuConvYardsM", "Yards", kMetersPrompt, [](double x) { return x * kFeetPerMeter / 3; },
     " Meters = ", " Yards"},
}};

const PromptConverter* FindConverter(std::string_view menuName) {
    for (const auto& c : kPromptConverters)
        if (menuName == c.menuName) return &c;
    return nullptr;
}

std::string ConverterPrompt(const PromptConverter& c) {
    return std::string(c.firstLine) + "\r\n" + kClipNote;
}

namespace {
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }
} // namespace

CalcOutcome RunPromptConverter(const PromptConverter& c, std::string_view answer) {
    if (blank(answer)) return CalcOutcome::nothing();
    auto x = StrictNumber(answer);
    if (!x) return CalcOutcome::nothing();
    const std::string value = FormatNumber(c.apply(*x), "##0.0###");
    if (value.empty()) return CalcOutcome::nothing();
    return CalcOutcome::result(std::string(answer) + c.label + value + c.unitWord, value);
}

std::optional<std::string> ShortcutConversion(std::string_view fieldText, double factor) {
    auto x = StrictNumber(fieldText);
    if (!x) return std::nullopt;
    std::string t = FormatNumber(*x * factor, "##0.0###");
    if (t.empty()) return std::nullopt;
    return t;
}

const char* GlobalConfirmation(bool toMeters) {
    return toMeters
               ? "This function will convert the entire table from feet to meters.  OK to proceed?"
               : "This function will convert the entire table from meters to feet.  OK to proceed?";
}

std::optional<std::string> ConvertLength(std::string_view text, bool toMeters) {
    auto v = StrictNumber(text);
    if (!v) return std::nullopt;
    const double w = toMeters ? *v / kFeetPerMeter : *v * kFeetPerMeter;
    const double hundredths = std::nearbyint(w * 100);  // ties to even in the default mode
    if (!(hundredths >= -2147483648.0 && hundredths <= 2147483647.0)) return std::nullopt;
    return PlainNumber(hundredths / 100);
}

GlobalPlan PlanGlobalConversion(const CourseGrid& grid, bool toMeters) {
    GlobalPlan plan;
    for (int r = 1; r <= grid.rowCount() - 2; ++r) {
        for (int c : {ColDistance, ColChord, ColRadius}) {
            const std::string& cell = grid.cell(r, c);
            if (cell.empty()) continue;
            auto t = ConvertLength(cell, toMeters);
            if (!t) {
                plan.failure = "Row " + std::to_string(r) + ", " + kColumns[c].title + ": \"" + cell +
                               "\" cannot be converted (not a number, or too large).  "
                               "Nothing was changed.";
                plan.changes.clear();
                return plan;
            }
            plan.changes.push_back({r, c, std::move(*t)});
        }
    }
    return plan;
}

void ApplyPlan(CourseGrid& grid, const GlobalPlan& plan) {
    if (!plan.failure.empty()) return;
    for (const auto& ch : plan.changes) grid.setCell(ch.row, ch.col, ch.text);
}

} // namespace terrion
