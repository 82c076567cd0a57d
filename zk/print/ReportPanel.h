#pragma once
#include "ReportPage.h"

#include <QStringList>

class QWidget;

namespace zk {

// A panel's controls as printables of a report band.
struct PanelPrint {
    double height = 0;
    QList<ReportText> texts;
    QList<ReportImage> images;
    QList<ReportShape> shapes;
};

// The controls of a panel whose tops lie in startY to endY (both 0: every
// control, the whole panel's height), placed as on the panel, the slice's
// top at 0: labels, edits and combo boxes print their text, check boxes
// "√ " or "□ " and radio buttons "⊙ " or "○ " before their caption, date
// and time edits their value, a group of radio buttons its caption and the
// chosen button's, a picture its image, a plain frame drawn as a box or a
// line that shape, behind the rest. Nothing when endY < startY.
PanelPrint PrintPanelToBand(const QWidget &panel, int startY, int endY);

// The same controls (pictures and shapes left out) as lines of text for the text
// exports: controls whose tops are near each other share a line, each at
// the character column of its left.
QStringList PanelToTextLines(const QWidget &panel, int startY, int endY);

} // namespace zk
