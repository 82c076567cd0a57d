#pragma once

class QWidget;

// The style pass every in-house dialog runs when it is shown: the window's
// caption and its controls' captions go through ConvertCaption (so they turn
// traditional when the caption language asks for it); with shared style
// settings, labels designed in green take the settings' text colour and
// vertical grids the settings' line colour. Data grids lay their columns out
// anew with the converted titles.
void ApplyFormStyle(QWidget &form);
