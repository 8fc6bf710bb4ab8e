#include "dialogs/RegisterDialogs.h"

#include "app/DialogRegistry.h"

void RegisterAllDialogs() {
    // One RegisterDialog(commandId, opener) line per dialog.
}
