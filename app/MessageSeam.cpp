#include "app/MessageSeam.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

const QString BoxTitle = QStringLiteral("Vantoric");

class RealSeam final : public MessageSeam {
  public:
    void information(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, BoxTitle, text, QMessageBox::Ok);
    }
    bool question(QWidget* parent, const QString& text) override {
        return QMessageBox::question(parent, BoxTitle, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& defaultSuffix) override {
        return run(parent, title, filter, defaultSuffix, QFileDialog::AcceptOpen);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& defaultSuffix) override {
        return run(parent, title, filter, defaultSuffix, QFileDialog::AcceptSave);
    }
    void beginWait() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void endWait() override { QApplication::restoreOverrideCursor(); }

  private:
    static QString run(QWidget* parent, const QString& title, const QString& filter,
                       const QString& defaultSuffix, QFileDialog::AcceptMode mode) {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setAcceptMode(mode);
        dialog.setDefaultSuffix(defaultSuffix);
        // Any typed name is handed back, also to be opened: a file that is not there is then
        // reported by the command itself rather than by the dialog.
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt asks before overwriting in save mode by default.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().constFirst();
    }
};

RealSeam realSeam;
MessageSeam* current = nullptr;

} // namespace

MessageSeam& Seam() {
    return current ? *current : realSeam;
}

void SetSeam(MessageSeam* seam) {
    current = seam;
}

void ShowMessages(QWidget* parent, const Messages& messages) {
    for (const Message& m : messages) {
        if (m.question)
            Seam().question(parent, QString::fromStdString(m.text));
        else
            Seam().information(parent, QString::fromStdString(m.text));
    }
}
