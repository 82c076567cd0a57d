/*
 * Turns a bill structure into a byte image and reads such an image back, refusing any image that
 * does not match exactly. Write puts the signature as raw bytes, a 16-bit version, the seven texts
 * in a fixed order, and then the two item lists, each as a 32-bit count followed by its items
 * field by field. Read checks the signature, the version, every field in the same order, and that
 * no bytes are left over. Each writeItem must therefore list the same fields in the same order as
 * its readItem.
 */
#include "ZKStream.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Written raw, without QDataStream's length prefix, so Read can check it with startsWith before it
// parses anything.
const QByteArray kSignature = QByteArrayLiteral("ZKRctStr");
// Read rejects every other value, so a change to the stored layout needs a new number here.
constexpr quint16 kVersion = 1;
// Fixed, so that a structure written by one build reads in every other.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
// More items than any bill has: a count beyond it is damage, not a list.
constexpr quint32 kMostItems = 10000;

void writeItem(QDataStream &out, const TMstSection &s)
{
    // The order here must match readItem field for field. One missing or moved field would shift
    // every value after it.
    out << s.FieldName << s.CFieldName << s.TableName << s.LookUp << s.DefaultValue << s.IsReadOnly << s.CanNull
        << s.MaxValue << s.MinValue << s.Visible << s.LookupKey << s.ActionType << qint32(s.displaySize) << s.RightField
        << s.DBControl;
}

void readItem(QDataStream &in, TMstSection &s)
{
    // displaySize goes through a fixed 32-bit integer on both sides, so its size on disk does not
    // depend on the member's type.
    qint32 displaySize = 0;
    in >> s.FieldName >> s.CFieldName >> s.TableName >> s.LookUp >> s.DefaultValue >> s.IsReadOnly >> s.CanNull
        >> s.MaxValue >> s.MinValue >> s.Visible >> s.LookupKey >> s.ActionType >> displaySize >> s.RightField
        >> s.DBControl;
    s.displaySize = displaySize;
}

void writeItem(QDataStream &out, const TFindsection &s)
{
    out << s.FieldName << s.CFieldName << s.TableName << s.OperateChar << s.logicChar << s.FieldValue << s.FieldType
        << s.InPutType;
}

void readItem(QDataStream &in, TFindsection &s)
{
    in >> s.FieldName >> s.CFieldName >> s.TableName >> s.OperateChar >> s.logicChar >> s.FieldValue >> s.FieldType
        >> s.InPutType;
}

template <typename Item> void writeList(QDataStream &out, const QList<Item> &items)
{
    // The count is stored as a 32-bit value so readList can check it against kMostItems before it
    // reads any item.
    out << quint32(items.size());
    for (const Item &item : items)
        writeItem(out, item);
}

template <typename Item> bool readList(QDataStream &in, QList<Item> &items)
{
    quint32 count = 0;
    in >> count;
    // A damaged count is refused before anything is read. For example, a count of 20000 returns
    // false and leaves the list untouched.
    if (in.status() != QDataStream::Ok || count > kMostItems)
        return false;
    // The list is cleared only after the count passes, so a refused count leaves the caller's list
    // as it was.
    items.clear();
    // The loop stops once the stream runs short. An item that was only partly read is still
    // appended, but the final status check fails and Read then throws.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Item item;
        readItem(in, item);
        items << item;
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

QByteArray TZKStream::Write(const TRctStrDefinition &d)
{
    QByteArray image;
    QDataStream out(&image, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out.writeRawData(kSignature.constData(), int(kSignature.size()));
    out << kVersion;
    out << d.MstTableName << d.MstCondition << d.GenCondition << d.SQLMstSQL << d.GenMstSQL << d.ItemField
        << d.ConditionRemark;
    writeList(out, d.MstSections);
    writeList(out, d.FindSections);
    return image;
}

TRctStrDefinition TZKStream::Read(const QByteArray &image)
{
    if (!image.startsWith(kSignature))
        throw EZKStreamError(QStringLiteral("单据结构的存储数据不是本程序的格式，无法读取"));
    QDataStream in(image);
    in.setVersion(kStreamVersion);
    in.skipRawData(int(kSignature.size()));
    quint16 version = 0;
    in >> version;
    if (version != kVersion)
        throw EZKStreamError(QStringLiteral("单据结构的存储数据版本(%1)无法识别").arg(version));
    TRctStrDefinition d;
    in >> d.MstTableName >> d.MstCondition >> d.GenCondition >> d.SQLMstSQL >> d.GenMstSQL >> d.ItemField
        >> d.ConditionRemark;
    // The lists are read only when the texts came through intact.
    const bool read = in.status() == QDataStream::Ok && readList(in, d.MstSections) && readList(in, d.FindSections);
    // atEnd also rejects an image that carries bytes past the last list.
    if (!read || !in.atEnd())
        throw EZKStreamError(QStringLiteral("单据结构的存储数据已损坏，无法读取"));
    return d;
}
