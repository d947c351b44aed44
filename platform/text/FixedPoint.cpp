#include "platform/text/FixedPoint.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::text {

std::string FormatFixed1(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // 7 significant digits: d.dddddde±x
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
    std::string text = buffer;
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const auto e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;  // the 7 significant digits
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];

    // Place the digits: value = 0.digits * 10^(exponent + 1). Keep the integer part and
    // exactly one decimal, rounding the rest half away from zero on the decimal digits.
    const int integerDigits = exponent + 1;  // may be <= 0
    std::string whole;                       // integer digits followed by one decimal digit
    if (integerDigits + 1 <= 0) {
        whole = "0";
    } else {
        for (int i = 0; i < integerDigits + 1; ++i) whole += i < static_cast<int>(digits.size()) ? digits[i] : '0';
    }
    const int next = integerDigits + 1;  // index of the first dropped digit in `digits`
    bool roundUp = false;
    if (next >= 0 && next < static_cast<int>(digits.size())) roundUp = digits[next] >= '5';
    if (roundUp) {
        int i = static_cast<int>(whole.size()) - 1;
        while (i >= 0 && whole[i] == '9') whole[i--] = '0';
        if (i < 0)
            whole.insert(whole.begin(), '1');
        else
            ++whole[i];
    }
    if (whole.size() < 2) whole.insert(whole.begin(), 2 - whole.size(), '0');
    std::string out = whole.substr(0, whole.size() - 1);
    out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
    out += '.';
    out += whole.back();
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (negative && !zero ? "-" : "") + out;
}

}  // namespace platform::text
