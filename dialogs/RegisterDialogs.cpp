#include "dialogs/RegisterDialogs.h"

#include "app/DialogRegistry.h"
#include "dialogs/QixingcaiAddSingleResultDlg.h"
#include "dialogs/ShuangSeQiuAddSingleResultDlg.h"

void RegisterAllDialogs() {
    // One RegisterDialog(commandId, opener) line per dialog.
    RegisterDialog(32781, OpenShuangSeQiuAddSingleResultDlg);
    RegisterDialog(32776, OpenQixingcaiAddSingleResultDlg);
}
