// The 16 x 16 toolbar pictures and the application icon, painted at run time.
#pragma once

#include <QIcon>

QIcon ToolbarIcon(int commandId);
QIcon ApplicationIcon();
