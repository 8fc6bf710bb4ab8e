#include "dialogs/RegisterDialogs.h"

#include "app/DialogRegistry.h"
#include "dialogs/QiXingCaiDrawHistoryDlg.h"
#include "dialogs/QiXingCaiSelectSingleDlg.h"
#include "dialogs/QixingcaiAddSingleResultDlg.h"
#include "dialogs/ShuangSeQiuAddSingleResultDlg.h"
#include "dialogs/ShuangSeQiuDrawHistoryDlg.h"
#include "dialogs/ShuangSeQiuOtherFunctions.h"
#include "dialogs/ShuangSeQiuSelectMultiDlg.h"
#include "dialogs/ShuangSeQiuSelectSingleDlg.h"

void RegisterAllDialogs() {
    // One RegisterDialog(commandId, opener) line per dialog.
    RegisterDialog(32781, OpenShuangSeQiuAddSingleResultDlg);
    RegisterDialog(32776, OpenQixingcaiAddSingleResultDlg);
    RegisterDialog(32783,
                   [](QWidget* parent) { return CShuangSeQiuDrawHistoryDlg(parent).exec(); });
    RegisterDialog(32785, [](QWidget* parent) { return CQiXingCaiDrawHistoryDlg(parent).exec(); });
    RegisterDialog(32782,
                   [](QWidget* parent) { return CShuangSeQiuSelectSingleDlg(parent).exec(); });
    RegisterDialog(32787, [](QWidget* parent) { return CQiXingCaiSelectSingleDlg(parent).exec(); });
    RegisterDialog(32796, OpenShuangSeQiuOtherFunctions);
    RegisterDialog(32784,
                   [](QWidget* parent) { return CShuangSeQiuSelectMultiDlg(parent).exec(); });
}
