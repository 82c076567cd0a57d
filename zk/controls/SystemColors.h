#pragma once
#include <QColor>

namespace zk {

// The system colours the controls draw with. They are fixed classic values,
// not the desktop theme's, so that every machine draws the windows alike.
enum class SysColor {
    BtnFace,
    BtnShadow,
    BtnHighlight,
    BtnText,
    DkShadow3D,
    Light3D,
    Window,
    WindowText,
    GrayText,
    Highlight,
    HighlightText,
    InfoBk,
    InfoText,
    Menu,
    MenuText,
    InactiveCaption,
};

QColor SystemColor(SysColor which);

// A colour written as one number with red in the lowest byte, then green,
// then blue, as window designs store them.
QColor ColorFromBgr(quint32 value);

} // namespace zk
