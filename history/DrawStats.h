// Statistics shown beside every draw and used by the filters and analyses: computed over the
// six reds of a double-colour-ball record or the seven digits of a seven-star record.
#pragma once

#include <array>
#include <string>

struct SsqRedStats {
    enum Index : int {
        OddCount = 0,
        EvenCount = 1,
        BigCount = 2,
        SmallCount = 3,
        Zone1Count = 4,
        Zone2Count = 5,
        Zone3Count = 6,
        RedSum = 7,
        ConsecutivePairs = 8,
        Span = 9,
        AcValue = 10,
    };
    static constexpr int Size = 15; // entries 11..14 stay 0
    std::array<float, Size> values{};

    float operator[](int index) const { return values[index]; }
    int Int(Index index) const; // truncated toward zero
};

struct QxcDigitStats {
    enum Index : int {
        OddCount = 0,
        EvenCount = 1,
        DigitSum = 2,
        ConsecutiveDigits = 3, // entries 3..9: digits ascending, then -1
    };
    static constexpr int Size = 20; // entries 10..19 stay 0
    static constexpr int ConsecutiveDigitSlots = 7;
    std::array<float, Size> values{};

    float operator[](int index) const { return values[index]; }
    int Int(Index index) const;
};

// Reads values 0..5 (reds, positional: the record's ascending order is trusted, not sorted).
SsqRedStats ComputeSsqRedStats(const float* record);
// Reads values 0..6 in position order.
QxcDigitStats ComputeQxcDigitStats(const float* record);

// Display forms, as the list and the result views write them.
std::string StatNumberText(float value);                          // "%d" of the truncated value
std::string SsqOddEvenText(const SsqRedStats& stats);             // "4 : 2"
std::string SsqBigSmallText(const SsqRedStats& stats);            // "2 : 4"
std::string SsqZoneText(const SsqRedStats& stats);                // "3 : 2 : 1"
std::string QxcOddEvenText(const QxcDigitStats& stats);           // "4 : 3"
std::string QxcConsecutiveDigitsText(const QxcDigitStats& stats); // "0  1  3  " or ""
