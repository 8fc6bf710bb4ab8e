#include "history/DrawStats.h"

#include "history/Draws.h"

namespace {

// Even when (t / 2) * 2 equals the value itself, t being the value truncated; so a fractional
// value counts as odd, and -1 (an empty seven-star slot) too.
bool IsEven(float x) {
    int t = TruncateValue(x);
    return static_cast<float>((t / 2) * 2) == x;
}

std::string RatioText(float first, float second) {
    return StatNumberText(first) + " : " + StatNumberText(second);
}

} // namespace

int SsqRedStats::Int(Index index) const {
    return TruncateValue(values[index]);
}
int QxcDigitStats::Int(Index index) const {
    return TruncateValue(values[index]);
}

SsqRedStats ComputeSsqRedStats(const float* r) {
    SsqRedStats s;
    auto& v = s.values;
    for (int k = 0; k < 6; ++k) {
        const float x = r[k];
        v[IsEven(x) ? SsqRedStats::EvenCount : SsqRedStats::OddCount] += 1;
        v[x > 16 ? SsqRedStats::BigCount : SsqRedStats::SmallCount] += 1;
        v[x <= 11   ? SsqRedStats::Zone1Count
          : x <= 22 ? SsqRedStats::Zone2Count
                    : SsqRedStats::Zone3Count] += 1;
        v[SsqRedStats::RedSum] += x;
    }
    for (int k = 1; k < 6; ++k)
        if (TruncateValue(r[k] - r[k - 1]) == 1) v[SsqRedStats::ConsecutivePairs] += 1;
    v[SsqRedStats::Span] = r[5] - r[0];

    // Every pair of equal differences lowers n by one: a difference met k times costs
    // k * (k - 1) / 2.
    int d[15];
    int m = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            d[m++] = TruncateValue(r[j] - r[i]);
    int n = 15;
    for (int p = 0; p < 15; ++p)
        for (int q = p + 1; q < 15; ++q)
            if (d[p] == d[q]) --n;
    v[SsqRedStats::AcValue] = static_cast<float>(n - 5 < 0 ? 0 : n - 5);
    return s;
}

QxcDigitStats ComputeQxcDigitStats(const float* g) {
    QxcDigitStats s;
    auto& v = s.values;
    for (int k = 0; k < 7; ++k) {
        v[IsEven(g[k]) ? QxcDigitStats::EvenCount : QxcDigitStats::OddCount] += 1;
        v[QxcDigitStats::DigitSum] += g[k];
    }
    int counters[10] = {};
    auto count = [&counters](float x) {
        int t = TruncateValue(x);
        if (t >= 0 && t <= 9) ++counters[t];
    };
    for (int k = 1; k < 7; ++k) {
        const float step = g[k] - g[k - 1];
        if (step == 1.0f || step == -1.0f) {
            count(g[k]);
            count(g[k - 1]);
        }
    }
    int next = QxcDigitStats::ConsecutiveDigits;
    for (int e = 0; e < QxcDigitStats::ConsecutiveDigitSlots; ++e)
        v[next + e] = -1;
    const int end = QxcDigitStats::ConsecutiveDigits + QxcDigitStats::ConsecutiveDigitSlots;
    for (int digit = 0; digit <= 9 && next < end; ++digit)
        if (counters[digit] != 0) v[next++] = static_cast<float>(digit);
    return s;
}

std::string StatNumberText(float value) {
    return std::to_string(TruncateValue(value));
}

std::string SsqOddEvenText(const SsqRedStats& s) {
    return RatioText(s[SsqRedStats::OddCount], s[SsqRedStats::EvenCount]);
}

std::string SsqBigSmallText(const SsqRedStats& s) {
    return RatioText(s[SsqRedStats::BigCount], s[SsqRedStats::SmallCount]);
}

std::string SsqZoneText(const SsqRedStats& s) {
    return RatioText(s[SsqRedStats::Zone1Count], s[SsqRedStats::Zone2Count]) + " : " +
           StatNumberText(s[SsqRedStats::Zone3Count]);
}

std::string QxcOddEvenText(const QxcDigitStats& s) {
    return RatioText(s[QxcDigitStats::OddCount], s[QxcDigitStats::EvenCount]);
}

std::string QxcConsecutiveDigitsText(const QxcDigitStats& s) {
    std::string text;
    for (int e = 0; e < QxcDigitStats::ConsecutiveDigitSlots; ++e) {
        const float digit = s[QxcDigitStats::ConsecutiveDigits + e];
        if (digit < 0) break;
        text += StatNumberText(digit) + "  ";
    }
    return text;
}
