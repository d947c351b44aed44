/*
 * Checks FormatFixed1, which writes a float with one decimal in two rounding steps: first to seven
 * significant digits, then to one decimal with halves going away from zero. The second test
 * applies it to byte counts shown in megabytes.
 */
#include "platform/text/FixedPoint.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The factor is a power of two, so multiplying by it loses nothing; only the conversion of the
// count to float can round.
float Megabytes(std::int64_t bytes) { return static_cast<float>(bytes) * (1.0f / 1048576.0f); }

TEST(FormatFixed1, RoundsSevenSignificantDigitsThenOneDecimalHalfAwayFromZero) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {1.25f, "1.3"},
        {0.04f, "0.0"},
        {0.05f, "0.1"},
        {0.0f, "0.0"},
        {1.5f, "1.5"},
        {35.2f, "35.2"},
        {50.0f, "50.0"},
        {10.0f, "10.0"},
        {9.95f, "10.0"},
        {99.96f, "100.0"},
        {0.1f, "0.1"},
        {-1.25f, "-1.3"},
        {-0.04f, "0.0"},
        {123456.7f, "123456.7"},
        {1234567.0f, "1234567.0"},
        {12345678.0f, "12345680.0"},  // beyond 7 digits the rest are zeros
        {2.35f, "2.4"},               // 2.3499999 in binary, 2.350000 at 7 digits
    };
    for (const auto& c : cases) EXPECT_EQ(platform::text::FormatFixed1(c.value), c.text) << c.value;
}

TEST(FormatFixed1, ByteCountsInMegabytes) {
    EXPECT_EQ(platform::text::FormatFixed1(Megabytes(52428)), "0.0");  // 0.04999 MB
    EXPECT_EQ(platform::text::FormatFixed1(Megabytes(1572864)), "1.5");
    EXPECT_EQ(platform::text::FormatFixed1(Megabytes(50LL << 20)), "50.0");
    EXPECT_EQ(platform::text::FormatFixed1(Megabytes(1310720)), "1.3");  // exactly 1.25 MB
    // 4768.3716 becomes 4768.372 at 7 digits and then 4768.4.
    EXPECT_EQ(platform::text::FormatFixed1(Megabytes(5000000000LL)), "4768.4");
}

}  // namespace
