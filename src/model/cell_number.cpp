#include "model/cell_number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace terrion {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest number at the start of s: [sign] digits [. digits] [E|D [sign] digits].
// At least one mantissa digit is needed; an exponent without digits is not part of it.
size_t numberPrefix(std::string_view s) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(s[i])) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        size_t e = j;
        while (j < n && isDigit(s[j])) ++j;
        if (j > e) i = j;
    }
    return i;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Converts a number text as found by numberPrefix. Plain decimals with at most 15 digits
// take the exact fast path (an integer below 2^53 divided by an exact power of ten is
// correctly rounded); everything else goes through strtod.
double convert(std::string_view s) {
    size_t i = 0;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
    uint64_t mant = 0;
    int digits = 0, frac = 0;
    bool dot = false, simple = true;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (isDigit(c)) {
            if (mant == 0 && c == '0') {
                if (dot) ++frac;
                continue;
            }
            mant = mant * 10 + static_cast<uint64_t>(c - '0');
            if (dot) ++frac;
            if (++digits > 15) simple = false;
        } else if (c == '.') {
            dot = true;
        } else {
            simple = false;
            break;
        }
    }
    if (simple && frac <= 22) {
        // Whole numbers (degrees, minutes) skip the division.
        double v = frac == 0 ? static_cast<double>(mant) : static_cast<double>(mant) / kPow10[frac];
        return neg ? -v : v;
    }
    std::string buf(s);
    for (char& c : buf)
        if (c == 'd' || c == 'D') c = 'e';
    return std::strtod(buf.c_str(), nullptr);
}

struct Scanned {
    size_t length = 0;  // of the number at the start, 0 when there is none
    double value = 0;
};

// numberPrefix and convert in one scan for a plain decimal (no exponent, at most 15
// significant digits and 22 decimals), the common cell; anything else goes the long way.
Scanned scanNumber(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    uint64_t mant = 0;
    int digits = 0, frac = 0;
    bool any = false, dot = false;
    for (; i < n; ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            any = true;
            if (dot) ++frac;
            if (mant == 0 && c == '0') continue;
            mant = mant * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    if (!any) return {};
    const bool exponent =
        i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D');
    if (exponent || digits > 15 || frac > 22) {
        const size_t len = numberPrefix(s);
        return {len, convert(s.substr(0, len))};
    }
    const double v = frac == 0 ? static_cast<double>(mant) : static_cast<double>(mant) / kPow10[frac];
    return {i, neg ? -v : v};
}

} // namespace

double CellValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return scanNumber(text.substr(i)).value;
}

std::optional<double> StrictNumber(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    const Scanned n = scanNumber(text.substr(b, e - b));
    if (n.length == 0 || n.length != e - b || !std::isfinite(n.value)) return std::nullopt;
    return n.value;
}

double CellReadings(std::string_view text, std::optional<double>& strict) {
    strict.reset();
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    const Scanned n = scanNumber(text.substr(b));
    if (n.length == 0) return 0.0;
    while (e > b && isBlank(text[e - 1])) --e;
    if (n.length == e - b && std::isfinite(n.value)) strict = n.value;
    return n.value;
}

std::optional<float> ToSingle(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

} // namespace terrion
