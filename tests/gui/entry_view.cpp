// The real entry dialogs driven from the main window: what the list shows after they close.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/Commands.h"
#include "app_fixture.h"
#include "dialogs/RegisterDialogs.h"

namespace {

class EntryFromMainWindowTest : public AppTest {
  protected:
    void SetUp() override {
        WriteStore([] {
            ASSERT_EQ(
                WriteDraw(LotteryKind::Ssq, 2007, 88, SsqDraw({3, 9, 12, 20, 27, 31, 7}).data()),
                StoreOk);
            ASSERT_EQ(WriteDraw(LotteryKind::Qxc, 2007, 60, QxcDraw({0, 3, 5, 7, 1, 2, 9}).data()),
                      StoreOk);
        });
        frame = Start();
        RegisterAllDialogs();
        QObject::connect(Model(*frame), &QAbstractItemModel::modelReset, [this] { ++resets; });
    }

    // Runs `drive` on the entry dialog once it is up, while the command's modal loop runs.
    void WithDialog(const std::function<void(QDialog&)>& drive) {
        QTimer::singleShot(0, [drive] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            drive(*dialog);
            if (dialog->isVisible()) dialog->reject(); // never leave a modal loop running
        });
    }

    static void Pick(QDialog& d, int firstId, const std::vector<int>& items) {
        for (std::size_t i = 0; i < items.size(); ++i)
            d.findChild<QComboBox*>(QString::number(firstId + static_cast<int>(i)))
                ->setCurrentIndex(items[i]);
    }
    static void Click(QDialog& d, const char* id) { d.findChild<QPushButton*>(id)->click(); }

    std::unique_ptr<CMainFrame> frame;
    int resets = 0;
};

TEST_F(EntryFromMainWindowTest, SavedDrawIsListedAfterCloseButNotAfterEscape) {
    QString issueShown;
    WithDialog([&](QDialog& d) {
        issueShown = d.findChild<QLineEdit*>("1014")->text();
        Pick(d, 1015, {1, 5, 8, 13, 22, 33, 16, 4});
        Click(d, "1011");
        Click(d, "1");
    });
    Trigger(*frame, CmdSsqSingleEntry);
    EXPECT_EQ(issueShown, "89");
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(RowTexts(*frame, 0).mid(0, 9),
              (QStringList{"2007089", "1", "5", "8", "13", "22", "33", "16", "4"}));
    EXPECT_TRUE(seam.log.empty());

    // Saved, then left with Escape: the store has the draw, the list is not rebuilt.
    WithDialog([&](QDialog& d) {
        Pick(d, 1015, {2, 4, 6, 8, 10, 12, 1, 0});
        Click(d, "1011");
        QTest::keyClick(d.findChild<QLineEdit*>("1014"), Qt::Key_Escape);
    });
    Trigger(*frame, CmdSsqSingleEntry);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Cell(*frame, 0, 0), "2007089");
    DrawRecord stored{};
    ASSERT_EQ(StoreGetRecord(1, 2007, 90, stored.data()), StoreOk);
    EXPECT_EQ(stored[0], 2.0f);
}

TEST_F(EntryFromMainWindowTest, ModifyChangesTheRightClickedDraw) {
    choose = QStringLiteral("修改本期数据");
    std::vector<int> shown;
    WithDialog([&](QDialog& d) {
        for (int id = 1015; id <= 1022; ++id)
            shown.push_back(d.findChild<QComboBox*>(QString::number(id))->currentIndex());
        Pick(d, 1020, {32}); // sixth red 31 -> 32
        Click(d, "1011");
        Click(d, "1");
    });
    RightClickRow(*frame, "2007088");
    EXPECT_EQ(shown, (std::vector<int>{3, 9, 12, 20, 27, 31, 7, 0}));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(RowTexts(*frame, 0).mid(0, 8),
              (QStringList{"2007088", "3", "9", "12", "20", "27", "32", "7"}));
}

TEST_F(EntryFromMainWindowTest, SevenStarModifyChangesTheRightClickedDraw) {
    Trigger(*frame, CmdShowQxc);
    resets = 0;
    choose = QStringLiteral("修改本期数据");
    std::vector<int> shown;
    QString title;
    WithDialog([&](QDialog& d) {
        title = d.windowTitle();
        for (int id = 1001; id <= 1007; ++id)
            shown.push_back(d.findChild<QComboBox*>(QString::number(id))->currentIndex());
        Pick(d, 1007, {8}); // seventh digit 9 -> 8
        Click(d, "1011");
        Click(d, "1");
    });
    RightClickRow(*frame, "2007060");
    EXPECT_EQ(title, QStringLiteral("七星彩数据单个输入"));
    EXPECT_EQ(shown, (std::vector<int>{0, 3, 5, 7, 1, 2, 9}));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(RowTexts(*frame, 0).mid(0, 8),
              (QStringList{"2007060", "0", "3", "5", "7", "1", "2", "8"}));
    EXPECT_TRUE(seam.log.empty());
}

TEST_F(EntryFromMainWindowTest, SevenStarEntryClosesOnlyWithAValidIssue) {
    Trigger(*frame, CmdShowQxc);
    resets = 0;
    QStringList afterBadClose;
    WithDialog([&](QDialog& d) {
        Pick(d, 1001, {0, 3, 5, 7, 9, 2, 4});
        Click(d, "1011");
        auto* issue = d.findChild<QLineEdit*>("1010");
        const QString next = issue->text();
        issue->setText("0");
        Click(d, "1"); // refused: the dialog stays
        afterBadClose = seam.texts();
        issue->setText(next);
        Click(d, "1");
    });
    Trigger(*frame, CmdQxcSingleEntry);
    EXPECT_EQ(afterBadClose, (QStringList{"“请填入一个在1和200之间的整数。”",
                                          "“请填入一个在1和200之间的整数。”"}));
    EXPECT_EQ(seam.texts().size(), 2);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(RowTexts(*frame, 0).mid(0, 8),
              (QStringList{"2007061", "0", "3", "5", "7", "9", "2", "4"}));
}

} // namespace
