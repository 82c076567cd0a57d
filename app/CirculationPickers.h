#pragma once

// Puts the circulation area's pickers into the opener table, so that the
// other areas can pick readers without knowing the window.
void RegisterCirculationPickers();
