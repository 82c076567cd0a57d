#pragma once
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "frame/Globals.h"

#include <QDate>
#include <memory>

// What each test function of a window test starts from: a fresh library
// (OpenLibrary), a prompter that records every message, and the business
// day. The test class holds one, calls begin() from its init() and end()
// from its cleanup(), so that no test function sees another's rows or
// messages.
class PerTestLibrary {
public:
    // businessDay, when valid, becomes the session's business date.
    void begin(const QDate &businessDay = {})
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        if (businessDay.isValid())
            CurrentSession().setBusinessDate(businessDay);
    }
    void end()
    {
        m_prompter.reset();
        m_library.reset();
    }

    const OpenLibrary &library() const { return *m_library; }
    const db::Connection &db() const { return m_library->db(); }
    ScriptedPrompter &prompter() const { return *m_prompter; }

private:
    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

// The class the records of the record-dialog tests are filed under: TP9,
// "测试类".
inline void AddTestClass(const db::Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO Type (sKey, SortCode, SortName) VALUES ('T9', 'TP9', '测试类')"));
}
