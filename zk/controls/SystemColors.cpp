/*
 * Maps each system colour to a fixed RGB value, and unpacks colours stored as one number with red
 * in the low byte.
 */
#include "SystemColors.h"

namespace zk {

QColor SystemColor(SysColor which)
{
    switch (which) {
    case SysColor::BtnFace:
        return QColor(212, 208, 200);
    case SysColor::BtnShadow:
        return QColor(128, 128, 128);
    case SysColor::BtnHighlight:
        return QColor(255, 255, 255);
    case SysColor::BtnText:
        return QColor(0, 0, 0);
    case SysColor::DkShadow3D:
        return QColor(64, 64, 64);
    case SysColor::Light3D:
        return QColor(212, 208, 200);
    case SysColor::Window:
        return QColor(255, 255, 255);
    case SysColor::WindowText:
        return QColor(0, 0, 0);
    case SysColor::GrayText:
        return QColor(128, 128, 128);
    case SysColor::Highlight:
        return QColor(10, 36, 106);
    case SysColor::HighlightText:
        return QColor(255, 255, 255);
    case SysColor::InfoBk:
        return QColor(255, 255, 225);
    case SysColor::InfoText:
        return QColor(0, 0, 0);
    case SysColor::Menu:
        return QColor(212, 208, 200);
    case SysColor::MenuText:
        return QColor(0, 0, 0);
    case SysColor::InactiveCaption:
        return QColor(128, 128, 128);
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; such a
    // value gives black.
    return QColor(0, 0, 0);
}

QColor ColorFromBgr(quint32 value)
{
    // Byte 0 is red, byte 1 green and byte 2 blue; the top byte is ignored. Example: 0x00FF8000
    // gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace zk
