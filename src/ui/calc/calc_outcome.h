#pragma once
// What a calculator command leaves behind.

#include <string>

namespace terrion {

struct CalcOutcome {
    enum Kind { Nothing, Warning, Result } kind = Nothing;
    std::string text;       // the warning, or the result box's new text
    std::string clipboard;  // text for the clipboard; empty leaves it alone

    static CalcOutcome nothing() { return {}; }
    static CalcOutcome warning(std::string t) { return {Warning, std::move(t), {}}; }
    static CalcOutcome result(std::string t, std::string clip = {}) {
        return {Result, std::move(t), std::move(clip)};
    }
};

} // namespace terrion
