#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CliRun.h"
#include "PrizeReports.h"
#include "StoreFixture.h"

namespace {

const std::string Report7 = SevenBetReport + "\n";

class PrizeCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeFirstStore();
        DrawRecord older = SsqDraw({1, 2, 3, 4, 5, 6, 16});
        DrawRecord newest = SsqDraw({3, 8, 14, 20, 27, 31, 9}, 12);
        ASSERT_EQ(StoreSetRecord(1, 2009, 150, older.data()), StoreOk);
        ASSERT_EQ(StoreSetRecord(1, 2010, 2, newest.data()), StoreOk);
        store_ = dir_.File("DerevadEzor");
        ASSERT_EQ(StoreSaveFile(store_.c_str()), StoreOk);
        StoreReset();
        bytes_ = ReadBytes(store_);
    }
    ScopedTempDir dir_;
    std::string store_;
    std::string bytes_;
};

TEST_F(PrizeCliTest, ChecksThePrefilledNewestDraw) {
    CliRun run = RunCli(store_, "check --reds 1,3,8,14,20,27,31 --blues 9");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Report7);
    EXPECT_EQ(ReadBytes(store_), bytes_);
}

TEST_F(PrizeCliTest, TypedIssueAndFailures) {
    struct Case {
        const char* args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"check --reds 1,2,3,4,5,6 --blues 16 --issue 2009150", 0, ""},
        {"check --reds 1,2,3,4,5 --blues 16", 1, "选择的红球少于6个，不能兑奖!\n"},
        {"check --reds 1,2,3,4,5,6 --blues ''", 1, "选择的蓝球少于1个，不能兑奖!\n"},
        {"check --reds 1,2,3,4,5,6 --blues 1 --issue 2005000", 1, "输入的期号非法!\n"},
        {"check --reds 1,2,3,4,5,6 --blues 1 --issue 2011001", 1, "没有这一期数据!\n"},
        {"check --reds 1,2,3,4,5,6 --blues 1 --issue 2010003", 1,
         "没有这一期开奖数据，无法兑奖 !\n"},
        // A failed field ends the check with its message alone.
        {"check --reds 1,2,3,4,5,6 --blues 1 --issue 'x'", 1, "请键入一个整数。\n"},
        {"check --reds 1,2,3,4,5,6 --blues 1 --issue abc", 1, "请键入一个整数。\n"},
        {"check --reds 1,2,3,4,5,6 --blues 1 --issue 2003001", 1,
         "“请填入一个在2004001和2014200之间的整数。”\n"},
    };
    for (const Case& c : cases) {
        CliRun run = RunCli(store_, c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        if (c.status == 0)
            EXPECT_NE(run.out.find("一等奖(500万)：\t1注\n"), std::string::npos) << c.args;
        else
            EXPECT_EQ(run.out, c.out) << c.args;
    }
    EXPECT_EQ(ReadBytes(store_), bytes_);
}

TEST_F(PrizeCliTest, BadArgumentsAreUsageErrors) {
    const char* cases[] = {
        "check --reds 1,2,3,4,5,6",
        "check --blues 1",
        "check --reds 0,2,3,4,5,6 --blues 1",
        "check --reds 1,2,3,4,5,34 --blues 1",
        "check --reds 1,2,3,4,5,6 --blues 17",
        "check --reds 1,,3 --blues 1",
        "check --reds 1,2,3,4,5,6 --blues 1 --issue",
        "check --reds 1 --blues 1 --what 3",
    };
    for (const char* args : cases)
        EXPECT_EQ(RunCli(store_, args).status, 2) << args;
}

} // namespace
