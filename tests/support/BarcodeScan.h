#pragma once
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// Barcodes read back from a PDF as a scanner would: each page rendered at
// 300 dpi (pdftoppm), then decoded (zbarimg). Each symbol as
// "<symbology>:<text>", e.g. "CODE-128:A0098", sorted.

// The tools the scan needs that are not installed (poppler-utils, zbar-tools).
inline QStringList MissingBarcodeTools()
{
    QStringList missing;
    for (const char *tool : {"pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    return missing;
}

inline QStringList ScanPdfBarcodes(const QString &pdf, const QString &workFolder)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, QDir(workFolder).filePath("page")});
    render.waitForFinished(120000);
    QStringList images;
    for (const QString &name : QDir(workFolder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        images << QDir(workFolder).filePath(name);
    QProcess scan;
    scan.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q")} + images);
    scan.waitForFinished(120000);
    QStringList symbols = QString::fromUtf8(scan.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    symbols.sort();
    return symbols;
}
