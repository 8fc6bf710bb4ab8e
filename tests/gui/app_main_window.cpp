// The main window: menu, both toolbars with their states, the lottery switch and the commands
// that hand over to dialogs.
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/AboutDlg.h"
#include "app_fixture.h"

namespace {

const std::vector<int> SsqCommands{32781, 32779, 32783, 32782, 32784, 32778, 32796};
const std::vector<int> QxcCommands{32776, 32780, 32785, 32787, 32786, 32788};

class MainWindowTest : public AppTest {
  protected:
    void SetUp() override {
        WriteStore([] {
            for (int issue = 1; issue <= 90; ++issue)
                ASSERT_EQ(WriteDraw(LotteryKind::Ssq, 2007, issue,
                                    SsqDraw({2, 4, 11, 17, 23, 30, 5}).data()),
                          0);
            ASSERT_EQ(WriteDraw(LotteryKind::Qxc, 2006, 12, QxcDraw({0, 1, 2, 3, 4, 5, 6}).data()),
                      0);
        });
    }

    static void ExpectStates(CMainFrame& frame, int lottery) {
        frame.updateCommandStates();
        EXPECT_TRUE(frame.commandAction(32772)->isEnabled());
        EXPECT_TRUE(frame.commandAction(32773)->isEnabled());
        EXPECT_EQ(frame.commandAction(32772)->isChecked(), lottery == 1);
        EXPECT_EQ(frame.commandAction(32773)->isChecked(), lottery == 2);
        for (int id : SsqCommands)
            EXPECT_EQ(frame.commandAction(id)->isEnabled(), lottery == 1) << id;
        for (int id : QxcCommands)
            EXPECT_EQ(frame.commandAction(id)->isEnabled(), lottery == 2) << id;
    }
};

QStringList ToolBarTexts(QToolBar* bar) {
    QStringList out;
    for (QAction* action : bar->actions())
        out << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return out;
}

TEST_F(MainWindowTest, ToolbarsMenuAndAboutBox) {
    auto frame = Start();
    EXPECT_EQ(ToolBarTexts(frame->ssqToolBar()),
              (QStringList{"   双色球   ", "|", "单个添加", "批量添加", "画图", "单选分析",
                           "复选分析", "数据备份", "其他功能"}));
    EXPECT_EQ(ToolBarTexts(frame->qxcToolBar()),
              (QStringList{"   七星彩   ", "|", "单个添加", "批量添加", "画图", "单选分析",
                           "复选分析", "数据备份"}));
    for (QToolBar* bar : {frame->ssqToolBar(), frame->qxcToolBar()}) {
        EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_EQ(bar->iconSize(), QSize(16, 16));
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(bar->isMovable()); // the gripper
        EXPECT_FALSE(bar->isFloatable());
        for (QAction* action : bar->actions()) {
            if (action->isSeparator()) continue;
            EXPECT_FALSE(action->icon().isNull());
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            ASSERT_NE(button, nullptr);
            // The label as written, spaces included: they are what widens the lottery buttons.
            EXPECT_EQ(button->text(), action->text());
            EXPECT_GE(button->width(), 50);
            EXPECT_GE(button->height(), 36);
            EXPECT_TRUE(button->autoRaise());
        }
    }
    EXPECT_EQ(frame->findChild<QStatusBar*>(), nullptr);
    // Nothing offers to hide a toolbar.
    EXPECT_EQ(frame->createPopupMenu(), nullptr);

    QStringList menus;
    for (QAction* menu : frame->menuBar()->actions()) {
        menus << menu->text();
        for (QAction* item : menu->menu()->actions())
            menus << item->text();
    }
    EXPECT_EQ(menus, (QStringList{"文件(&F)", "退出(&X)", "帮助(&H)", "关于 Vantoric(&A)..."}));

    CAboutDlg about(frame.get());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Vantoric 彩票分析软件"));
    EXPECT_EQ(about.findChild<QLabel*>("version")->text(), QStringLiteral("Vantoric 3.101版"));
    EXPECT_TRUE(about.findChild<QLabel*>("contact")->text().startsWith(QStringLiteral("请联系：")));
    EXPECT_TRUE(about.findChild<QLabel*>("contact")->text().contains('@'));
    // The store file in use: its name always shows, the whole path in the tooltip.
    auto* store = about.findChild<QLabel*>("store");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->text().startsWith(QStringLiteral("数据文件：")));
    EXPECT_TRUE(store->text().endsWith(QStringLiteral("/DerevadEzor")));
    EXPECT_EQ(store->toolTip(), QString::fromStdString(storePath()));
    auto* close = about.findChild<QPushButton*>("1");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("关闭"));
    about.show();
    close->click();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(MainWindowTest, ExitClosesTheWindowThroughShutdown) {
    auto frame = Start();
    choose = QStringLiteral("删除本期数据");
    seam.answers = {true};
    AgeStoreFile();
    RightClickRow(*frame, "2007001");
    frame->findChild<QAction*>("57665")->trigger();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(StoreFileAged());
}

