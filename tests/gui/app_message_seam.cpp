// The real seam's file dialogs: what the history commands ask for reaches the dialog, and the
// path chosen comes back as typed, so the import's own failure message covers a missing file.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include "../core/StoreFixture.h"
#include "app/MessageSeam.h"

namespace {

struct SeenDialog {
    QString title;
    QStringList filters;
    QString suffix;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::Directory;
    bool confirmsOverwrite = false;
};

// Answers the next file dialog with `path` (accepting it only when the dialog takes any name, so
// that a dialog that would refuse it cannot block the test) and records how it was set up.
void AnswerNextFileDialog(SeenDialog& seen, const QString& path) {
    QTimer::singleShot(0, [&seen, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen.title = dialog->windowTitle();
        seen.filters = dialog->nameFilters();
        seen.suffix = dialog->defaultSuffix();
        seen.acceptMode = dialog->acceptMode();
        seen.fileMode = dialog->fileMode();
        seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        if (seen.fileMode != QFileDialog::AnyFile) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, through its base
    });
}

TEST(RealSeam, FileDialogsCarryTheCommandsSettingsAndReturnThePathAsChosen) {
    SetSeam(nullptr);
    ScopedTempDir dir;
    const QString filter = QStringLiteral("txt file (*.txt)");

    // A name that does not exist is handed back: the reader then says "打开文件错误！".
    const QString missing = QString::fromStdString(dir.File("missing.txt"));
    SeenDialog open;
    AnswerNextFileDialog(open, missing);
    const QString opened =
        Seam().openFileName(nullptr, QStringLiteral("装载双色球历史数据"), filter, "txt");
    EXPECT_EQ(open.title, QStringLiteral("装载双色球历史数据"));
    EXPECT_EQ(open.filters, QStringList{filter});
    EXPECT_EQ(open.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(opened, missing);

    const QString target = QString::fromStdString(dir.File("backup.txt"));
    SeenDialog save;
    AnswerNextFileDialog(save, target);
    const QString saved =
        Seam().saveFileName(nullptr, QStringLiteral("保存双色球数据文件"), filter, "txt");
    EXPECT_EQ(save.title, QStringLiteral("保存双色球数据文件"));
    EXPECT_EQ(save.filters, QStringList{filter});
    EXPECT_EQ(save.suffix, QStringLiteral("txt"));
    EXPECT_EQ(save.acceptMode, QFileDialog::AcceptSave);
    EXPECT_TRUE(save.confirmsOverwrite);
    EXPECT_EQ(saved, target);
}

} // namespace
