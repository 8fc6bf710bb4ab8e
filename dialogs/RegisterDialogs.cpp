#include "dialogs/RegisterDialogs.h"

#include "app/DialogRegistry.h"
#include "dialogs/QiXingCaiSelectSingleDlg.h"
#include "dialogs/QixingcaiAddSingleResultDlg.h"
#include "dialogs/ShuangSeQiuAddSingleResultDlg.h"
#include "dialogs/ShuangSeQiuSelectSingleDlg.h"

void RegisterAllDialogs() {
    // One RegisterDialog(commandId, opener) line per dialog.
    RegisterDialog(32781, OpenShuangSeQiuAddSingleResultDlg);
    RegisterDialog(32776, OpenQixingcaiAddSingleResultDlg);
    RegisterDialog(32782,
                   [](QWidget* parent) { return CShuangSeQiuSelectSingleDlg(parent).exec(); });
    RegisterDialog(32787,
                   [](QWidget* parent) { return CQiXingCaiSelectSingleDlg(parent).exec(); });
}
