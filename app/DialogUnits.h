// The dialog layouts are given in dialog units of an 8-point dialog font; they are converted to
// pixels here and nowhere else (1 horizontal unit = 6/4 px, 1 vertical unit = 13/8 px).
#pragma once

#include <QRect>
#include <QSize>

constexpr int DluX(int x) {
    return (x * 6 + 2) / 4;
}
constexpr int DluY(int y) {
    return (y * 13 + 4) / 8;
}
inline QRect DluRect(int x, int y, int w, int h) {
    return QRect(DluX(x), DluY(y), DluX(w), DluY(h));
}
inline QSize DluSize(int w, int h) {
    return QSize(DluX(w), DluY(h));
}
