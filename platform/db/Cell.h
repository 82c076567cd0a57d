#pragma once
#include <QByteArrayView>
#include <QVariant>

namespace db {

// A cell of the row a reader is on, as the engine holds it. On SQLite it is
// handed over without a value object, as a list copies a thousand cells
// into its store per click; its text or bytes point into the engine's row
// and last until the reader moves on. On a server it is the driver's value.
struct Cell {
    enum class Kind {
        Null,
        Integer,
        Real,
        Text, // UTF-8 in `bytes`
        Bytes,
        Value // the driver's value in `value`
    };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView bytes;
    QVariant value;

    // The cell as a value: a whole number, a fraction, a text, bytes or null.
    QVariant toVariant() const;
};

} // namespace db
