#pragma once

// Ties every dialog to the command id that opens it from the main window.
void RegisterAllDialogs();
