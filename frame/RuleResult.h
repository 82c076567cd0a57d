#pragma once
#include <QString>

// What a rule answers a window: go ahead, or a refusal carrying the exact
// text the window shows. Rules are plain classes of their area that take the
// session and the row; the window's hooks (CheckData, CanDelete) call one
// and pass the answer to Allowed.
class RuleResult {
public:
    static RuleResult Ok() { return RuleResult(); }
    static RuleResult Refuse(const QString &text) { return RuleResult(text); }

    bool ok() const { return m_refusal.isNull(); }
    explicit operator bool() const { return ok(); }
    // The refusal's text; empty when the rule agreed.
    const QString &text() const { return m_refusal; }

private:
    RuleResult() = default;
    explicit RuleResult(const QString &text)
        : m_refusal(text.isNull() ? QStringLiteral("") : text)
    {
    }

    QString m_refusal;
};

// True when the rule agreed; otherwise shows its refusal in an information
// box and answers false. A refusal with an empty text is silent.
bool Allowed(const RuleResult &result);
