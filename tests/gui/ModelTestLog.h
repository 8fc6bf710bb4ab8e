// Collects what QAbstractItemModelTester reports (in its Warning mode) while it lives, so a
// GoogleTest can check that nothing failed.
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

class ModelTestLog {
  public:
    ModelTestLog() {
        current() = this;
        QLoggingCategory::setFilterRules(QStringLiteral("qt.modeltest.debug=false"));
        previous_ = qInstallMessageHandler(Collect);
    }
    ~ModelTestLog() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    ModelTestLog(const ModelTestLog&) = delete;
    ModelTestLog& operator=(const ModelTestLog&) = delete;

    QStringList failures() const {
        QStringList out;
        for (const QString& line : lines_)
            if (line.startsWith(QStringLiteral("FAIL"))) out << line;
        return out;
    }
    QString all() const { return lines_.join('\n'); }

  private:
    static ModelTestLog*& current() {
        static ModelTestLog* log = nullptr;
        return log;
    }
    static void Collect(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (current() && context.category && QByteArray(context.category) == "qt.modeltest")
            current()->lines_ << text;
    }

    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};
