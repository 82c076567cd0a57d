#pragma once
#include <QList>
#include <QString>

// The dBASE table layer: field descriptors shared by the writer and the reader.
namespace dbase {

// dBASE field types the program writes and reads: C text, N number, F float,
// D date, L logical, M memo (its text in the .dbt file beside the table).
struct DbfField {
    QString name; // at most 10 bytes in code page 936
    char type = 'C';
    int length = 1;
    int decimals = 0;
};

// The language byte of code page 936 (Chinese, GBK), at offset 29 of the header.
inline constexpr unsigned char kLanguageCp936 = 0x7A;
// Fixed lengths of the types that have one.
inline constexpr int kDateLength = 8;
inline constexpr int kLogicalLength = 1;
inline constexpr int kMemoLength = 10;
// The widest C field and the widest N or F field.
inline constexpr int kMaxTextLength = 254;
inline constexpr int kMaxNumberLength = 20;
// Size of a block of the memo file.
inline constexpr int kMemoBlock = 512;

} // namespace dbase