TEST_F(MainWindowTest, StatesAfterStartUpAndAfterEachSwitch) {
    auto frame = Start();
    ExpectStates(*frame, 1);

    Trigger(*frame, 32773);
    EXPECT_EQ(State().CurrentLottery, 2);
    ExpectStates(*frame, 2);
    ASSERT_EQ(Model(*frame)->columnCount(), 12);
    EXPECT_EQ(Model(*frame)->headerData(1, Qt::Horizontal).toString(), QStringLiteral("1号球"));
    EXPECT_EQ(Cell(*frame, 0, 0), "2006012");
    EXPECT_EQ(List(*frame)->columnWidth(0), 100);

    // A command of the lottery not shown cannot run: its action is disabled.
    RecordingOpener ssqChart(32783);
    Trigger(*frame, 32783);
    EXPECT_EQ(ssqChart.count(), 0);

    Trigger(*frame, 32772);
    ExpectStates(*frame, 1);
    EXPECT_EQ(Model(*frame)->columnCount(), 16);
    EXPECT_EQ(Cell(*frame, 0, 0), "2007090");
}

TEST_F(MainWindowTest, ShownLotteryButtonKeepsTheListAsItIs) {
    auto frame = Start();
    int resets = 0;
    QObject::connect(Model(*frame), &QAbstractItemModel::modelReset, [&] { ++resets; });
    List(*frame)->selectRow(40);
    List(*frame)->scrollTo(Model(*frame)->index(60, 0));
    const int scroll = List(*frame)->verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);

    Trigger(*frame, 32772);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(List(*frame)->selectionModel()->selectedRows().value(0).row(), 40);
    EXPECT_EQ(List(*frame)->verticalScrollBar()->value(), scroll);
    ExpectStates(*frame, 1);

    Trigger(*frame, 32773);
    Trigger(*frame, 32773);
    EXPECT_EQ(resets, 1);
    ExpectStates(*frame, 2);
}

TEST_F(MainWindowTest, IdleRefreshFollowsTheProgramState) {
    auto frame = Start();
    State().CurrentLottery = 2; // changed behind the toolbars' back
    // A real event loop, so that it goes idle.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(frame->commandAction(32773)->isChecked());
    EXPECT_FALSE(frame->commandAction(32781)->isEnabled());
    EXPECT_TRUE(frame->commandAction(32776)->isEnabled());
    State().CurrentLottery = 1;
}

TEST_F(MainWindowTest, SingleEntryOpensOnTheNextIssueAndRebuildsOnlyAfterAChange) {
    auto frame = Start();
    RecordingOpener entry(32781, QDialog::Accepted);
    int year = 0, issue = 0;
    bool write = false;
    entry.calls().onOpen = [&] {
        year = State().CurrentYear;
        issue = State().CurrentIssue;
        if (write) {
            WriteDraw(LotteryKind::Ssq, year, issue, SsqDraw({1, 2, 3, 4, 5, 6, 7}).data());
            State().DataModified = true;
        }
    };
    int resets = 0;
    QObject::connect(Model(*frame), &QAbstractItemModel::modelReset, [&] { ++resets; });

    // Right-clicked elsewhere first: single entry still starts after the latest draw.
    RightClickRow(*frame, "2007010");
    Trigger(*frame, 32781);
    EXPECT_EQ(entry.count(), 1);
    EXPECT_EQ(entry.calls().parent, frame.get());
    EXPECT_EQ(year, 2007);
    EXPECT_EQ(issue, 91);
    EXPECT_EQ(resets, 0) << "OK without any change in this run";

    write = true;
    Trigger(*frame, 32781);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Cell(*frame, 0, 0), "2007091");

    // Cancelled: no rebuild even though the store was changed earlier.
    entry.calls().result = QDialog::Rejected;
    write = false;
    Trigger(*frame, 32781);
    EXPECT_EQ(issue, 92);
    EXPECT_EQ(resets, 1);

    // Seven-star: one draw at 2006 issue 12, its first digit 0.
    Trigger(*frame, 32773);
    RecordingOpener qxcEntry(32776);
    qxcEntry.calls().onOpen = [&] {
        year = State().CurrentYear;
        issue = State().CurrentIssue;
    };
    Trigger(*frame, 32776);
    EXPECT_EQ(qxcEntry.count(), 1);
    EXPECT_EQ(year, 2006);
    EXPECT_EQ(issue, 13);
}

TEST_F(MainWindowTest, DialogCommandsOpenTheirDialogsAndSevenStarMultiPickIsNotAvailable) {
    auto frame = Start();
    int resets = 0;
    QObject::connect(Model(*frame), &QAbstractItemModel::modelReset, [&] { ++resets; });
    for (int id : {32783, 32782, 32784, 32796}) {
        RecordingOpener opener(id, QDialog::Accepted);
        Trigger(*frame, id);
        EXPECT_EQ(opener.count(), 1) << id;
        EXPECT_EQ(opener.calls().parent, frame.get()) << id;
    }
    Trigger(*frame, 32773);
    resets = 0;
    for (int id : {32785, 32787}) {
        RecordingOpener opener(id, QDialog::Accepted);
        Trigger(*frame, id);
        EXPECT_EQ(opener.count(), 1) << id;
    }
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(seam.log.empty());

    Trigger(*frame, 32786);
    EXPECT_EQ(seam.texts(), QStringList{QStringLiteral("目前没有该功能!")});
    EXPECT_EQ(seam.log[0].kind, FakeSeam::Information);
}

} // namespace
