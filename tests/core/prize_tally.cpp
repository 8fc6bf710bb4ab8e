#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/PrizeCheck.h"

namespace {

const SsqPrizeDraw Draw{{3, 8, 14, 20, 27, 31}, 9, 12};
const SsqPrizeDraw DrawWithoutBonus{{3, 8, 14, 20, 27, 31}, 9, 0};

// A bet holding `common` of the draw's reds, the rest from reds the draw does not hold.
std::array<int, 6> BetWithCommon(int common) {
    const int drawn[] = {3, 8, 14, 20, 27, 31};
    const int other[] = {1, 2, 4, 5, 6, 7};
    std::array<int, 6> bet{};
    for (int i = 0; i < 6; ++i)
        bet[i] = i < common ? drawn[i] : other[i];
    std::sort(bet.begin(), bet.end());
    return bet;
}

TEST(GetPrizeTier, EveryRedCountWithTheDrawnBonusAndAnotherBlue) {
    struct Row {
        int common;
        int drawnBlue, bonusBlue, otherBlue, bonusBlueWithoutBonus;
    };
    // Blue 9 is drawn, 12 is the bonus (or nothing in the draw without bonus), 5 is neither.
    const Row rows[] = {
        {6, 1, 2, 2, 2}, {5, 3, 7, 4, 4}, {4, 4, 5, 5, 5}, {3, 5, 0, 0, 0},
        {2, 6, 0, 0, 0}, {1, 6, 0, 0, 0}, {0, 6, 0, 0, 0},
    };
    for (const Row& row : rows) {
        auto bet = BetWithCommon(row.common);
        EXPECT_EQ(GetPrizeTier(Draw, bet.data(), 9), row.drawnBlue) << row.common;
        EXPECT_EQ(GetPrizeTier(Draw, bet.data(), 12), row.bonusBlue) << row.common;
        EXPECT_EQ(GetPrizeTier(Draw, bet.data(), 5), row.otherBlue) << row.common;
        EXPECT_EQ(GetPrizeTier(DrawWithoutBonus, bet.data(), 12), row.bonusBlueWithoutBonus)
            << row.common;
    }
}

TEST(GetPrizeTier, RedsAreComparedAsSetsNotByPosition) {
    const int bet[6] = {31, 27, 20, 14, 8, 3};
    EXPECT_EQ(GetPrizeTier(Draw, bet, 9), 1);
}

// The plain grading of every bet, positions advanced last-first as the check enumerates them.
PrizeTally EnumerateTally(const SsqPrizeDraw& draw, const std::vector<int>& reds,
                          const std::vector<int>& blues) {
    PrizeTally tally{};
    const int n = static_cast<int>(reds.size());
    if (n < 6) return tally;
    int pos[6] = {0, 1, 2, 3, 4, 5};
    for (;;) {
        int bet[6];
        for (int i = 0; i < 6; ++i)
            bet[i] = reds[pos[i]];
        for (int b : blues)
            ++tally[GetPrizeTier(draw, bet, b)];
        int i = 5;
        while (i >= 0 && pos[i] == n - 6 + i)
            --i;
        if (i < 0) break;
        ++pos[i];
        for (int j = i + 1; j < 6; ++j)
            pos[j] = pos[j - 1] + 1;
    }
    return tally;
}

std::vector<int> RandomSubset(std::mt19937& rng, int top, int count) {
    std::vector<int> all(top);
    for (int i = 0; i < top; ++i)
        all[i] = i + 1;
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(count);
    std::sort(all.begin(), all.end());
    return all;
}

SsqPrizeDraw RandomDraw(std::mt19937& rng) {
    SsqPrizeDraw d;
    auto reds = RandomSubset(rng, 33, 6);
    std::copy(reds.begin(), reds.end(), d.reds.begin());
    d.blue = std::uniform_int_distribution<int>(1, 16)(rng);
    d.bonus = std::uniform_int_distribution<int>(0, 16)(rng); // 0 = none; may equal the blue
    return d;
}

// A random ticket that often holds many of the draw's reds and its blue or bonus blue, so that
// the high tiers come up.
void RandomTicket(std::mt19937& rng, const SsqPrizeDraw& draw, std::vector<int>& reds,
                  std::vector<int>& blues) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::array<bool, 34> red{};
    std::array<int, 6> order = draw.reds;
    std::shuffle(order.begin(), order.end(), rng);
    int drawn = pick(0, 6);
    for (int i = 0; i < drawn; ++i)
        if (order[i] >= 1 && order[i] <= 33) red[order[i]] = true;
    int n = pick(6, 14);
    for (int count = 0;; count = 0) {
        for (bool t : red)
            count += t;
        if (count >= n) break;
        red[pick(1, 33)] = true;
    }
    std::array<bool, 17> blue{};
    if (draw.blue >= 1 && draw.blue <= 16 && pick(0, 1)) blue[draw.blue] = true;
    if (draw.bonus >= 1 && draw.bonus <= 16 && pick(0, 1)) blue[draw.bonus] = true;
    for (int extra = pick(0, 5); extra > 0; --extra)
        blue[pick(1, 16)] = true;
    reds.clear();
    blues.clear();
    for (int v = 1; v <= 33; ++v)
        if (red[v]) reds.push_back(v);
    for (int v = 1; v <= 16; ++v)
        if (blue[v]) blues.push_back(v);
}

