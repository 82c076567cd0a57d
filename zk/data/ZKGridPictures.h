#pragma once
#include "dataset/Field.h"

#include <QPixmap>

// The small pictures the grids draw: the marks of the indicator column and
// the default glyphs of a column's edit button. They are drawn here rather
// than loaded, on a transparent ground.

enum class TIndicatorImage {
    Arrow = 0,
    Edit = 1,
    Insert = 2,
    MultiDot = 3,
    MultiArrow = 4
};

QPixmap IndicatorImage(TIndicatorImage which);

enum class TColumnGlyph {
    Date,
    Memo,
    Button
};

QPixmap ColumnGlyph(TColumnGlyph which);
// The glyph an ellipsis button shows by default for a field of the type:
// dates and date-times a calendar, memos a page, everything else three dots.
TColumnGlyph DefaultGlyphFor(data::FieldType type);
