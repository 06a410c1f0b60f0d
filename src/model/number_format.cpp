/*
 * Turns numbers into text along two separate routes. FormatNumber reads its pattern into digit
 * limits and flags, rounds the absolute value to the most decimals allowed, trims or pads the
 * digit strings, then adds separators, sign and percent mark. PlainNumber takes the shortest
 * round-trip digits from std::to_chars and rewrites an exponent as plain zeros; SignedNumberText
 * builds on it. No state is kept between calls.
 */
#include "model/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace terrion {

namespace {

struct Pattern {
    int minInt = 0;      // integer digits always shown
    bool point = false;  // decimal point shown
    int minFrac = 0;     // decimals always shown
    int maxFrac = 0;     // decimals at most
    bool thousands = false;
    bool percent = false;
};

Pattern parsePattern(std::string_view p) {
    Pattern r;
    if (p == "Standard" || p == "standard") {
        r.minInt = 1, r.point = true, r.minFrac = r.maxFrac = 2, r.thousands = true;
        return r;
    }
    if (p == "Percent" || p == "percent") {
        r.minInt = 1, r.point = true, r.minFrac = r.maxFrac = 2, r.percent = true;
        return r;
    }
    bool frac = false;
    for (char c : p) {
        if (c == '.') {
            frac = r.point = true;
        } else if (c == ',') {
            r.thousands = true;
        } else if (c == '0') {
            // A "0" raises both limits and a "#" only the upper one, so "0.0##" gives minFrac 1
            // and maxFrac 3.
            if (frac) ++r.minFrac, ++r.maxFrac;
            else ++r.minInt;
        } else if (c == '#') {
            if (frac) ++r.maxFrac;
        }
    }
    return r;
}

// Decimal digits of |v| rounded half away from zero to `places` decimals: the integer
// digits and the fraction digits, from the exact binary value.
void roundedDigits(double v, int places, std::string& intPart, std::string& fracPart) {
    double a = std::fabs(v);
    int e = std::ilogb(a);
    // Exact expansion needs max(0, 52 - e) decimals; one more than `places` is all we keep.
    int need = places + 1;
    // ilogb of 0 is hugely negative and would overflow 52 - e, hence the test. For 0.125, e is -3
    // and 55 decimals are printed, which leaves snprintf nothing to round.
    if (a != 0.0 && 52 - e > need) need = 52 - e;
    if (need > 1100) need = 1100;
    std::vector<char> buf(static_cast<size_t>(need) + 330);
    int len = std::snprintf(buf.data(), buf.size(), "%.*f", need, a);
    std::string s(buf.data(), static_cast<size_t>(len));
    size_t dot = s.find('.');
    std::string ip = s.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    // Cutting instead of rounding leaves one digit past the last place to decide: 2.675 is stored
    // slightly below that, so two places see a 4 and give 2.67.
    fp.resize(static_cast<size_t>(places) + 1, '0');
    bool up = fp[static_cast<size_t>(places)] >= '5';
    fp.resize(static_cast<size_t>(places));
    std::string digits = ip + fp;
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') digits[i] = '0';
            else {
                ++digits[i];
                break;
            }
        }
        // The carry ran off the front: 9.996 at two places turns 999 into 000, then 1000, which
        // splits into 10 and 00.
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    intPart = digits.substr(0, digits.size() - static_cast<size_t>(places));
    fracPart = digits.substr(digits.size() - static_cast<size_t>(places));
}

std::string plainFromShortest(const char* first, const char* last) {
    std::string s(first, last);
    size_t ePos = s.find('e');
    if (ePos == std::string::npos) return s;
    bool neg = s[0] == '-';
    std::string mant = s.substr(neg ? 1 : 0, ePos - (neg ? 1 : 0));
    int exp = std::stoi(s.substr(ePos + 1));
    size_t dot = mant.find('.');
    std::string digits = mant;
    int pointPos = static_cast<int>(mant.size());
    if (dot != std::string::npos) {
        digits.erase(dot, 1);
        pointPos = static_cast<int>(dot);
    }
    // Moves the point by the exponent: 1.5e-07 has digits 15 and pointPos 1 - 7 = -6, so six zeros
    // follow "0."; 1e+20 gets pointPos 21 and twenty appended zeros.
    pointPos += exp;
    std::string out;
    if (pointPos <= 0) {
        out = "0." + std::string(static_cast<size_t>(-pointPos), '0') + digits;
    } else if (pointPos >= static_cast<int>(digits.size())) {
        out = digits + std::string(static_cast<size_t>(pointPos) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<size_t>(pointPos)) + "." +
              digits.substr(static_cast<size_t>(pointPos));
    }
    return neg ? "-" + out : out;
}

} // namespace

std::string FormatNumber(double v, std::string_view pattern) {
    if (!std::isfinite(v)) return {};
    Pattern p = parsePattern(pattern);
    if (p.percent) v *= 100.0;
    // A finite value can overflow when multiplied by 100, so it is tested again before its digits
    // are taken.
    if (!std::isfinite(v)) return {};
    std::string ip, fp;
    roundedDigits(v, p.maxFrac, ip, fp);
    // Drop optional trailing decimals.
    while (static_cast<int>(fp.size()) > p.minFrac && fp.back() == '0') fp.pop_back();
    // Drop leading zeros down to the digits always shown.
    size_t lead = 0;
    while (lead < ip.size() && ip[lead] == '0') ++lead;
    // Without a "0" before the point nothing is put back, so 0.5 in "#.##" reads ".5".
    ip.erase(0, lead);
    while (static_cast<int>(ip.size()) < p.minInt) ip.insert(ip.begin(), '0');
    // Judged on the rounded digits, so -0.0004 in "0.0##" reads "0.0" without a minus.
    bool zero = ip.find_first_not_of('0') == std::string::npos &&
                fp.find_first_not_of('0') == std::string::npos;
    if (p.thousands && ip.size() > 3) {
        std::string g;
        int n = static_cast<int>(ip.size());
        for (int i = 0; i < n; ++i) {
            // For 1234567, n is 7 and commas go before i = 1 and i = 4.
            if (i > 0 && (n - i) % 3 == 0) g += ',';
            g += ip[i];
        }
        ip = g;
    }
    std::string out = (v < 0 && !zero) ? "-" : "";
    out += ip;
    if (p.point) out += '.';
    out += fp;
    if (p.percent) out += '%';
    return out;
}

std::string PlainNumber(double v) {
    if (!std::isfinite(v)) return {};
    if (v == 0) return "0";  // also for -0
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return plainFromShortest(buf, r.ptr);
}

std::string PlainNumber(float v) {
    if (!std::isfinite(v)) return {};
    if (v == 0) return "0";
    char buf[64];
    // Widening v to double first would turn 0.1f into 0.10000000149011612 instead of 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return plainFromShortest(buf, r.ptr);
}

std::string SignedNumberText(double v) {
    std::string s = PlainNumber(v);
    return (v >= 0 ? " " : "") + s;
}

} // namespace terrion
