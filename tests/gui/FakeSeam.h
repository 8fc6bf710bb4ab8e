// Scripted stand-in for the message seam, so no GUI test ever blocks on a modal box.
//
// Use: create one on the stack at the start of a test; it installs itself and restores the real
// seam when it goes out of scope.
//
//     FakeSeam seam;
//     seam.answers = {true, false};                 // next questions: Yes, then No
//     seam.files = {"/tmp/x/ssq.txt", ""};          // next file dialogs: a path, then cancel
//     ... drive the widget ...
//     EXPECT_EQ(seam.texts(), QStringList{"成功添加2条记录!"});
//     EXPECT_EQ(seam.log[0].kind, FakeSeam::Question);
//
// Every box and file dialog is appended to `log` in order (for file dialogs `text` is the title).
// A question with no scripted answer left gets `defaultAnswer` (No); a file dialog with no
// scripted path left is cancelled. The wait cursor is counted; `waitDepth` must be back to 0
// when an operation ends.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

#include "app/MessageSeam.h"

class FakeSeam final : public MessageSeam {
  public:
    enum Kind { Information, Question, OpenFile, SaveFile };
    struct Entry {
        Kind kind;
        QString text; // message text, or the dialog title
        QString filter;
        QString defaultSuffix;
        bool parentShown = false; // the box's parent was on screen
    };

    std::vector<Entry> log;
    std::deque<bool> answers;
    bool defaultAnswer = false;
    std::deque<QString> files;
    // Runs before a question is answered, with its text: lets a test change the world the
    // answer acts on (make a folder writable again before "retry").
    std::function<void(const QString&)> beforeAnswer;
    int waitDepth = 0;
    int waitCount = 0;

    FakeSeam() { SetSeam(this); }
    ~FakeSeam() override { SetSeam(nullptr); }
    FakeSeam(const FakeSeam&) = delete;
    FakeSeam& operator=(const FakeSeam&) = delete;

    // Texts of the message boxes (OK and Yes/No) in order, without the file dialogs.
    QStringList texts() const {
        QStringList out;
        for (const Entry& e : log)
            if (e.kind == Information || e.kind == Question) out << e.text;
        return out;
    }
    // Titles of the file dialogs shown, in order.
    QStringList fileDialogTitles() const {
        QStringList out;
        for (const Entry& e : log)
            if (e.kind == OpenFile || e.kind == SaveFile) out << e.text;
        return out;
    }
    void clear() { log.clear(); }

    void information(QWidget* parent, const QString& text) override {
        log.push_back({Information, text, {}, {}, parent && parent->isVisible()});
    }
    bool question(QWidget*, const QString& text) override {
        log.push_back({Question, text, {}, {}});
        if (beforeAnswer) beforeAnswer(text);
        return next(answers, defaultAnswer);
    }
    QString openFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& defaultSuffix) override {
        log.push_back({OpenFile, title, filter, defaultSuffix});
        return next(files, QString());
    }
    QString saveFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& defaultSuffix) override {
        log.push_back({SaveFile, title, filter, defaultSuffix});
        return next(files, QString());
    }
    void beginWait() override {
        ++waitDepth;
        ++waitCount;
    }
    void endWait() override { --waitDepth; }

  private:
    template <typename T> static T next(std::deque<T>& script, T fallback) {
        if (script.empty()) return fallback;
        T value = script.front();
        script.pop_front();
        return value;
    }
};
