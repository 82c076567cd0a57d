#pragma once
#include <QList>
#include <QString>

namespace data {

// Field types of the library database, as the windows see them.
enum class FieldType {
    String, // text of a declared length
    Memo, // long text
    SmallInt,
    Integer,
    AutoInc, // integer key given by the engine
    Float,
    Currency, // money: kept exactly, in ten-thousandths
    Boolean, // Yes/No: stored 0/1, any non-zero value is true
    Date, // whole day
    DateTime,
    Blob,
};

struct Field {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters, for String; 0 = no limit
    bool readOnly = false;
};

bool isNumeric(FieldType type);
// Text and memo fields: they sort without regard to case.
bool isText(FieldType type);

// Index of the field with that name, compared without regard to case; -1 when none.
int indexOfField(const QList<Field> &fields, const QString &name);

} // namespace data
