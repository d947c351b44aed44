#pragma once
// Fixed-point text of a single-precision number with one decimal ("f1"), as the host and the
// window expect it: the value is first taken to 7 significant digits, then to one decimal
// place with halves away from zero, so 1.25 is "1.3". Invariant format: a point, no groups.
#include <string>

namespace platform::text {

std::string FormatFixed1(float value);

}  // namespace platform::text
