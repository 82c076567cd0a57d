#pragma once
#include "ProgramFixture.h"
#include "crypto/PasswordHash.h"
#include "db/Connection.h"
#include "frame/BusinessDateDialog.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/LoginDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

// A fresh program folder with its data module open and published as DMData
// for the windows; its session starts empty and goes with it.
class OpenLibrary {
public:
    OpenLibrary()
    {
        if (!m_data.DataModuleCreate())
            qFatal("the test library database did not open");
        DMData = &m_data;
    }
    ~OpenLibrary()
    {
        DMData = nullptr;
        m_data.DataModuleDestroy();
    }
    OpenLibrary(const OpenLibrary &) = delete;
    OpenLibrary &operator=(const OpenLibrary &) = delete;

    const db::Connection &db() const { return m_data.ADOConnection1(); }

    // An operator whose Passwords column holds the value given as it is (a
    // hash, plain text of an older file, an empty text or NULL).
    void addOperator(const QString &code, const QString &name, const QVariant &storedPassword) const
    {
        db().exec(QStringLiteral("INSERT INTO SystemUser (UseCode, UseName, Duty, Passwords) VALUES (?, ?, ?, ?)"),
            {code, name, QStringLiteral("操作员"), storedPassword});
    }
    // Writes the operator's rights rows: granted numbers 1, the others given 0.
    void setRights(const QString &code, const QList<int> &granted, const QList<int> &withheld) const
    {
        db().exec(QStringLiteral("DELETE FROM UserModule WHERE Usecode = ?"), {code});
        for (int right : granted)
            db().exec(
                QStringLiteral("INSERT INTO UserModule (Usecode, ModuleId, Ifcheck) VALUES (?, ?, 1)"), {code, right});
        for (int right : withheld)
            db().exec(
                QStringLiteral("INSERT INTO UserModule (Usecode, ModuleId, Ifcheck) VALUES (?, ?, 0)"), {code, right});
    }
    QVariant storedPassword(const QString &code) const
    {
        return db().scalar(QStringLiteral("SELECT Passwords FROM SystemUser WHERE UseCode = ?"), {code});
    }

private:
    ProgramFixture m_program;
    TDMData m_data;
};

// The integer a query gives, such as a COUNT(*).
inline int Count(const db::Connection &db, const QString &sql, const QVariantList &binds = {})
{
    return db.scalar(sql, binds).toInt();
}

// Handlers for the prompter's modal dialogs: each shows the dialog (which runs
// its InitForm), acts as the operator would and returns the dialog's result.
inline std::function<int(QDialog &)> LoginAs(const QString &code, const QString &password)
{
    return [code, password](QDialog &dialog) {
        auto &login = dynamic_cast<TFrmLogin &>(dialog);
        login.show();
        login.CmbId()->setCurrentIndex(login.CmbId()->findText(code));
        login.EditPassword()->setText(password);
        QTest::mouseClick(login.BitBtn1(), Qt::LeftButton);
        const int result = login.isVisible() ? int(QDialog::Rejected) : login.result();
        login.hide();
        return result;
    };
}

inline std::function<int(QDialog &)> CancelLogin()
{
    return [](QDialog &dialog) {
        auto &login = dynamic_cast<TFrmLogin &>(dialog);
        login.show();
        QTest::mouseClick(login.BitBtn2(), Qt::LeftButton);
        return login.result();
    };
}

inline std::function<int(QDialog &)> PickDate(const QDate &date)
{
    return [date](QDialog &dialog) {
        auto &picker = dynamic_cast<TFrmSysDate &>(dialog);
        picker.show();
        picker.DTPDate()->setDate(date);
        QTest::mouseClick(picker.BitBtn1(), Qt::LeftButton);
        return picker.result();
    };
}
