// The 16 x 16 toolbar pictures and the application icon, painted at run time.
#pragma once

#include <QIcon>
#include <QImage>

QIcon ToolbarIcon(int commandId);
QIcon ApplicationIcon();
// The application icon at size x size pixels; needs no running application, so the build
// renders the installed icons with it too.
QImage ApplicationIconImage(int size);
