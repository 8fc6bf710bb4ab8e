// Start-up and shutdown of the main window: the store file found or not, the first program
// state, and when the store file is written at exit.
#include <QCoreApplication>

#include "app/Commands.h"
#include "app/Vantoric.h"
#include "app_fixture.h"
#include "history/HistoryFile.h"

namespace {

using StartupTest = AppTest;

TEST_F(StartupTest, WithoutStoreFileOneMessageEmptyListAndNothingWrittenAtClose) {
    auto frame = Start();
    EXPECT_EQ(seam.texts(), QStringList{MissingStoreText});
    EXPECT_TRUE(frame->view()->LoadFailed());
    EXPECT_EQ(State().CurrentYear, 0);
    EXPECT_EQ(State().CurrentIssue, 0);
    EXPECT_EQ(State().CurrentLottery, GroupOf(LotteryKind::Ssq));
    // The columns are there, without any row.
    EXPECT_EQ(Model(*frame)->columnCount(), 16);
    EXPECT_EQ(Model(*frame)->rowCount(), 0);

    frame->close();
    EXPECT_FALSE(std::filesystem::exists(storePath()));
    EXPECT_FALSE(std::filesystem::exists(storePath() + ".bak"));
    EXPECT_EQ(seam.texts().size(), 1);
}

TEST_F(StartupTest, LoadedStoreGivesTheFirstStateAndIsNotRewrittenWithoutChanges) {
    WriteStore([] {
        ASSERT_EQ(WriteDraw(LotteryKind::Ssq, 2009, 1, SsqDraw({1, 2, 3, 4, 5, 6, 7}).data()), 0);
    });
    AgeStoreFile();
    const std::string before = ReadBytes(storePath());
    State().SsqPickDraw.fill(0);
    State().QxcPickDraw.fill(9);
    State().DataModified = true; // left over from an earlier run in this process

    auto frame = Start();
    EXPECT_TRUE(seam.log.empty());
    EXPECT_EQ(State().CurrentYear, 2007);
    EXPECT_EQ(State().CurrentIssue, 1);
    EXPECT_FALSE(State().DataModified);
    EXPECT_EQ(State().SsqPickDraw, (std::array<int, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(State().QxcPickDraw, (std::array<int, 10>{0, 1, 2, 3, 4, 5, 6, 0, 0, 0}));
    EXPECT_EQ(State().StoreFilePath, storePath());
    EXPECT_EQ(Model(*frame)->rowCount(), 1);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vantoric-彩票分析工具(双色球、七星彩)"));

    // Scratch records of the analyses alone do not make the store worth writing.
    const float row[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(StoreAddRecord(1, MultiPickScratchKey, 6, row), StoreOk);
    frame->close();
    EXPECT_TRUE(StoreFileAged());
    EXPECT_EQ(ReadBytes(storePath()), before);
}

TEST_F(StartupTest, DeleteRewritesTheStoreOnceAtExitWithoutScratchKeys) {
    WriteStore([] {
        for (int issue = 1; issue <= 3; ++issue)
            ASSERT_EQ(WriteDraw(LotteryKind::Ssq, 2009, issue,
                                SsqDraw({1, 2, 3, 4, 5, issue + 6, 9}).data()),
                      0);
    });
    AgeStoreFile();
    auto frame = Start();
    const float row[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(StoreAddRecord(1, MultiPickScratchKey, 6, row), StoreOk);
    ASSERT_EQ(StoreAddRecord(1, SsqPickScratchKey, 6, row), StoreOk);
    ASSERT_EQ(StoreAddRecord(2, QxcPickScratchKey, 6, row), StoreOk);
    ASSERT_EQ(StoreAddRecord(1, MultiPickMatchKey, 6, row), StoreOk);

    seam.answers = {true};
    choose = QStringLiteral("删除本期数据");
    RightClickRow(*frame, "2009002");
    EXPECT_EQ(seam.texts(), QStringList{QStringLiteral("确认要删除本条数据")});
    EXPECT_TRUE(State().DataModified);
    EXPECT_TRUE(StoreFileAged()) << "written before exit";
    frame->close();
    EXPECT_FALSE(StoreFileAged());

    StoreInit();
    ASSERT_EQ(StoreLoadFile(storePath().c_str()), StoreOk);
    DrawRecord slot{};
    ASSERT_TRUE(ReadDraw(LotteryKind::Ssq, 2009, 2, slot.data()));
    EXPECT_FALSE(IsFilledSlot(LotteryKind::Ssq, slot.data()));
    ASSERT_TRUE(ReadDraw(LotteryKind::Ssq, 2009, 3, slot.data()));
    EXPECT_TRUE(IsFilledSlot(LotteryKind::Ssq, slot.data()));
    auto count = [](int group, int key) {
        int n = -1;
        EXPECT_EQ(StoreCountRecords(group, key, &n), StoreOk);
        return n;
    };
    EXPECT_EQ(count(1, MultiPickScratchKey), 0);
    EXPECT_EQ(count(1, SsqPickScratchKey), 0);
    EXPECT_EQ(count(2, QxcPickScratchKey), 0);
    EXPECT_EQ(count(1, MultiPickMatchKey), 1);
    StoreReset();
}

TEST_F(StartupTest, DamagedStoreIsKeptAsBakBeforeTheNewStoreIsWritten) {
    const std::string damaged = "not a store file at all";
    dir.Write("DerevadEzor", damaged);
    const std::string history = dir.Write("in.txt", "ssq\r\n2009001 01 02 03 04 05 06 07 \r\n");
    {
        auto frame = Start();
        EXPECT_EQ(seam.texts(), QStringList{MissingStoreText});
        // With nothing changed the damaged file is left exactly as it is.
        frame->close();
    }
    EXPECT_EQ(ReadBytes(storePath()), damaged);
    EXPECT_FALSE(std::filesystem::exists(storePath() + ".bak"));

    for (int run = 0; run < 2; ++run) {
        // The second run finds the .bak of the first one taken: it is never overwritten.
        dir.Write("DerevadEzor", damaged + std::to_string(run));
        auto frame = Start();
        seam.files = {QString::fromStdString(history)};
        Trigger(*frame, CmdSsqImport);
        EXPECT_TRUE(State().DataModified);
        frame->close();
    }
    EXPECT_EQ(ReadBytes(storePath() + ".bak"), damaged + "0");
    EXPECT_EQ(ReadBytes(storePath() + ".bak.1"), damaged + "1");
    // The store written in place of the damaged one can be loaded again.
    StoreInit();
    EXPECT_EQ(StoreLoadFile(storePath().c_str()), StoreOk);
    StoreReset();
}

TEST_F(StartupTest, MissingStoreAndAnImportWriteTheEmptyStoreThatLoadsNextTime) {
    const std::string history = dir.Write("in.txt", "ssq\r\n2009001 01 02 03 04 05 06 07 \r\n");
    {
        auto frame = Start();
        seam.files = {QString::fromStdString(history)};
        Trigger(*frame, CmdSsqImport);
        // Nothing could be stored: there is no group to store into.
        EXPECT_EQ(seam.texts(), QStringList{MissingStoreText});
        EXPECT_TRUE(State().DataModified);
        frame->close();
    }
    ASSERT_TRUE(std::filesystem::exists(storePath()));
    EXPECT_FALSE(std::filesystem::exists(storePath() + ".bak"));
    seam.clear();
    auto frame = Start();
    EXPECT_TRUE(seam.log.empty());
    EXPECT_EQ(Model(*frame)->rowCount(), 0);
    Trigger(*frame, CmdShowQxc);
    EXPECT_EQ(Model(*frame)->rowCount(), 0);
}

TEST_F(StartupTest, ApplicationShowsTheWindowMaximisedWithItsTitle) {
    WriteStore();
    CVantoricApp app(QString::fromStdString(storePath()));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vantoric-彩票分析工具(双色球、七星彩)"));
    EXPECT_EQ(QCoreApplication::organizationName(),
              QStringLiteral("Local AppWizard-Generated Applications"));
    EXPECT_TRUE(seam.log.empty());
}

} // namespace
