#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace lanchou::shell {

// Layouts are given in twips; at 96 dpi a device-independent pixel is 15
// twips. Qt's own high-DPI scaling takes it from there to device pixels.
constexpr int twips(int t) { return t >= 0 ? (t + 7) / 15 : -((-t + 7) / 15); }
inline QPoint twipsPoint(int x, int y) { return {twips(x), twips(y)}; }
inline QSize twipsSize(int w, int h) { return {twips(w), twips(h)}; }
inline QRect twipsRect(int x, int y, int w, int h) { return {twipsPoint(x, y), twipsSize(w, h)}; }

}  // namespace lanchou::shell
