#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "StoreFixture.h"
#include "history/GbkText.h"
#include "history/HistoryFile.h"
#include "history/PublicHistory.h"

namespace {

constexpr LotteryKind Ssq = LotteryKind::Ssq;

struct Draw {
    std::string id;                   // seven digits
    std::vector<std::string> numbers; // six reds and the blue, as the history file writes them
};

std::vector<Draw> History2020() {
    std::ifstream in(std::string(VANTORIC_DATA_DIR) + "/ssq-2003-2020.txt");
    std::vector<Draw> draws;
    std::string line;
    std::getline(in, line); // marker
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Draw d;
        if (!(fields >> d.id)) continue;
        std::string n;
        while (fields >> n)
            d.numbers.push_back(n);
        draws.push_back(d);
    }
    return draws;
}

std::string Plain(const std::string& n) {
    return std::to_string(std::stoi(n));
}

std::map<int, DrawRecord> FilledSlots() {
    std::map<int, DrawRecord> filled;
    for (int year = SsqFirstYear; year <= 2020; ++year)
        for (int issue = 1; issue <= SlotCount(Ssq, year); ++issue) {
            DrawRecord r;
            if (ReadDraw(Ssq, year, issue, r.data()) && IsFilledSlot(Ssq, r.data()))
                filled[DrawId(year, issue)] = r;
        }
    return filled;
}

