#include "QueryControls.h"

#include "db/Connection.h"
#include "frame/FormBase.h"
#include "frame/Globals.h"
#include "prompt/Prompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QToolButton>

QDate FirstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QDateEdit *MakeDateBox(const QString &name, QWidget *parent)
{
    auto *box = MakeNamed<QDateEdit>(name, parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return box;
}

void FillCodes(QComboBox *combo, const QString &sql)
{
    combo->clear();
    combo->addItem(QString());
    QSqlQuery rows = CurrentSession().connection().query(sql);
    while (rows.next())
        combo->addItem(rows.value(0).toString());
}

QToolButton *MakePickerButton(const QString &name, QWidget *box, QWidget *parent)
{
    auto *button = MakeNamed<QToolButton>(name, parent);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("点击按钮或按+/F5键选择设定数据"));
    ChoiceOnPlusOrF5(box, button);
    return button;
}

QWidget *ConditionDialogParent(QWidget *queryWindow)
{
    // A dialog is centred over its parent's window; a window not shown yet
    // has no place of its own, and the dialog would open at the screen's corner.
    return queryWindow->isVisible() || !queryWindow->parentWidget() ? queryWindow : queryWindow->parentWidget();
}

void ShowQueryWindow(QDialog *window)
{
    QPointer<QDialog> shown = window;
    Prompter::current().runModal(*window);
    if (shown)
        shown->deleteLater();
}
