#pragma once
#include "MemoryDataSet.h"
#include "PythonTools.h"
#include "zk/print/ExportTypes.h"

#include <QDate>

// Books with every kind of value the exports treat apart: quotes, a tab,
// markup characters, a big and a small fraction, money, Yes/No, dates,
// memo text and nulls.
inline void loadBooks(MemoryDataSet &books)
{
    using data::FieldType;
    books.load({{QStringLiteral("Code"), FieldType::String, 10}, {QStringLiteral("Name"), FieldType::String, 20},
                   {QStringLiteral("Price"), FieldType::Float}, {QStringLiteral("Fee"), FieldType::Currency},
                   {QStringLiteral("Qty"), FieldType::Integer}, {QStringLiteral("Lent"), FieldType::Boolean},
                   {QStringLiteral("RegDate"), FieldType::Date}, {QStringLiteral("Note"), FieldType::Memo}},
        {{QStringLiteral("B1"), QStringLiteral("甲 \"乙\"\t丙"), 1234567890.0, 12.5, 3, true, QDate(2024, 1, 7),
             QStringLiteral("备注一")},
            {QStringLiteral("B2"), QStringLiteral("a<b & c"), 0.125, QVariant(), QVariant(), false, QVariant(),
                QVariant()},
            {QStringLiteral("B3"), QStringLiteral("长名字超过了十个字节的书名"), -2.5, 1234.5678, 42, true,
                QDate(2023, 12, 31), QString()}});
}

// The shown columns of the books' grid: all but Qty, in another title.
inline QList<zk::ExportColumn> bookColumns()
{
    return {{QStringLiteral("Code"), QStringLiteral("条码"), 60}, {QStringLiteral("Name"), QStringLiteral("书名"), 120},
        {QStringLiteral("Price"), QStringLiteral("单价"), 60}, {QStringLiteral("Fee"), QStringLiteral("费用"), 60},
        {QStringLiteral("Lent"), QStringLiteral("借出"), 30},
        {QStringLiteral("RegDate"), QStringLiteral("登记日期"), 80},
        {QStringLiteral("Note"), QStringLiteral("备注"), 100}};
}
