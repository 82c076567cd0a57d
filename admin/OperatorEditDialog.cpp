/*
 * Builds the dialog that adds an operator, or edits one when a row is given, with code, name,
 * duty, password and confirmation fields. Saving asks for confirmation and gathers the fields into
 * an OperatorInput. CheckOperatorInput judges that input against the database; then the operator
 * is added or updated, and after an edit the current session is told of the new code and name. A
 * DbError is shown through FailureText and leaves the dialog open.
 */
#include "OperatorEditDialog.h"

#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/FormBase.h"
#include "frame/Globals.h"
#include "frame/Messages.h"
#include "frame/Rights.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// SystemUser's code and name columns hold 20 characters.
constexpr int kTextLength = 20;

// Each edit is limited to the column width; secret edits mask their text.
QLineEdit *MakeEdit(const QString &name, QWidget *parent, bool secret = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(kTextLength);
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TFrmUseradd::TFrmUseradd(const std::optional<admin::OperatorRow> &edited, QWidget *parent)
    : QDialog(parent)
    , m_edited(edited)
{
    setObjectName(QStringLiteral("FrmUseradd"));
    // The title and the add-or-update choice both depend only on whether a row was given.
    setWindowTitle(edited ? QStringLiteral("用户修改") : QStringLiteral("用户新增"));

    m_panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    m_panel1->setFrameShape(QFrame::StyledPanel);
    ColourBackground(m_panel1, kDialogColour);
    ColourBackground(this, kDialogColour);

    m_editCode = MakeEdit(QStringLiteral("EditCode"), m_panel1);
    m_editName = MakeEdit(QStringLiteral("Editname"), m_panel1);
    m_comboBox1 = MakeNamed<QComboBox>(QStringLiteral("ComboBox1"), m_panel1);
    m_comboBox1->addItems(admin::Duties());
    m_editPassword = MakeEdit(QStringLiteral("Editpassword"), m_panel1, true);
    m_editPassword1 = MakeEdit(QStringLiteral("EditPassword1"), m_panel1, true);
    auto *grid = new QGridLayout(m_panel1);
    grid->addWidget(new QLabel(QStringLiteral("用户编码:"), m_panel1), 0, 0);
    grid->addWidget(m_editCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户名称:"), m_panel1), 1, 0);
    grid->addWidget(m_editName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("职务:"), m_panel1), 2, 0);
    grid->addWidget(m_comboBox1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("密码:"), m_panel1), 3, 0);
    grid->addWidget(m_editPassword, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("确认密码:"), m_panel1), 4, 0);
    grid->addWidget(m_editPassword1, 4, 1);

    m_bitBtn1 = MakeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("确定"));
    m_bitBtn2 = MakeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("取消"));
    auto *buttons = ButtonRow({m_bitBtn1, m_bitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel1);
    layout->addLayout(buttons);

    EnterMovesFocus({m_editCode, m_editName, m_comboBox1, m_editPassword, m_editPassword1});

    if (m_edited) {
        m_editCode->setText(m_edited->code);
        // The built-in admin's code cannot be changed, and neither can the duty of a super user.
        m_editCode->setEnabled(!IsBuiltInAdmin(m_edited->code));
        m_editName->setText(m_edited->name);
        // A non-editable combo box selects only an item it holds, so a duty that is not among
        // Duties is added first.
        if (m_comboBox1->findText(m_edited->duty) < 0)
            m_comboBox1->addItem(m_edited->duty);
        m_comboBox1->setCurrentText(m_edited->duty);
        m_comboBox1->setEnabled(m_edited->duty != admin::SuperUserDuty());
    }
    m_editCode->setFocus();

    connect(m_bitBtn1, &QPushButton::clicked, this, &TFrmUseradd::BitBtn1Click);
    connect(m_bitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Only a warning. Saving still goes through CheckOperatorInput, which receives both texts.
    connect(m_editPassword1, &QLineEdit::editingFinished, this, &TFrmUseradd::EditPassword1Exit);
}

void TFrmUseradd::EditPassword1Exit()
{
    if (m_editPassword1->text() != m_editPassword->text())
        ShowInfo(QStringLiteral("用户密码不一致，请重新输入"));
}

void TFrmUseradd::BitBtn1Click()
{
    if (TZKMsgdlg::AskQuestion(QStringLiteral("是否确定完成!"), QStringLiteral("提示！"), 1) != QMessageBox::Yes)
        return;
    const admin::OperatorInput input{m_editCode->text(), m_editName->text(), m_comboBox1->currentText(),
        m_editPassword->text(), m_editPassword1->text()};
    const db::Connection &connection = DMData->ADOConnection1();
    try {
        // Passes the edited row's original code, or no code when adding.
        const admin::InputProblem problem
            = admin::CheckOperatorInput(connection, input, m_edited ? m_edited->code : QString());
        if (problem.refused()) {
            ShowInfo(problem.message);
            (problem.field == admin::InputProblem::Code ? m_editCode : m_editPassword)->setFocus();
            return;
        }
        // Holds the code returned by whichever call ran.
        m_savedUserCode = m_edited ? admin::UpdateOperator(connection, m_edited->code, input)
                                   : admin::AddOperator(connection, input);
        if (m_edited)
            CurrentSession().followOperatorRename(m_edited->code, m_savedUserCode, input.name.trimmed());
    } catch (const db::DbError &error) {
        // The dialog stays open after the message.
        prompt::error(admin::FailureText(error));
        return;
    }
    // Accepted only after the save succeeded.
    accept();
}
