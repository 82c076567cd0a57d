/*
 * Saves a paged report as a binary file and loads it back as a SavedReport that serves the stored
 * pages. The file starts with raw magic bytes, followed through QDataStream by a format version,
 * the title, the page count and each page. A page holds count-prefixed lists of texts, lines,
 * images and, from version 2, shapes. write and read must list the same fields in the same order,
 * as must the two ReportFont operators, and both sides fix the stream version to Qt 6.4 so Qt
 * types keep the same encoding.
 */
#include "ReportFile.h"

#include "ExportTypes.h"

#include <QDataStream>
#include <QFile>

namespace zk {

namespace {

// Written with writeRawData and no length prefix, so a file begins with exactly these bytes and
// LoadReportFile compares that many.
const QByteArray kMagic("BOOKREPORT");
// Version 2 added the shapes; pages saved as version 1 have none.
constexpr qint32 kVersion = 2;

// page() uses QList::value, so an index out of range gives a default ReportPage instead of
// failing.
class SavedReport : public PagedReport {
public:
    QString title() const override { return m_title; }
    int pageCount() const override { return int(m_pages.size()); }
    ReportPage page(int index) const override { return m_pages.value(index); }

    QString m_title;
    QList<ReportPage> m_pages;
};

QDataStream &operator<<(QDataStream &out, const ReportFont &font)
{
    return out << font.family << font.pointSize << font.bold << font.italic << font.underline << font.strikeOut
               << font.color;
}

QDataStream &operator>>(QDataStream &in, ReportFont &font)
{
    return in >> font.family >> font.pointSize >> font.bold >> font.italic >> font.underline >> font.strikeOut
        >> font.color;
}

void write(QDataStream &out, const ReportPage &page)
{
    // Each list is preceded by its length as a qint32, and alignment and frames are widened to
    // qint32.
    out << page.size << qint32(page.texts.size());
    for (const ReportText &text : page.texts)
        out << text.rect << text.text << text.font << qint32(text.alignment) << qint32(text.frames) << text.fill;
    out << qint32(page.lines.size());
    for (const ReportLine &line : page.lines)
        out << line.line << line.color;
    out << qint32(page.images.size());
    for (const ReportImage &image : page.images)
        out << image.rect << image.image;
    out << qint32(page.shapes.size());
    for (const ReportShape &shape : page.shapes)
        out << shape.rect << shape.pen << shape.penWidth << shape.fill;
}

bool read(QDataStream &in, ReportPage &page, qint32 version)
{
    qint32 count = 0;
    in >> page.size >> count;
    // Each loop stops after the first item that leaves the stream in a failed state, so a
    // truncated file ends the read early; a negative count reads nothing.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ReportText text;
        qint32 alignment = 0;
        in >> text.rect >> text.text >> text.font >> alignment >> text.frames >> text.fill;
        text.alignment = Qt::Alignment(alignment);
        page.texts << text;
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ReportLine line;
        in >> line.line >> line.color;
        page.lines << line;
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ReportImage image;
        in >> image.rect >> image.image;
        page.images << image;
    }
    // A version 1 page ends after its images.
    if (version < 2)
        return in.status() == QDataStream::Ok;
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ReportShape shape;
        in >> shape.rect >> shape.pen >> shape.penWidth >> shape.fill;
        page.shapes << shape;
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

bool SaveReportFile(const PagedReport &report, const QString &fileName, QString *error)
{
    ExportFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_6_4);
        out.writeRawData(kMagic.constData(), int(kMagic.size()));
        out << kVersion << report.title() << qint32(report.pageCount());
        for (int i = 0; i < report.pageCount(); ++i)
            write(out, report.page(i));
        // Success needs both a clean stream and file.commit() returning true; otherwise, if
        // requested, the error text comes from WriteFailureText with the file's failure.
        if (out.status() == QDataStream::Ok && file.commit())
            return true;
    }
    if (error)
        *error = WriteFailureText(fileName, file.failure());
    return false;
}

std::unique_ptr<PagedReport> LoadReportFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.read(kMagic.size()) != kMagic)
        return nullptr;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    qint32 version = 0;
    qint32 pages = 0;
    auto report = std::make_unique<SavedReport>();
    in >> version >> report->m_title >> pages;
    // Rejects versions outside 1 to kVersion, a failed header read and a negative page count.
    if (version < 1 || version > kVersion || in.status() != QDataStream::Ok || pages < 0)
        return nullptr;
    for (qint32 i = 0; i < pages; ++i) {
        ReportPage page;
        // A page that fails to read discards the whole report.
        if (!read(in, page, version))
            return nullptr;
        report->m_pages << page;
    }
    return report;
}

} // namespace zk
