// Dialog units of the window's form font ("MS Sans Serif" 8 on a 96-dpi screen: 6 x 13 pixels per
// 4 x 8 units). The view, its pages and the dialogs all place their controls with this one
// conversion: a page that measured its own font would lay out on another grid than the view that
// gives it its room, and its controls would run into each other.
#pragma once

#include <QRect>

constexpr int kDluBasisX = 6;
constexpr int kDluBasisY = 13;

constexpr int DluX(int x) { return x * kDluBasisX / 4; }
constexpr int DluY(int y) { return y * kDluBasisY / 8; }
inline QRect DluRect(int x, int y, int w, int h) { return QRect(DluX(x), DluY(y), DluX(w), DluY(h)); }
