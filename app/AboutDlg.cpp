#include "app/AboutDlg.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "app/DialogUnits.h"
#include "app/ToolbarIcons.h"
#include "history/DrawEntry.h"
#include "history/ProgramState.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("Vantoric 彩票分析软件"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(DluSize(235, 55));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    icon->setGeometry(DluRect(11, 17, 20, 20));

    // The version is the build's project version.
    auto* version = new QLabel(QString::fromUtf8("Vantoric " VANTORIC_VERSION "版"), this);
    version->setObjectName(QStringLiteral("version"));
    version->setGeometry(DluRect(40, 10, 119, 8));

    auto* contact =
        new QLabel(QStringLiteral("请联系：") + QString::fromLatin1(SupportAddress), this);
    contact->setObjectName(QStringLiteral("contact"));
    contact->setTextInteractionFlags(Qt::TextSelectableByMouse);
    contact->setGeometry(DluRect(40, 25, 150, 8));

    // Which store file is in use: beside the program, or in the user's data folder when the
    // program is installed where it cannot write.
    const QString path = QFile::decodeName(State().StoreFilePath.c_str());
    auto* store = new QLabel(this);
    store->setObjectName(QStringLiteral("store"));
    store->setGeometry(DluRect(40, 40, 188, 8));
    store->setText(store->fontMetrics().elidedText(QStringLiteral("数据文件：") + path,
                                                   Qt::ElideMiddle, store->width()));
    store->setToolTip(path);
    store->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setDefault(true);
    close->setGeometry(DluRect(178, 7, 50, 14));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}
