#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

// The bare engine beside the program: the same statement with the same
// values, prepared once, bound and stepped. Values are bound as the
// program's connection binds them (dates as yyyy-MM-dd text).
class BareSqlite {
public:
    explicit BareSqlite(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~BareSqlite()
    {
        for (auto &[sql, statement] : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_handle);
    }
    BareSqlite(const BareSqlite &) = delete;
    BareSqlite &operator=(const BareSqlite &) = delete;

    // Steps the statement to its end, or to its `limit`th row (-1: every
    // row); every column of the first `shown` rows is read as a grid reads
    // it, the first column of the others. The rows read; -1 when the
    // statement failed (the engine's text is printed).
    int run(const QString &sql, const QVariantList &binds = {}, int limit = -1, int shown = 50)
    {
        sqlite3_stmt *statement = prepared(sql);
        if (!statement)
            return -1;
        for (int i = 0; i < binds.size(); ++i)
            bind(statement, i + 1, binds[i]);
        int rows = 0;
        int step = SQLITE_ROW;
        while ((limit < 0 || rows < limit) && (step = sqlite3_step(statement)) == SQLITE_ROW) {
            if (rows++ < shown)
                for (int c = 0; c < sqlite3_column_count(statement); ++c)
                    sqlite3_column_bytes(statement, c);
            else
                sqlite3_column_int64(statement, 0);
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (step != SQLITE_ROW && step != SQLITE_DONE) {
            std::printf("bare statement failed: %s\n  %s\n", sqlite3_errmsg(m_handle), sql.toUtf8().constData());
            return -1;
        }
        return rows;
    }
    // The first rows of the statement as a list shows them.
    int firstRows(const QString &sql, const QVariantList &binds = {}, int count = 50)
    {
        return run(sql, binds, count, count);
    }
    // The first column of the first row as a whole number.
    qint64 integer(const QString &sql, const QVariantList &binds = {})
    {
        sqlite3_stmt *statement = prepared(sql);
        if (!statement)
            return -1;
        for (int i = 0; i < binds.size(); ++i)
            bind(statement, i + 1, binds[i]);
        const qint64 value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_reset(statement);
        return value;
    }
    // The first column of the first `limit` rows as whole numbers (the keys).
    QList<qint64> keys(const QString &sql, const QVariantList &binds = {}, int limit = 50)
    {
        QList<qint64> keys;
        sqlite3_stmt *statement = prepared(sql);
        if (!statement)
            return keys;
        for (int i = 0; i < binds.size(); ++i)
            bind(statement, i + 1, binds[i]);
        while (keys.size() < limit && sqlite3_step(statement) == SQLITE_ROW)
            keys << sqlite3_column_int64(statement, 0);
        sqlite3_reset(statement);
        return keys;
    }
    bool exec(const char *sql) { return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Drops the prepared statements, so that each is prepared again on its
    // next run, as a statement the program runs once per click is: a
    // median over runs of a kept statement would leave its prepare out.
    void forgetStatements()
    {
        for (auto &[sql, statement] : m_statements)
            sqlite3_finalize(statement);
        m_statements.clear();
    }

private:
    sqlite3_stmt *prepared(const QString &sql)
    {
        const std::string text = sql.toStdString();
        sqlite3_stmt *&statement = m_statements[text];
        if (!statement && sqlite3_prepare_v2(m_handle, text.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            std::printf("bare statement refused: %s\n  %s\n", sqlite3_errmsg(m_handle), text.c_str());
            m_statements.erase(text);
            return nullptr;
        }
        return statement;
    }
    static void bind(sqlite3_stmt *statement, int index, const QVariant &value)
    {
        if (value.isNull()) {
            sqlite3_bind_null(statement, index);
            return;
        }
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            sqlite3_bind_int64(statement, index, value.toLongLong());
            return;
        case QMetaType::Double:
            sqlite3_bind_double(statement, index, value.toDouble());
            return;
        case QMetaType::QDate: {
            const QByteArray text = value.toDate().toString(u"yyyy-MM-dd").toUtf8();
            sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            return;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }

    sqlite3 *m_handle = nullptr;
    std::map<std::string, sqlite3_stmt *> m_statements;
};
