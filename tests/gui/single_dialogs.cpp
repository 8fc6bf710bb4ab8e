// The two single-pick dialogs: opening on the handed-over ticket, the comparison list, rejected
// tickets, and what the result keys hold after closing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../core/StoreFixture.h"
#include "FakeSeam.h"
#include "app/DialogRegistry.h"
#include "dialogs/QiXingCaiSelectSingleDlg.h"
#include "dialogs/RegisterDialogs.h"
#include "dialogs/ShuangSeQiuSelectSingleDlg.h"

namespace {

template <typename T> T* Child(QWidget& parent, int id) {
    T* child = parent.findChild<T*>(QString::number(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QStringList Headings(QTableView* list) {
    QStringList out;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        out << list->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

QStringList Row(QTableView* list, int row) {
    QStringList out;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        out << list->model()->index(row, c).data().toString();
    return out;
}

QStringList Column(QTableView* list, int column) {
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, column).data().toString();
    return out;
}

int ResultCount(LotteryKind kind) {
    int n = -1;
    EXPECT_EQ(StoreCountRecords(GroupOf(kind), ResultKey(kind), &n), StoreOk);
    return n;
}

QStringList ToList(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

class SingleDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeFirstStore();
        auto ssq = [](int year, int issue, std::array<int, 7> balls, int bonus = 0) {
            ASSERT_EQ(WriteDraw(LotteryKind::Ssq, year, issue, SsqDraw(balls, bonus).data()), 0);
        };
        ssq(2009, 2, {1, 2, 3, 4, 5, 6, 7});
        ssq(2009, 1, {1, 2, 3, 20, 21, 22, 8}, 5);
        ssq(2008, 40, {4, 5, 6, 30, 31, 32, 16});
        ssq(2008, 161, {1, 2, 3, 4, 5, 6, 1}); // beyond the scanned issues
        ssq(2003, 1, {10, 11, 12, 13, 26, 28, 11});
        auto qxc = [](int year, int issue, std::array<int, 7> digits) {
            ASSERT_EQ(WriteDraw(LotteryKind::Qxc, year, issue, QxcDraw(digits).data()), 0);
        };
        qxc(2008, 40, {0, 3, 5, 7, 1, 2, 9});
        qxc(2008, 41, {0, 1, 2, 3, 4, 5, 6});
        qxc(2005, 7, {9, 9, 9, 9, 9, 9, 9});
    }
    FakeSeam seam;
};

// --- Double-colour ball --------------------------------------------------------------------

TEST_F(SingleDialogTest, SsqOpensOnTheStartUpTicketWithItsStatistics) {
    CShuangSeQiuSelectSingleDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("双色球单选分析"));
    for (int n = 1; n <= 33; ++n) {
        QCheckBox* box = Child<QCheckBox>(dlg, 1057 + n);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::number(n));
        EXPECT_EQ(box->isChecked(), n <= 6) << n;
    }
    QStringList chosen;
    for (int id = 1097; id <= 1102; ++id)
        chosen << Child<QLineEdit>(dlg, id)->text();
    EXPECT_EQ(chosen, (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Child<QLineEdit>(dlg, 1096)->text(), "21");
    EXPECT_EQ(Child<QLineEdit>(dlg, 1103)->text(), "0");
    EXPECT_EQ(Child<QLineEdit>(dlg, 1104)->text(), "5");
    EXPECT_EQ(Child<QLineEdit>(dlg, 1105)->text(), "6 : 0 : 0");
    for (int id : {1096, 1097, 1102, 1103, 1104, 1105}) {
        EXPECT_FALSE(Child<QLineEdit>(dlg, id)->isEnabled()) << id;
        EXPECT_EQ(Child<QLineEdit>(dlg, id)->alignment(), Qt::AlignCenter) << id;
    }
    EXPECT_TRUE(seam.texts().isEmpty());

    QComboBox* years = Child<QComboBox>(dlg, 1038);
    EXPECT_FALSE(years->isEditable());
    EXPECT_EQ(Items(years),
              ToList({"全部", "2010", "2009", "2008", "2007", "2006", "2005", "2004", "2003"}));
    EXPECT_EQ(years->currentText(), QStringLiteral("全部"));
    EXPECT_EQ(Child<QPushButton>(dlg, 1039)->text(), QStringLiteral("与历史数据对比分析"));

    QTableView* list = Child<QTableView>(dlg, 1012);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(Headings(list), ToList({"编号", "相似度", "期数", "红球1", "红球2", "红球3", "红球4",
                                      "红球5", "红球6", "蓝球", "快乐星期天"}));
    EXPECT_EQ(list->columnWidth(0), 50);
    EXPECT_EQ(list->columnWidth(2), 70);
    EXPECT_EQ(list->columnWidth(9), 55);
    EXPECT_EQ(list->columnWidth(10), 100);
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(SingleDialogTest, SsqComparisonListsTheStoreInOrderWithItsTexts) {
    CShuangSeQiuSelectSingleDlg dlg;
    QTableView* list = Child<QTableView>(dlg, 1012);
    Child<QPushButton>(dlg, 1039)->click();
    EXPECT_TRUE(seam.texts().isEmpty());
    ASSERT_EQ(list->model()->rowCount(), 4);
    EXPECT_EQ(Row(list, 0),
              (QStringList{"1", "6", "2009002", "1", "2", "3", "4", "5", "6", "7", ""}));
    EXPECT_EQ(Row(list, 1),
              (QStringList{"2", "3", "2009001", "1", "2", "3", "20", "21", "22", "8", "5"}));
    EXPECT_EQ(Row(list, 2),
              (QStringList{"3", "3", "2008040", "4", "5", "6", "30", "31", "32", "16", ""}));
    EXPECT_EQ(Row(list, 3),
              (QStringList{"4", "0", "2003001", "10", "11", "12", "13", "26", "28", "11", ""}));
    EXPECT_EQ(list->model()->index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    EXPECT_EQ(ResultCount(LotteryKind::Ssq), 4);

    // A single year lists that year only; a new comparison replaces the rows.
    QComboBox* years = Child<QComboBox>(dlg, 1038);
    years->setCurrentIndex(years->findText("2008"));
    Child<QPushButton>(dlg, 1039)->click();
    EXPECT_EQ(Column(list, 2), QStringList{"2008040"});
    EXPECT_EQ(ResultCount(LotteryKind::Ssq), 1);
}

TEST_F(SingleDialogTest, SsqRejectedTicketLeavesListStatisticsAndTicket) {
    CShuangSeQiuSelectSingleDlg dlg;
    QTableView* list = Child<QTableView>(dlg, 1012);
    // Tick 3, 20, 21, 22 in place of 4, 5, 6 and compare: the accepted ticket is kept.
    for (int n : {4, 5, 6})
        Child<QCheckBox>(dlg, 1057 + n)->setChecked(false);
    for (int n : {20, 21, 22})
        Child<QCheckBox>(dlg, 1057 + n)->setChecked(true);
    Child<QPushButton>(dlg, 1039)->click();
    ASSERT_EQ(list->model()->rowCount(), 4);
    EXPECT_EQ(State().SsqPickDraw, (std::array<int, 10>{1, 2, 3, 20, 21, 22, 0, 0, 0, 0}));
    const QStringList before = Column(list, 2);
    const QString sum = Child<QLineEdit>(dlg, 1096)->text();
    EXPECT_EQ(sum, "69");

    Child<QCheckBox>(dlg, 1090)->setChecked(true); // a seventh red
    Child<QPushButton>(dlg, 1039)->click();
    Child<QCheckBox>(dlg, 1090)->setChecked(false);
    Child<QCheckBox>(dlg, 1058)->setChecked(false); // five reds
    Child<QPushButton>(dlg, 1039)->click();
    EXPECT_EQ(seam.texts(), ToList({"选择的红球超过了6个", "选择的红球少于6个"}));
    EXPECT_EQ(Column(list, 2), before);
    EXPECT_EQ(Child<QLineEdit>(dlg, 1096)->text(), sum);
    EXPECT_EQ(Child<QLineEdit>(dlg, 1097)->text(), "1");
    EXPECT_EQ(State().SsqPickDraw, (std::array<int, 10>{1, 2, 3, 20, 21, 22, 0, 0, 0, 0}));
    EXPECT_FALSE(Child<QCheckBox>(dlg, 1058)->isChecked()); // boxes stay as the user left them
}

TEST_F(SingleDialogTest, SsqHandOverAndBackToTheNextOpening) {
    // As the history list hands a draw over: six reds, blue, bonus, two zeros.
    State().SsqPickDraw = {1, 2, 3, 20, 21, 22, 8, 5, 0, 0};
    {
        CShuangSeQiuSelectSingleDlg dlg;
        for (int n = 1; n <= 33; ++n)
            EXPECT_EQ(Child<QCheckBox>(dlg, 1057 + n)->isChecked(),
                      n == 1 || n == 2 || n == 3 || n == 20 || n == 21 || n == 22)
                << n;
        EXPECT_EQ(Child<QLineEdit>(dlg, 1105)->text(), "3 : 3 : 0");
        Child<QCheckBox>(dlg, 1058)->setChecked(false);
        Child<QCheckBox>(dlg, 1090)->setChecked(true);
        Child<QPushButton>(dlg, 1039)->click();
        EXPECT_GT(ResultCount(LotteryKind::Ssq), 0);
        dlg.reject();
        EXPECT_EQ(ResultCount(LotteryKind::Ssq), 0);
    }
    EXPECT_EQ(ResultCount(LotteryKind::Ssq), 0);
    EXPECT_EQ(State().SsqPickDraw, (std::array<int, 10>{2, 3, 20, 21, 22, 33, 0, 0, 0, 0}));

    CShuangSeQiuSelectSingleDlg next;
    for (int n : {2, 3, 20, 21, 22, 33})
        EXPECT_TRUE(Child<QCheckBox>(next, 1057 + n)->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(next, 1058)->isChecked());
    EXPECT_TRUE(seam.texts().isEmpty());
}

TEST_F(SingleDialogTest, SsqFewerThanSixHandedOverWarnsOnOpening) {
    State().SsqPickDraw = {5, 5, 0, 34, 9, 12, 0, 0, 0, 0};
    CShuangSeQiuSelectSingleDlg dlg;
    EXPECT_EQ(seam.texts(), ToList({"选择的红球少于6个"}));
    EXPECT_EQ(Child<QLineEdit>(dlg, 1096)->text(), "");
    EXPECT_EQ(State().SsqPickDraw, (std::array<int, 10>{5, 5, 0, 34, 9, 12, 0, 0, 0, 0}));
    EXPECT_EQ(Child<QTableView>(dlg, 1012)->model()->rowCount(), 0);
}

// --- Seven-star ------------------------------------------------------------------------------

int CheckedDigit(QWidget& dlg, int position) {
    int digit = -1;
    for (int d = 0; d <= 9; ++d)
        if (Child<QRadioButton>(dlg, 1089 + 10 * position + d)->isChecked()) {
            EXPECT_EQ(digit, -1) << "two digits in position " << position;
            digit = d;
        }
    return digit;
}

QStringList DigitTexts(QWidget& dlg) {
    QStringList out;
    for (int id = 1169; id <= 1175; ++id)
        out << Child<QLabel>(dlg, id)->text();
    return out;
}

TEST_F(SingleDialogTest, QxcOpensOnTheStartUpDigits) {
    CQiXingCaiSelectSingleDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("七星彩单选分析"));
    for (int p = 1; p <= 7; ++p)
        EXPECT_EQ(CheckedDigit(dlg, p), p - 1) << p;
    EXPECT_EQ(Child<QRadioButton>(dlg, 1099)->text(), "0");
    EXPECT_EQ(Child<QRadioButton>(dlg, 1168)->text(), "9");
    EXPECT_EQ(DigitTexts(dlg), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
    QComboBox* years = Child<QComboBox>(dlg, 1038);
    EXPECT_EQ(Items(years),
              ToList({"全部", "2010", "2009", "2008", "2007", "2006", "2005", "2004"}));
    EXPECT_EQ(Child<QPushButton>(dlg, 1037)->text(), QStringLiteral("相同位分析"));
    QTableView* list = Child<QTableView>(dlg, 1012);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(Headings(list), ToList({"编号", "相似度", "期数", "1号球", "2号球", "3号球", "4号球",
                                      "5号球", "6号球", "7号球"}));
    EXPECT_EQ(list->columnWidth(0), 60);
    EXPECT_EQ(list->columnWidth(2), 100);
    EXPECT_EQ(list->columnWidth(9), 60);
}

TEST_F(SingleDialogTest, QxcPositionWithoutDigitNeverCountsAndCannotBeCleared) {
    State().QxcPickDraw = {0, 12, 2, 3, 4, 5, 6, 0, 0, 0};
    CQiXingCaiSelectSingleDlg dlg;
    EXPECT_EQ(CheckedDigit(dlg, 2), -1);
    EXPECT_EQ(DigitTexts(dlg), (QStringList{"0", "-1", "2", "3", "4", "5", "6"}));

    QTableView* list = Child<QTableView>(dlg, 1012);
    Child<QPushButton>(dlg, 1037)->click();
    EXPECT_TRUE(seam.texts().isEmpty());
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(Row(list, 0), (QStringList{"1", "6", "2008041", "0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Row(list, 1), (QStringList{"2", "1", "2008040", "0", "3", "5", "7", "1", "2", "9"}));
    EXPECT_EQ(Row(list, 2), (QStringList{"3", "0", "2005007", "9", "9", "9", "9", "9", "9", "9"}));

    // Once chosen, a digit moves but does not clear; the texts follow only on the button.
    QRadioButton* one = Child<QRadioButton>(dlg, 1110); // position 2, digit 1
    QTest::mouseClick(one, Qt::LeftButton);
    EXPECT_TRUE(one->isChecked());
    QTest::mouseClick(one, Qt::LeftButton);
    EXPECT_TRUE(one->isChecked());
    EXPECT_EQ(DigitTexts(dlg)[1], "-1");
    QTest::mouseClick(Child<QRadioButton>(dlg, 1117), Qt::LeftButton); // digit 8
    EXPECT_EQ(CheckedDigit(dlg, 2), 8);

    QComboBox* years = Child<QComboBox>(dlg, 1038);
    years->setCurrentIndex(years->findText("2005"));
    Child<QPushButton>(dlg, 1037)->click();
    EXPECT_EQ(DigitTexts(dlg), (QStringList{"0", "8", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Column(list, 2), QStringList{"2005007"});
}

TEST_F(SingleDialogTest, QxcClosingKeepsTheResultKeyButReopensWithoutRows) {
    {
        CQiXingCaiSelectSingleDlg dlg;
        Child<QPushButton>(dlg, 1037)->click();
        EXPECT_EQ(ResultCount(LotteryKind::Qxc), 3);
        dlg.reject();
    }
    EXPECT_EQ(ResultCount(LotteryKind::Qxc), 3);
    CQiXingCaiSelectSingleDlg again;
    EXPECT_EQ(Child<QTableView>(again, 1012)->model()->rowCount(), 0);
}

TEST_F(SingleDialogTest, RegisteredCommandsRunBothDialogsModally) {
    RegisterAllDialogs();
    QString seen;
    auto pressAndClose = [&seen](int buttonId) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        seen = modal->windowTitle();
        if (auto* button = modal->findChild<QPushButton*>(QString::number(buttonId)))
            button->click();
        static_cast<QDialog*>(modal)->reject();
    };
    QTimer::singleShot(0, [&] { pressAndClose(1039); });
    EXPECT_EQ(OpenDialog(32782, nullptr), QDialog::Rejected);
    EXPECT_EQ(seen, QStringLiteral("双色球单选分析"));
    EXPECT_EQ(ResultCount(LotteryKind::Ssq), 0);

    QTimer::singleShot(0, [&] { pressAndClose(1037); });
    EXPECT_EQ(OpenDialog(32787, nullptr), QDialog::Rejected);
    EXPECT_EQ(seen, QStringLiteral("七星彩单选分析"));
    EXPECT_EQ(ResultCount(LotteryKind::Qxc), 3);
}

} // namespace
