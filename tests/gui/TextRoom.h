// Whether the texts of a dialog can be read whole: every label and check box is at least as wide
// as its text, and its text keeps a few pixels from the dialog's edges and from any sibling
// beside it.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

inline void ExpectRoomAroundTexts(QWidget& dialog, int gap = 3) {
    QList<QWidget*> texts;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label;
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        texts << box;
    auto inDialog = [&dialog](const QWidget* w, QSize size) {
        return QRect(w->mapTo(&dialog, QPoint(0, 0)), size);
    };
    for (QWidget* w : texts) {
        const std::string name =
            (w->objectName() + " " + w->property("text").toString()).toStdString();
        EXPECT_GE(w->width(), w->sizeHint().width()) << name;
        // The text's own extent, from the left edge of its widget.
        const QRect text = inDialog(w, {w->sizeHint().width(), w->height()});
        EXPECT_TRUE(dialog.rect().adjusted(gap, 0, -gap, 0).contains(text)) << name;
        for (QWidget* other :
             w->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other == w || other->isHidden()) continue;
            const QRect o = inDialog(other, other->size());
            // A group box drawn behind the text holds it; anything else must stay clear.
            if (o.contains(text)) continue;
            EXPECT_FALSE(o.intersects(text.adjusted(-gap, 0, gap, 0)))
                << name << " touches " << other->objectName().toStdString();
        }
    }
}
