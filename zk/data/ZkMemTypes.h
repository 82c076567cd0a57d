#pragma once
#include "dataset/DataSet.h"

#include <QFlags>
#include <QPointer>
#include <QString>
#include <QVariant>

// Field types of the in-memory table, numbered as its files name them (the
// type words of ZkFieldTypeWord). Numbers 1 to 21 and 23 to 27 are the ones
// a table holds.
enum class ZkFieldType {
    Unknown = 0,
    String,
    SmallInt,
    Integer,
    Word,
    Boolean,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Bytes,
    VarBytes,
    AutoInc,
    Blob,
    Memo,
    Graphic,
    FmtMemo,
    ParadoxOle,
    DBaseOle,
    TypedBinary,
    Cursor,
    FixedChar,
    WideString,
    LargeInt,
    ADT,
    Array,
    Reference,
    DataSet,
    OraBlob,
    OraClob,
    Variant,
    Interface,
    IDispatch,
    Guid,
    TimeStamp,
    FMTBcd,
};

// Where a field's value comes from.
enum class ZkFieldKind {
    Data,
    Calculated,
    Lookup,
    InternalCalc,
    Aggregate,
};

// The word naming a type in the table's files ("String", "Integer", ...).
QString ZkFieldTypeWord(ZkFieldType type);
// The type of a word, compared exactly; Unknown when there is none.
ZkFieldType ZkFieldTypeOfWord(const QString &word);
// Whether a table can hold a field of that type.
bool ZkIsSupportedType(ZkFieldType type);
// String, FixedChar and WideString.
bool ZkIsTextType(ZkFieldType type);
// The kinds whose value is a stored binary or memo value.
bool ZkIsBlobType(ZkFieldType type);
// Memo and FmtMemo: blob kinds that hold text.
bool ZkIsMemoType(ZkFieldType type);
// Bytes and the blob kinds that are not memos: values kept as bytes.
bool ZkIsBinaryType(ZkFieldType type);
// Types an index, a key or a master link may name.
bool ZkIsIndexableType(ZkFieldType type);
// The type the data-set layer shows for a table type.
data::FieldType ZkDataFieldType(ZkFieldType type);

// One field definition: what a field object is created from.
struct ZkFieldDef {
    QString name;
    ZkFieldType type = ZkFieldType::String;
    int size = 0;
    bool required = false;
};

// One field object of a table.
struct ZkMemField {
    QString name;
    ZkFieldType type = ZkFieldType::String;
    int size = 0;
    ZkFieldKind kind = ZkFieldKind::Data;
    bool required = false;
    bool readOnly = false;
    bool visible = true;
    QString displayLabel;
    QString editMask;
    // A number mask for the text grids show (zk::FormatNumberMask); empty
    // for the plain text.
    QString displayFormat;
    int displayWidth = 0; // 0: the width the type suggests
    // A lookup field (kind Lookup) shows the lookupResultField of the first
    // record of lookupDataSet whose lookupKeyFields equal this record's
    // keyFields (names separated by semicolons, in pairs); null when none does.
    QPointer<data::DataSet> lookupDataSet;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;
    // The label, or the name when there is none.
    QString displayName() const { return displayLabel.isEmpty() ? name : displayLabel; }
    // The width shown when none was set.
    int effectiveDisplayWidth() const;
};

enum ZkIndexOption {
    ixUnique = 0x1,
    ixDescending = 0x2,
    ixCaseInsensitive = 0x4,
    ixNonMaintained = 0x8,
};
Q_DECLARE_FLAGS(ZkIndexOptions, ZkIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZkIndexOptions)

// One index definition (an entry of IndexDefs).
struct ZkIndexDef {
    QString name;
    QString fields; // field names separated by semicolons
    QString displayName;
    ZkIndexOptions options;
};

enum TZkMemTableSaveFlag {
    mtfSaveData = 0x1,
    mtfSaveCalculated = 0x2,
    mtfSaveLookup = 0x4,
    mtfSaveNonVisible = 0x8,
    mtfSaveBlobs = 0x10,
    mtfSaveDef = 0x20,
    mtfSaveIndexDef = 0x40,
    mtfSkipRest = 0x80,
    mtfSaveFiltered = 0x100,
    mtfSaveInLocalFormat = 0x200,
};
Q_DECLARE_FLAGS(TZkMemTableSaveFlags, TZkMemTableSaveFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZkMemTableSaveFlags)

enum class TZkMemTablePersistentSaveFormat {
    mtsfBinary,
    mtsfCSV,
};

enum TZkMemTableCompareOption {
    mtcoDescending = 0x1,
    mtcoCaseInsensitive = 0x2,
    mtcoPartialKey = 0x4,
};
Q_DECLARE_FLAGS(TZkMemTableCompareOptions, TZkMemTableCompareOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZkMemTableCompareOptions)

// What a file event is told it works on.
enum TZkMemTableStorageType {
    mtstTextFile = 3,
    mtstBinaryFile = 4,
};

// An error the in-memory table raises itself.
class EMemTableError : public data::DataSetError {
public:
    explicit EMemTableError(const QString &text)
        : data::DataSetError(text)
    {
    }
};
