#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "history/DrawStats.h"
#include "history/Draws.h"

namespace {

struct SsqCase {
    std::array<float, 6> reds;
    const char* oddEven;
    const char* bigSmall;
    const char* zones;
    int sum, pairs, span, ac;
};

TEST(HistoryStats, SsqRedStatsAndDisplayForms) {
    const SsqCase cases[] = {
        // 4 occurs three times and 8 twice among the differences: n = 15 - 3 - 1 = 11.
        {{1, 5, 9, 13, 20, 30}, "4 : 2", "2 : 4", "3 : 2 : 1", 78, 0, 29, 6},
        // n - 5 below 0 is raised to 0; five neighbours in a row count five pairs.
        {{1, 2, 3, 4, 5, 6}, "3 : 3", "0 : 6", "6 : 0 : 0", 21, 5, 5, 0},
        {{5, 6, 7, 18, 19, 33}, "4 : 2", "3 : 3", "3 : 2 : 1", 88, 3, 28, 4},
        // 16 is small and 17 big; 11 is zone 1 and 22 zone 2.
        {{3, 9, 14, 17, 22, 31}, "4 : 2", "3 : 3", "2 : 3 : 1", 96, 0, 28, 7},
        // Seven distinct differences, but 1, 5 and 6 occur three times each and 11 twice:
        // n = 15 - 10 = 5, so 0 and not 7 - 5.
        {{11, 12, 16, 17, 22, 23}, "3 : 3", "3 : 3", "1 : 4 : 1", 101, 3, 12, 0},
        // An empty slot: six zeros are even, small and in zone 1.
        {{0, 0, 0, 0, 0, 0}, "0 : 6", "0 : 6", "6 : 0 : 0", 0, 0, 0, 0},
    };
    for (const SsqCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reds));
        DrawRecord r{};
        std::copy(c.reds.begin(), c.reds.end(), r.begin());
        r[6] = 7; // blue and bonus never count
        r[7] = 9;
        const SsqRedStats s = ComputeSsqRedStats(r.data());
        EXPECT_EQ(SsqOddEvenText(s), c.oddEven);
        EXPECT_EQ(SsqBigSmallText(s), c.bigSmall);
        EXPECT_EQ(SsqZoneText(s), c.zones);
        EXPECT_EQ(s.Int(SsqRedStats::RedSum), c.sum);
        EXPECT_EQ(s.Int(SsqRedStats::ConsecutivePairs), c.pairs);
        EXPECT_EQ(s.Int(SsqRedStats::Span), c.span);
        EXPECT_EQ(s.Int(SsqRedStats::AcValue), c.ac);
        EXPECT_EQ(StatNumberText(s[SsqRedStats::AcValue]), std::to_string(c.ac));
        for (int k = 11; k < SsqRedStats::Size; ++k)
            EXPECT_EQ(s[k], 0.0f);
    }
}

struct QxcCase {
    std::array<float, 7> digits;
    const char* oddEven;
    int sum;
    std::array<float, 7> consecutive;
    const char* consecutiveText;
};

TEST(HistoryStats, QxcDigitStatsAndDisplayForms) {
    const QxcCase cases[] = {
        {{3, 4, 5, 9, 8, 0, 1}, "4 : 3", 30, {0, 1, 3, 4, 5, 8, 9}, "0  1  3  4  5  8  9  "},
        {{7, 7, 7, 7, 7, 7, 7}, "7 : 0", 49, {-1, -1, -1, -1, -1, -1, -1}, ""},
        // A digit that steps twice is listed once; steps of 2 do not count.
        {{2, 3, 2, 4, 6, 5, 0}, "2 : 5", 22, {2, 3, 5, 6, -1, -1, -1}, "2  3  5  6  "},
        {{0, 9, 0, 9, 0, 9, 0}, "3 : 4", 27, {-1, -1, -1, -1, -1, -1, -1}, ""},
        // An empty slot: every -1 counts as odd and has no counter.
        {{-1, -1, -1, -1, -1, -1, -1}, "7 : 0", -7, {-1, -1, -1, -1, -1, -1, -1}, ""},
    };
    for (const QxcCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.digits));
        DrawRecord r{};
        std::copy(c.digits.begin(), c.digits.end(), r.begin());
        const QxcDigitStats s = ComputeQxcDigitStats(r.data());
        EXPECT_EQ(QxcOddEvenText(s), c.oddEven);
        EXPECT_EQ(s.Int(QxcDigitStats::DigitSum), c.sum);
        for (int e = 0; e < 7; ++e)
            EXPECT_EQ(s[QxcDigitStats::ConsecutiveDigits + e], c.consecutive[e]) << e;
        EXPECT_EQ(QxcConsecutiveDigitsText(s), c.consecutiveText);
        for (int k = 10; k < QxcDigitStats::Size; ++k)
            EXPECT_EQ(s[k], 0.0f);
    }
}

TEST(HistoryStats, ValuesFromADamagedStoreStayDefined) {
    // Fractions are odd by the truncation rule; huge values and NaN must not be undefined.
    DrawRecord r{1.5f, 2.5f, 4.0f, 1e20f, -1e20f, std::numeric_limits<float>::quiet_NaN()};
    const SsqRedStats s = ComputeSsqRedStats(r.data());
    EXPECT_EQ(s.Int(SsqRedStats::OddCount) + s.Int(SsqRedStats::EvenCount), 6);
    EXPECT_EQ(s.Int(SsqRedStats::EvenCount), 1);
    EXPECT_EQ(TruncateValue(1e20f), 2147483647);
    EXPECT_EQ(TruncateValue(-1e20f), -2147483647 - 1);
    EXPECT_EQ(TruncateValue(-2.9f), -2);
    EXPECT_EQ(TruncateValue(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace
