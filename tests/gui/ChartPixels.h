// Rendering a chart into an image and reading its pixels back, for the chart tests.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <string>

#include "dialogs/ChartPainting.h"

// Large enough to hold the whole chart, row 41 included, so nothing is clipped.
inline const QSize FullChartArea{1100, 820};

inline QImage RenderChart(void (*paint)(QPainter&, const QSize&), QSize area = FullChartArea,
                          qreal ratio = 1) {
    QImage image(area * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, area);
    painter.end();
    return image;
}

// "r,g,b", so a failed comparison says which colour it found.
inline std::string Rgb(const QColor& c) {
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
           std::to_string(c.blue());
}
inline std::string Px(const QImage& image, int x, int y) {
    return Rgb(image.pixelColor(x, y));
}

inline int CountColour(const QImage& image, const QRect& region, const QColor& colour) {
    int n = 0;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) ++n;
    return n;
}

// Top-left corner of the pixels of a colour within a region (left-most column, top-most row),
// or (-1, -1) when there are none: where a label box starts.
inline QPoint TopLeftOf(const QImage& image, const QRect& region, const QColor& colour) {
    int left = -1, top = -1;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                if (left < 0 || x < left) left = x;
                if (top < 0 || y < top) top = y;
            }
    return {left, top};
}

// A label box placed at (x, y): its label-background pixels begin exactly there.
inline void ExpectLabelAt(const QImage& image, int x, int y) {
    const QPoint found =
        TopLeftOf(image, QRect(x - 1, y - 2, 14, 10), ChartColor::LabelBackground());
    EXPECT_EQ(found, QPoint(x, y)) << "label expected at " << x << "," << y;
}

// A disc whose number box starts at boxTop. The number is written on an opaque box of the disc's
// colour over the disc's middle, so the box is read just below the glyphs' baseline and the disc
// itself in the row below the box.
inline void ExpectDisc(const QImage& image, int cx, int boxTop, const QFont& font,
                       const QColor& colour) {
    const QFontMetrics metrics(font);
    const int belowBaseline = boxTop + metrics.ascent() + 1;
    for (int dx : {-3, 0, 3})
        EXPECT_EQ(Px(image, cx + dx, belowBaseline), Rgb(colour))
            << "number box at x " << cx << ", y " << belowBaseline;
    const int belowBox = boxTop + metrics.height();
    for (int dx : {-2, 0, 1})
        EXPECT_EQ(Px(image, cx + dx, belowBox), Rgb(colour))
            << "disc at x " << cx << ", y " << belowBox;
}
