#pragma once

class QWidget;

// The style pass every in-house dialog runs when it is shown: the window's
// caption and its controls' texts (labels, wizard steps, menu entries,
// buttons, panels, pages, grid titles, side bar panels and buttons) go
// through ConvertCaption (so they turn traditional when the caption
// language asks for it); with shared style settings, labels, label edits,
// label combo boxes and grid titles designed in green take the settings'
// text colour, and label edits, label combo boxes and vertical grids the
// line colour. Label edits and label combo boxes bound to a bill structure
// take their caption, visibility and the required-field colour from the
// structure's item. Data grids lay their columns out anew with the
// converted titles.
void ApplyFormStyle(QWidget &form);
