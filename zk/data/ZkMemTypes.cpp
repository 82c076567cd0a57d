/*
 * Maps field types to the words that name them in files, and sorts types into groups. The word
 * table is indexed by the enum's number, so its order must follow ZkFieldType exactly, and lookups
 * in both directions go through it. The other functions group types by number ranges or explicit
 * lists, map them to the data-set layer's types, and give a default display width.
 */
#include "ZkMemTypes.h"

#include <array>

namespace {

// Entry n names ZkFieldType n. A few words differ from the enum names, such as Dispatch,
// SQLTimeStamp and FMTBcdField, and files hold the words.
const std::array<const char *, 38> kTypeWords = {
    "Unknown",
    "String",
    "SmallInt",
    "Integer",
    "Word",
    "Boolean",
    "Float",
    "Currency",
    "BCD",
    "Date",
    "Time",
    "DateTime",
    "Bytes",
    "VarBytes",
    "AutoInc",
    "Blob",
    "Memo",
    "Graphic",
    "FmtMemo",
    "ParadoxOle",
    "dBaseOle",
    "TypedBinary",
    "Cursor",
    "FixedChar",
    "WideString",
    "LargeInt",
    "ADT",
    "Array",
    "Reference",
    "DataSet",
    "OraBlob",
    "OraClob",
    "Variant",
    "Interface",
    "Dispatch",
    "Guid",
    "SQLTimeStamp",
    "FMTBcdField",
};

} // namespace

QString ZkFieldTypeWord(ZkFieldType type)
{
    const auto n = size_t(type);
    // A number past the table gives the word for Unknown.
    return n < kTypeWords.size() ? QString::fromLatin1(kTypeWords[n]) : QString::fromLatin1(kTypeWords[0]);
}

ZkFieldType ZkFieldTypeOfWord(const QString &word)
{
    // The comparison is exact and case-sensitive, so "string" gives Unknown.
    for (size_t n = 0; n < kTypeWords.size(); ++n) {
        if (word == QLatin1String(kTypeWords[n]))
            return ZkFieldType(n);
    }
    return ZkFieldType::Unknown;
}

bool ZkIsSupportedType(ZkFieldType type)
{
    const int n = int(type);
    // This leaves out Unknown, Cursor (22), and everything from Reference (28) on.
    return (n >= 1 && n <= 21) || (n >= 23 && n <= 27);
}

bool ZkIsTextType(ZkFieldType type)
{
    return type == ZkFieldType::String || type == ZkFieldType::FixedChar || type == ZkFieldType::WideString;
}

bool ZkIsBlobType(ZkFieldType type)
{
    switch (type) {
    case ZkFieldType::VarBytes:
    case ZkFieldType::Blob:
    case ZkFieldType::Memo:
    case ZkFieldType::Graphic:
    case ZkFieldType::FmtMemo:
    case ZkFieldType::ParadoxOle:
    case ZkFieldType::DBaseOle:
    case ZkFieldType::TypedBinary:
        return true;
    default:
        return false;
    }
}

bool ZkIsMemoType(ZkFieldType type)
{
    return type == ZkFieldType::Memo || type == ZkFieldType::FmtMemo;
}

bool ZkIsBinaryType(ZkFieldType type)
{
    // Memo kinds are blobs but hold text, so they are not binary; Bytes is binary without being a
    // blob.
    return type == ZkFieldType::Bytes || (ZkIsBlobType(type) && !ZkIsMemoType(type));
}

bool ZkIsIndexableType(ZkFieldType type)
{
    const int n = int(type);
    // Covers String through Bytes (1 to 12), AutoInc, and FixedChar through Array (23 to 27).
    // VarBytes and the blob kinds fall outside.
    return (n >= int(ZkFieldType::String) && n <= int(ZkFieldType::Bytes)) || type == ZkFieldType::AutoInc
        || (n >= int(ZkFieldType::FixedChar) && n <= int(ZkFieldType::Array));
}

data::FieldType ZkDataFieldType(ZkFieldType type)
{
    // Binary kinds are tested first, so Bytes, VarBytes and the non-memo blobs map to Blob before
    // the switch. Time, the text kinds and any other type fall to String.
    if (ZkIsBinaryType(type))
        return data::FieldType::Blob;
    switch (type) {
    case ZkFieldType::SmallInt:
    case ZkFieldType::Word:
        return data::FieldType::SmallInt;
    case ZkFieldType::Integer:
    case ZkFieldType::LargeInt:
        return data::FieldType::Integer;
    case ZkFieldType::AutoInc:
        return data::FieldType::AutoInc;
    case ZkFieldType::Boolean:
        return data::FieldType::Boolean;
    case ZkFieldType::Float:
        return data::FieldType::Float;
    case ZkFieldType::Currency:
    case ZkFieldType::BCD:
        return data::FieldType::Currency;
    case ZkFieldType::Date:
        return data::FieldType::Date;
    case ZkFieldType::DateTime:
        return data::FieldType::DateTime;
    case ZkFieldType::Memo:
    case ZkFieldType::FmtMemo:
        return data::FieldType::Memo;
    default:
        return data::FieldType::String;
    }
}

int ZkMemField::effectiveDisplayWidth() const
{
    // A set width wins. Otherwise text kinds use their size, so a String of 30 is 30 wide, and
    // types not listed get 10.
    if (displayWidth > 0)
        return displayWidth;
    switch (type) {
    case ZkFieldType::String:
    case ZkFieldType::FixedChar:
    case ZkFieldType::WideString:
        return size;
    case ZkFieldType::SmallInt:
    case ZkFieldType::Word:
        return 6;
    case ZkFieldType::Boolean:
        return 5;
    case ZkFieldType::Date:
    case ZkFieldType::Time:
        return 10;
    case ZkFieldType::DateTime:
        return 18;
    default:
        return 10;
    }
}
