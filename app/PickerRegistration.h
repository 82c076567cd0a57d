#pragma once

// Fills the picker opener table with the pickers of the areas, so that one
// area's windows can open another's, and gives the in-house edits and
// grids their lookups. Run once at start-up.
void RegisterPickers();
