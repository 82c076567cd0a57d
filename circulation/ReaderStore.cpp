#include "ReaderStore.h"

#include "db/Connection.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace circulation {

namespace {

const QString kOpenLoan = QStringLiteral("未还");

QString text(const Row &row, const QString &field)
{
    return row.text(field).trimmed();
}

// A text column holding the text anywhere or at its start, without regard
// to letter case on either engine.
db::Condition Contains(const QString &column, const QString &text)
{
    return {QStringLiteral("lower(%1) LIKE lower(?)").arg(column), {QLatin1Char('%') + text + QLatin1Char('%')}};
}

db::Condition StartsWith(const QString &column, const QString &text)
{
    return {QStringLiteral("lower(%1) LIKE lower(?)").arg(column), {text + QLatin1Char('%')}};
}

db::Condition Either(std::initializer_list<db::Condition> pieces)
{
    db::Condition result;
    for (const db::Condition &piece : pieces) {
        if (result.isEmpty()) {
            result = piece;
            continue;
        }
        result.sql += QStringLiteral(" OR ") + piece.sql;
        result.binds += piece.binds;
    }
    result.sql = QLatin1Char('(') + result.sql + QLatin1Char(')');
    return result;
}

// The name, or the start of one of its input codes.
db::Condition NameOrInputCodes(const QString &text)
{
    return Either({Contains(QStringLiteral("Name"), text), StartsWith(QStringLiteral("Py"), text),
        StartsWith(QStringLiteral("Wb"), text), StartsWith(QStringLiteral("Wbh"), text)});
}

} // namespace

ReaderStore::ReaderStore(const Session &session)
    : m_session(session)
{
}

RuleResult ReaderStore::checkCode(const QString &code, const QVariant &id) const
{
    const db::Connection &db = m_session.connection();
    // Code compares without regard to letter case on both engines.
    const int others = id.isNull() || id.toString().isEmpty()
        ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code = ?"), {code.trimmed()}).toInt()
        : db.scalar(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code = ? AND Id <> ?"), {code.trimmed(), id})
              .toInt();
    return others > 0 ? RuleResult::Refuse(QStringLiteral("该读者已有重码！请重新录入")) : RuleResult::Ok();
}

RuleResult ReaderStore::checkCategory(const QString &category) const
{
    const int found
        = m_session.connection()
              .scalar(QStringLiteral("SELECT COUNT(*) FROM ReaderType WHERE Code = ?"), {category.trimmed()})
              .toInt();
    return found > 0 ? RuleResult::Ok() : RuleResult::Refuse(QStringLiteral("无此类别!"));
}

RuleResult ReaderStore::checkSave(const Row &row) const
{
    const QString code = text(row, QStringLiteral("Code"));
    if (code.isEmpty() || text(row, QStringLiteral("Name")).isEmpty()
        || text(row, QStringLiteral("SortCode")).isEmpty())
        return RuleResult::Refuse(QStringLiteral("读者编号、姓名和类别必须填写！"));
    if (RuleResult free = checkCode(code, row.value(QStringLiteral("Id"))); !free)
        return free;
    return checkCategory(text(row, QStringLiteral("SortCode")));
}

QString ReaderStore::storedCode(const QVariant &id) const
{
    if (id.isNull() || id.toString().isEmpty())
        return {};
    return m_session.connection().scalar(QStringLiteral("SELECT Code FROM Readerinfo WHERE Id = ?"), {id}).toString();
}

void ReaderStore::beforeSave(const Row &row) const
{
    const QVariant id = row.value(QStringLiteral("Id"));
    if (id.isNull() || id.toString().isEmpty())
        return;
    const db::Connection &db = m_session.connection();
    // A desk saving a loan writes the reader's row. With the row held before
    // the rows naming the reader move, a desk that wrote it first has
    // committed its loan, which moves with the rest; a desk that comes after
    // finds no reader under the old number and rolls back whole.
    const QString oldCode
        = db.scalar(QStringLiteral("SELECT Code FROM Readerinfo WHERE Id = ?%1").arg(db.dialect().holdRowsClause()),
                {id})
              .toString();
    const QString newCode = row.text(QStringLiteral("Code"));
    // A change of letter case is a change: the rows must name the reader as
    // it is now written.
    if (oldCode.isEmpty() || oldCode == newCode)
        return;
    for (const ItemKind *kind : ItemKinds()) {
        db.exec(QStringLiteral("UPDATE %1 SET Rcode = ? WHERE Rcode = ?").arg(kind->loanTable), {newCode, oldCode});
        db.exec(QStringLiteral("UPDATE %1 SET RCode = ? WHERE RCode = ?").arg(kind->writeOffTable), {newCode, oldCode});
    }
}

RuleResult ReaderStore::checkDelete(const QString &code) const
{
    const db::Connection &db = m_session.connection();
    for (const ItemKind *kind : ItemKinds()) {
        const int open
            = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Rcode = ? AND State = ?").arg(kind->loanTable),
                    {code, kOpenLoan})
                  .toInt();
        if (open > 0)
            return RuleResult::Refuse(QStringLiteral("该读者还有未还图书,不能删除!"));
    }
    return RuleResult::Ok();
}

