// The view opens dialogs by command id; dialogs/ registers them, so app/ never includes dialogs/.
#pragma once

#include <functional>

class QWidget;

// Runs a modal dialog and returns its result (QDialog::Accepted or QDialog::Rejected).
using DialogOpener = std::function<int(QWidget* parent)>;

void RegisterDialog(int commandId, DialogOpener opener);
bool HasDialog(int commandId);
// Rejected when nothing is registered for the command.
int OpenDialog(int commandId, QWidget* parent);
