// Group boxes laid out in dialog units, shared by the analysis dialogs.
#pragma once

#include <QFontMetrics>
#include <QGroupBox>

#include "app/DialogUnits.h"

// The box is lowered behind the controls placed over it. A title wider than its box (the CJK
// fallback font is wider than the dialog font the unit sizes were made for) is set a little
// smaller rather than cut off.
inline QGroupBox* Group(QWidget* parent, const QString& title, int x, int y, int w, int h) {
    auto* box = new QGroupBox(title, parent);
    box->setGeometry(DluRect(x, y, w, h));
    QFont font = box->font();
    while (font.pointSizeF() > 6.5 &&
           QFontMetrics(font).horizontalAdvance(title) + DluX(8) > box->width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    box->setFont(font);
    box->lower();
    return box;
}