RuleResult ReaderStore::beforeDelete(const QString &code) const
{
    const db::Connection &db = m_session.connection();
    // A desk saving a loan counts it on the reader's row. With the row held
    // here, a loan saved first is seen by the check below, and a loan saved
    // after it finds no reader to count on and rolls back whole. SQLite's
    // write transaction holds the whole database already.
    db.query(QStringLiteral("SELECT Id FROM Readerinfo WHERE Code = ?%1").arg(db.dialect().holdRowsClause()), {code});
    if (RuleResult free = checkDelete(code); !free)
        return free;
    for (const ItemKind *kind : ItemKinds())
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Rcode = ?").arg(kind->loanTable), {code});
    return RuleResult::Ok();
}

Row ReaderStore::newReader() const
{
    return {{QStringLiteral("RegDate"), m_session.businessDate()}, {QStringLiteral("Isstop"), false}};
}

ReaderPhoto ReaderStore::readPhoto(const QString &path)
{
    QFile file(path);
    ReaderPhoto photo;
    if (file.open(QIODevice::ReadOnly))
        photo.bytes = file.readAll();
    QBuffer buffer(&photo.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (photo.bytes.isEmpty() || reader.read().isNull()) {
        photo.bytes.clear();
        photo.result = RuleResult::Refuse(QStringLiteral("所选文件不是可以显示的图片！"));
    }
    return photo;
}

db::Condition QuickSearchCondition(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return Either(
        {Contains(QStringLiteral("Code"), t), Contains(QStringLiteral("Name"), t), StartsWith(QStringLiteral("Py"), t),
            StartsWith(QStringLiteral("Wb"), t), StartsWith(QStringLiteral("Wbh"), t)});
}

db::Condition ReaderSearchCondition(const ReaderSearch &search)
{
    auto equals = [](const QString &column, const QString &value) {
        return db::Condition{QStringLiteral("%1 = ?").arg(column), {value}};
    };
    db::Condition condition;
    if (!search.code.trimmed().isEmpty())
        condition = condition && Contains(QStringLiteral("Code"), search.code.trimmed());
    if (!search.name.trimmed().isEmpty())
        condition = condition && NameOrInputCodes(search.name.trimmed());
    if (!search.category.trimmed().isEmpty())
        condition = condition && equals(QStringLiteral("SortCode"), search.category.trimmed());
    if (!search.department.trimmed().isEmpty())
        condition = condition && equals(QStringLiteral("Department"), search.department.trimmed());
    if (const QString tel = search.telephone.trimmed(); !tel.isEmpty())
        condition = condition
            && Either({Contains(QStringLiteral("TelDay"), tel), Contains(QStringLiteral("TelNight"), tel),
                Contains(QStringLiteral("HandTel"), tel)});
    if (!search.address.trimmed().isEmpty())
        condition = condition && Contains(QStringLiteral("Addr"), search.address.trimmed());
    return condition;
}

db::Condition ReaderPickCondition(ReaderPickMode mode, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    switch (mode) {
    case ReaderPickMode::ByName:
        return NameOrInputCodes(t);
    case ReaderPickMode::ByDepartment:
        return StartsWith(QStringLiteral("Department"), t);
    case ReaderPickMode::ByCode:
        break;
    }
    // Code is kept without regard to letter case on both engines, so the
    // prefix can use its index.
    return {QStringLiteral("Code LIKE ?"), {t + QLatin1Char('%')}};
}

QString ReaderPickSort(ReaderPickMode mode)
{
    switch (mode) {
    case ReaderPickMode::ByName:
        return QStringLiteral("Name");
    case ReaderPickMode::ByDepartment:
        return QStringLiteral("Department");
    case ReaderPickMode::ByCode:
        break;
    }
    return QStringLiteral("Code");
}

} // namespace circulation
