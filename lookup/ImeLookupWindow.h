#pragma once
#include "frame/FormBase.h"

#include <memory>

class TZKDBGrid;
class TZKEdit;
class TZKPanel;
class TZKADOQuery;

// "拼音五笔输入": looks up the names or codes of one kind (item names,
// clients, suppliers, service items) by the code typed in EdtIME, in the
// shared input mode. Enter or a double click hands the first field of the
// row back in ImeResultText; Esc leaves it empty. One window serves the
// whole run.
class TFrmIME : public TFrmDlgBase {
    Q_OBJECT
public:
    explicit TFrmIME(QWidget *parent = nullptr);
    ~TFrmIME() override;

    TZKEdit *EdtIME = nullptr;
    TZKDBGrid *dbgrid = nullptr;
    TZKPanel *ZKPanel1 = nullptr;
    // The rows of the last search; nullptr before the first.
    TZKADOQuery *QryIME() const { return m_qryIME.get(); }

    // The kind looked up, and the field the caller fills from it.
    QString Kind;
    QString Field;

    // Runs the kind's query for the text of EdtIME.
    void EdtIMEChange();
    // Hands the current row's first field back (empty without rows) and closes.
    void TakeRow();

protected:
    void AfterShowHook() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Enter, F6 and F10, wherever the focus is; true when the key was one of them.
    bool FormKey(int key);

    std::unique_ptr<TZKADOQuery> m_qryIME;
    QString m_firstField;
};

// Opens the lookup window for a kind of the list (any other kind does
// nothing), with the text put into its search box. The chosen text is left
// in ImeResultText, empty when nothing was chosen.
void ShowImeLookup(const QString &kind, const QString &field = {}, const QString &text = {});
const QString &ImeResultText();