TEST(TallyPrizes, EqualsThePlainEnumerationOnRandomTickets) {
    std::mt19937 rng(20070101);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    PrizeTally seen{}; // which tiers the tickets reached, so the comparison is not vacuous
    for (int t = 0; t < 600; ++t) {
        SsqPrizeDraw draw = RandomDraw(rng);
        if (t % 10 == 0) draw.reds = {5, 5, 9, 9, 9, 40}; // damaged slot: repeats, out of range
        if (t % 10 == 1) draw.reds = {0, 2, 4, 6, 8, -3};
        if (t % 10 == 2) draw.bonus = draw.blue;
        std::vector<int> reds, blues;
        RandomTicket(rng, draw, reds, blues);
        if (blues.empty()) blues.push_back(pick(1, 16));
        PrizeTally expected = EnumerateTally(draw, reds, blues);
        ASSERT_EQ(TallyPrizes(draw, reds, blues), expected) << "ticket " << t;
        for (int i = 0; i < PrizeTierCount; ++i)
            seen[i] += expected[i] > 0;
    }
    for (int i = 0; i < PrizeTierCount; ++i)
        EXPECT_GT(seen[i], 10) << "tier " << i;
}

TEST(TallyPrizes, EqualsThePlainEnumerationOnTheFullTicket) {
    std::vector<int> reds(33), blues(16);
    for (int i = 0; i < 33; ++i)
        reds[i] = i + 1;
    for (int i = 0; i < 16; ++i)
        blues[i] = i + 1;
    PrizeTally fast = TallyPrizes(Draw, reds, blues);
    EXPECT_EQ(fast, EnumerateTally(Draw, reds, blues));
    int64_t all = 0;
    for (int32_t c : fast)
        all += c;
    EXPECT_EQ(all, 17721088);
    EXPECT_EQ(fast[1], 1);
    EXPECT_EQ(fast[2], 15);
    EXPECT_EQ(fast[7], 6 * 27); // five drawn reds, one other red, the bonus blue
}

TEST(TallyPrizes, EqualsThePlainEnumerationAgainstEveryRealDraw) {
    std::ifstream in(std::string(VANTORIC_DATA_DIR) + "/ssq-2003-2010.txt");
    ASSERT_TRUE(in) << "history file missing";
    std::mt19937 rng(2010153);
    std::string line;
    int draws = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int id;
        SsqPrizeDraw draw;
        if (!(fields >> id)) continue;
        for (int& r : draw.reds)
            fields >> r;
        if (!(fields >> draw.blue)) continue;
        ++draws;
        auto reds = RandomSubset(rng, 33, std::uniform_int_distribution<int>(6, 10)(rng));
        auto blues = RandomSubset(rng, 16, std::uniform_int_distribution<int>(1, 4)(rng));
        ASSERT_EQ(TallyPrizes(draw, reds, blues), EnumerateTally(draw, reds, blues)) << id;
    }
    EXPECT_EQ(draws, 1132);
}

TEST(TallyPrizes, CompoundTicketsOfTheDraw) {
    // Seven reds holding the six drawn ones, with the drawn blue: one first and six third prizes.
    PrizeTally t = TallyPrizes(Draw, {1, 3, 8, 14, 20, 27, 31}, {9});
    EXPECT_EQ(t, (PrizeTally{0, 1, 0, 6, 0, 0, 0, 0}));
    // The drawn blue alone wins the sixth prize even without a common red.
    t = TallyPrizes(Draw, {1, 2, 4, 5, 6, 7}, {9});
    EXPECT_EQ(t, (PrizeTally{0, 0, 0, 0, 0, 0, 1, 0}));
    // Five common reds: the bonus blue gives the holiday prize only when the draw has one.
    t = TallyPrizes(Draw, {1, 3, 8, 14, 20, 27}, {12});
    EXPECT_EQ(t, (PrizeTally{0, 0, 0, 0, 0, 0, 0, 1}));
    t = TallyPrizes(DrawWithoutBonus, {1, 3, 8, 14, 20, 27}, {12});
    EXPECT_EQ(t, (PrizeTally{0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(FormatPrizeReport, TenLinesWithTheTalliesAndTotals) {
    const PrizeTally tally{100, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(FormatPrizeReport(tally), "＝＝＝＝＝＝中奖情况＝＝＝＝＝＝\n"
                                        "  一等奖(500万)：\t1注\n"
                                        "  二等奖(???万)：\t2注\n"
                                        "  三等奖(3000)：\t3注\n"
                                        "  四等奖( 200)：\t4注\n"
                                        "  五等奖(  10)：\t5注\n"
                                        "  六等奖(   5)：\t6注\n"
                                        "快乐假日(3000)：\t7注\n"
                                        "＝＝＝＝＝＝统计数据＝＝＝＝＝＝\n"
                                        "共投：128注， 中奖：28注!");
}

} // namespace
