/*
 * Builds the publisher picker on the shared code-picker frame, with one name search mode, a hint
 * label and a grid of publisher names and ISBN prefixes. Each keystroke restarts a single-shot
 * timer, so the query runs once the operator pauses. Search rebuilds the query from the box's
 * text: every publisher when the box is empty, and a limited, filtered list otherwise. Adding a
 * publisher through the entry dialog reruns the search, and PickPublisher presets the box and
 * returns the chosen code.
 */
#include "FindPublishPicker.h"

#include "BookPubDataEditDialog.h"
#include "frame/DataModule.h"
#include "frame/GridCommands.h"
#include "frame/LayoutStore.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKDBGrid.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// The pause after a key before the list follows the typing.
constexpr int kTypingPauseMs = 250;

} // namespace

TFrmFindPublish::TFrmFindPublish(QWidget *parent)
    : TFrmFindCode(parent)
    , m_rules(DMData->ADOConnection1())
{
    setObjectName(QStringLiteral("FrmFindPublish"));
    setWindowTitle(QStringLiteral("选择出版社"));
    TbCaption->setText(QStringLiteral("按名称查找"));
    PopupMenu1->addAction(QStringLiteral("按名称查找"), this, [this] {
        SearchMode = 0;
        TbCaption->setText(QStringLiteral("按名称查找"));
    });
    Label1 = MakeNamed<QLabel>(QStringLiteral("Label1"), QStringLiteral("注意:名称支持按简拼五笔码查询!"), this);
    // The cast relies on the base frame's layout being a box layout, and index 2 puts the hint
    // among the frame's own rows.
    static_cast<QBoxLayout *>(layout())->insertWidget(2, Label1);
    ApplyLayout(*DBGrid1,
        {LayoutColumn{0, QStringLiteral("Code"), QStringLiteral("出版社"), 1, 260, true, true},
            LayoutColumn{0, QStringLiteral("Isbn"), QStringLiteral("ISBN"), 2, 120, false, true}});

    // Single-shot, so each start restarts the wait: typing "abc" quickly runs one search 250 ms
    // after the c.
    m_typing.setSingleShot(true);
    m_typing.setInterval(kTypingPauseMs);
    connect(&m_typing, &QTimer::timeout, this, &TFrmFindPublish::Search);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { m_typing.start(); });
    connect(BtAdd, &QPushButton::clicked, this, &TFrmFindPublish::BtAddClick);
}

void TFrmFindPublish::InitForm()
{
    TFrmFindCode::InitForm();
    Search();
    Edit1->setFocus();
}

void TFrmFindPublish::Search()
{
    // Stopping a pending pause keeps a direct call, from InitForm or after an add, from being
    // followed by the same query again.
    m_typing.stop();
    const QString text = Edit1->text();
    // An empty box lists every publisher with no LIMIT.
    if (text.isEmpty()) {
        ADOQuery1.setSql(QStringLiteral("SELECT Code, Isbn FROM BookPub ORDER BY Isbn"));
    } else {
        // The publisher rules build the condition's SQL and its bind values from the typed text.
        const db::Condition search = m_rules.pickerSearch(text);
        ADOQuery1.setSql(QStringLiteral("SELECT Code, Isbn FROM BookPub WHERE %1 ORDER BY Isbn LIMIT %2")
                             .arg(search.sql)
                             .arg(catalog::kPublisherPickerRows),
            search.binds);
    }
    ADOQuery1.open();
}

void TFrmFindPublish::BtAddClick()
{
    TFrmBookPubDataEdit dialog(this);
    // Mode 1 opens the entry dialog for a new publisher.
    dialog.EditMode = 1;
    Prompter::current().runModal(dialog);
    // Searching again lets a publisher added in the dialog appear in the list.
    Search();
}

PickedItem PickPublisher(QWidget *parent, const QString &preset)
{
    TFrmFindPublish picker(parent);
    // The preset goes through textChanged like typed text.
    picker.Edit1->setText(preset);
    Prompter::current().runModal(picker);
    // Only the code is returned; the other two fields stay empty.
    return {picker.ResultCode, QString(), QString()};
}