// Every layout written from the same 2,513 draws stores exactly what the history file stores.
TEST(PublicHistory, EveryLayoutOfTheSameHistoryImportsToTheSameStore) {
    const ScopedLastYear raised(2020);
    const std::vector<Draw> draws = History2020();
    ASSERT_EQ(draws.size(), 2513u);
    MakeFirstStore();
    ReadHistoryFile(std::string(VANTORIC_DATA_DIR) + "/ssq-2003-2020.txt", Ssq);
    const std::map<int, DrawRecord> expected = FilledSlots();
    ASSERT_EQ(expected.size(), 2513u);

    using Writer = std::function<std::string(const Draw&, size_t index)>;
    struct Layout {
        const char* name;
        std::string head;
        Writer line;
        bool newestFirst;
        bool gbk = false;
    };
    const std::vector<Layout> layouts = {
        {"CSV, UTF-8 with BOM, dates, newest first",
         "\xEF\xBB\xBF期号,开奖日期,红球1,红球2,红球3,红球4,红球5,红球6,蓝球\r\n",
         [](const Draw& d, size_t) {
             std::string s = d.id + ",2020-01-0" + d.id.substr(6, 1);
             for (const std::string& n : d.numbers)
                 s += "," + Plain(n);
             return s + "\r\n";
         },
         true},
        {"CSV, GBK, 期数 and 红球_1, an index column named by an empty cell",
         ",期数,红球_1,红球_2,红球_3,红球_4,红球_5,红球_6,蓝球\n",
         [](const Draw& d, size_t i) {
             std::string s = std::to_string(i) + "," + d.id;
             for (const std::string& n : d.numbers)
                 s += ",\"" + n + "\"";
             return s + "\n";
         },
         false, true},
        {"CSV, columns in another order, an unnamed index column, no date",
         "蓝球,红球6,红球5,红球4,红球3,红球2,红球1,期号\n",
         [](const Draw& d, size_t i) {
             std::string s = std::to_string(i);
             for (int k = 6; k >= 0; --k)
                 s += "," + d.numbers[k];
             return s + "," + d.id + "\n";
         },
         true},
        {"blanks, 5-digit issues, dates and more columns", "期号 开奖日期 红球 蓝球 销售额\n\n",
         [](const Draw& d, size_t) {
             std::string s = d.id.substr(2) + "  2020/01/01\t";
             for (const std::string& n : d.numbers)
                 s += n + " ";
             return s + "356123456 0\n";
         },
         false},
        {"ISSUE r1,..,r6+BLUE", "",
         [](const Draw& d, size_t) {
             std::string s = d.id + " ";
             for (int k = 0; k < 6; ++k)
                 s += (k ? "," : "") + d.numbers[k];
             return s + "+" + d.numbers[6] + "\n";
         },
         true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::string text = layout.head;
        for (size_t i = 0; i < draws.size(); ++i)
            text += layout.line(layout.newestFirst ? draws[draws.size() - 1 - i] : draws[i], i);
        if (layout.gbk) {
            text = Utf8ToGbk(text).value();
            ASSERT_NE(GbkToUtf8(text), std::optional<std::string>(text)); // really not UTF-8
        }
        MakeFirstStore();
        const PublicImport import = ImportPublicSsqText(text);
        EXPECT_EQ(import.failure, "");
        EXPECT_EQ(import.stored, 2513);
        EXPECT_TRUE(import.refused.empty());
        EXPECT_EQ(FilledSlots(), expected);
    }
    StoreReset();
}

TEST(PublicHistory, RefusedLinesAreReportedByNumberAndTheOthersStored) {
    MakeFirstStore();
    const std::string text = "期号 红球 蓝球\n"                    // 1 header: skipped
                             "2009001 05 01 33 12 20 07 16\n"      // 2 stored, reds sorted
                             "\n"                                  // 3 blank: skipped
                             "2009002 1 2 3 4 5 5 6\n"             // 4
                             "2009003 1 2 3 4 5 34 6\n"            // 5
                             "2009004 1 2 3 4 5 6 17\n"            // 6
                             "2009005 1 2 3 4 5 6\n"               // 7
                             "2011001 1 2 3 4 5 6 7\n"             // 8
                             "2002001 1 2 3 4 5 6 7\n"             // 9
                             "2009156 1 2 3 4 5 6 7\n"             // 10
                             "2009000 1 2 3 4 5 6 7\n"             // 11
                             "200901 1 2 3 4 5 6 7\n"              // 12
                             "2009x07 1 2 3 4 5 6 7\n"             // 13
                             "2009008 1 2 3 4 5 six 7\n"           // 14
                             "2009009 1 2 3 4 5 6 0\n"             // 15
                             "# a note\n"                          // 16 skipped
                             "09010 2010-05-01 1,2,3,4,5,6+7\r\n"; // 17 stored
    const PublicImport import = ImportPublicSsqText(text);
    EXPECT_EQ(import.stored, 2);
    const std::vector<std::string> expected = {"成功添加2条记录!",
                                               "第4行: 红球重复",
                                               "第5行: 红球应在1到33之间",
                                               "第6行: 蓝球应在1到16之间",
                                               "第7行: 号码个数不对",
                                               "第8行: 年份应在2003到2010之间",
                                               "第9行: 年份应在2003到2010之间",
                                               "第10行: 期号应在1到155之间",
                                               "第11行: 期号应在1到155之间",
                                               "第12行: 期号无法识别",
                                               "第13行: 期号无法识别",
                                               "第14行: 号码无法识别",
                                               "第15行: 蓝球应在1到16之间"};
    std::vector<std::string> texts;
    for (const Message& m : PublicImportMessages(import))
        texts.push_back(m.text);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(StoredSlot(Ssq, 2009, 1), SsqDraw({1, 5, 7, 12, 20, 33, 16}));
    EXPECT_EQ(StoredSlot(Ssq, 2009, 10), SsqDraw({1, 2, 3, 4, 5, 6, 7}));
    for (int issue = 2; issue <= 9; ++issue)
        EXPECT_EQ(StoredSlot(Ssq, 2009, issue), EmptySlot(Ssq)) << issue;
    EXPECT_EQ(SlotCount(Ssq, 2011), 0);

    EXPECT_EQ(PublicImportSummary(import, 3).text,
              "成功添加2条记录!\n12行未能导入:\n第4行: 红球重复\n第5行: 红球应在1到33之间\n"
              "第6行: 蓝球应在1到16之间\n……");
    EXPECT_EQ(PublicImportSummary(PublicImport{"", 5, {}}, 3).text, "成功添加5条记录!");
    StoreReset();
}

TEST(PublicHistory, AFileThatCannotBeReadStoresNothing) {
    MakeFirstStore();
    ScopedTempDir dir;
    struct Case {
        const char* name;
        std::string path;
        const char* failure;
    };
    const std::vector<Case> cases = {
        {"missing", dir.File("missing.csv"), HistoryOpenReadFailedText},
        {"a folder", dir.path().string(), HistoryOpenReadFailedText},
        {"neither UTF-8 nor GBK", dir.Write("x.txt", "2009001 1 2 3 4 5 6 7\n\xFF\xFF\n"),
         PublicEncodingText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PublicImport import = ImportPublicSsqFile(c.path);
        EXPECT_EQ(import.failure, c.failure);
        EXPECT_EQ(import.stored, 0);
        ASSERT_EQ(PublicImportMessages(import).size(), 1u);
        EXPECT_EQ(PublicImportMessages(import)[0].text, c.failure);
    }
    EXPECT_EQ(StoredSlot(Ssq, 2009, 1), EmptySlot(Ssq));
    StoreReset();
}

TEST(PublicHistory, CliSavesOnlyWhatWasStored) {
    ScopedTempDir dir;
    const std::string store = dir.File("DerevadEzor");
    ASSERT_EQ(RunCli(store, "init").status, 0);
    const std::string good = dir.Write("good.csv", "期号,红球1,红球2,红球3,红球4,红球5,红球6,蓝球\n"
                                                   "25001,1,2,3,4,5,6,7\n");
    CliRun run = RunCli(store, "import-any ssq '" + good + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "成功添加0条记录!\n第2行: 年份应在2003到2010之间\n");

    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(store, old);
    EXPECT_EQ(RunCli(store, "import-any ssq '" + dir.File("none.csv") + "'").out,
              std::string(HistoryOpenReadFailedText) + "\n");
    EXPECT_EQ(std::filesystem::last_write_time(store), old);

    run = RunCli(store, "--last-year 2025 import-any ssq '" + good + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "成功添加1条记录!\n");
    EXPECT_NE(std::filesystem::last_write_time(store), old);
    EXPECT_NE(RunCli(store, "--last-year 2025 list ssq").out.find("\n2025001\t1\t2\t3\t4\t5\t6\t7"),
              std::string::npos);
    EXPECT_EQ(RunCli(store, "import-any qxc '" + good + "'").status, 2);
}

} // namespace
