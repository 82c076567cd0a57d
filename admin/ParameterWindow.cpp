/*
 * Runs the settings dialog with three tabs: the library's details, the lending options, and data
 * upgrade with input-code regeneration. LoadSettings reads the LibrarySettings from the database,
 * keeps them in m_settings and fills the widgets. BtSaveClick starts from that copy, overwrites it
 * from the widgets, saves it and hands it to the session before accepting. The upgrade tab uses an
 * older database chosen into m_older, then reloads the settings the upgrade replaced. Regeneration
 * reports its progress into the bar as it goes.
 */
#include "ParameterWindow.h"

#include "InputCodeRegeneration.h"
#include "UpDataWindow.h"
#include "dataset/Money.h"
#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/InputCodes.h"
#include "frame/Messages.h"
#include "prompt/Prompter.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The max length caps what can be typed, e.g. 20 characters for the phone and fax boxes.
QLineEdit *MakeEdit(const QString &name, int length, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    return edit;
}

// Four decimals and a top of 999999.9999 per day; negative fines cannot be entered.
QDoubleSpinBox *MakeFineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(name);
    edit->setDecimals(4);
    edit->setRange(0, 999999.9999);
    edit->setSuffix(QStringLiteral(" 元/天"));
    return edit;
}

// Converts the spin value to the integer money units stored; qRound64 rounds to the nearest, so a
// decimal that binary doubles store slightly low still gives the intended count instead of one
// unit less.
qint64 FineOf(const QDoubleSpinBox *edit)
{
    return qRound64(edit->value() * double(money::kScale));
}

} // namespace

TFrmParameter::TFrmParameter(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmParameter"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // The pages must exist before LoadSettings, which writes into their widgets.
    m_pages = MakeNamed<QTabWidget>(QStringLiteral("PageControl1"), this);
    m_pages->addTab(BuildBasicPage(), QStringLiteral("基本设置"));
    m_pages->addTab(BuildOtherPage(), QStringLiteral("其他设置"));
    m_pages->addTab(BuildUpgradePage(), QStringLiteral("数据升级"));

    m_btSave = MakeButton(this, QStringLiteral("BtSave"), QStringLiteral("确认"), true);
    m_btClose = MakeButton(this, QStringLiteral("BtClose"), QStringLiteral("取消"));
    auto *buttons = ButtonRow({m_btSave, m_btClose});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    LoadSettings();

    // The fine box follows the checked state that clicked passes; LoadSettings uses setChecked,
    // which does not emit clicked.
    connect(m_chkFine, &QCheckBox::clicked, m_perFine, &QWidget::setEnabled);
    connect(m_btSave, &QPushButton::clicked, this, &TFrmParameter::BtSaveClick);
    connect(m_btClose, &QPushButton::clicked, this, &QDialog::reject);
    SetCancelButton(m_btClose);
    connect(m_button1, &QPushButton::clicked, this, &TFrmParameter::Button1Click);
    // The chosen connection is kept in m_older, owned by the window, and the upgrade button reads
    // it from there.
    connect(m_speedButton2, &QToolButton::clicked, this, [this] { ChooseOlderDatabase(this, m_edtPath, m_older); });
    ChoiceOnPlusOrF5(m_edtPath, m_speedButton2);
    connect(m_bitBtn1, &QPushButton::clicked, this, [this] {
        // The copy replaces the AcctInfo row: show what it brought, so that
        // "确认" does not write the old values back.
        if (RunUpgradeCommand(m_older.get(), true, m_pb1))
            LoadSettings();
    });
}

TFrmParameter::~TFrmParameter() = default;

QWidget *TFrmParameter::BuildBasicPage()
{
    auto *basic = new QWidget(m_pages);
    auto *basicForm = new QFormLayout(basic);
    m_corpName = MakeEdit(QStringLiteral("CorpName"), 100, basic);
    m_tel = MakeEdit(QStringLiteral("Tel"), 20, basic);
    m_fax = MakeEdit(QStringLiteral("Fax"), 20, basic);
    m_addr = MakeEdit(QStringLiteral("Addr"), 200, basic);
    m_remarks = MakeEdit(QStringLiteral("Remarks"), 200, basic);
    basicForm->addRow(QStringLiteral("名称:"), m_corpName);
    basicForm->addRow(QStringLiteral("电话:"), m_tel);
    basicForm->addRow(QStringLiteral("传真:"), m_fax);
    basicForm->addRow(QStringLiteral("地址:"), m_addr);
    basicForm->addRow(QStringLiteral("备注:"), m_remarks);
    return basic;
}

QWidget *TFrmParameter::BuildOtherPage()
{
    auto *other = new QWidget(m_pages);
    auto *otherForm = new QFormLayout(other);
    m_chkFine = MakeNamed<QCheckBox>(QStringLiteral("DBChkFine"), QStringLiteral("是否超期罚款"), other);
    m_chkExcced = MakeNamed<QCheckBox>(QStringLiteral("DBChkExcced"), QStringLiteral("逾期不还警告提示"), other);
    m_chkRepeat = MakeNamed<QCheckBox>(QStringLiteral("DBChkRepeat"), QStringLiteral("图书重借提示"), other);
    m_perFine = MakeFineEdit(QStringLiteral("EditPerFine"), other);
    m_perFine1 = MakeFineEdit(QStringLiteral("EditPerFine1"), other);
    m_day = MakeNamed<QSpinBox>(QStringLiteral("EditDay"), other);
    m_day->setRange(0, 99999);
    m_day->setPrefix(QStringLiteral("入库时间不超过 "));
    m_day->setSuffix(QStringLiteral(" 天,视为新书"));
    otherForm->addRow(m_chkFine);
    otherForm->addRow(m_chkExcced);
    otherForm->addRow(m_chkRepeat);
    otherForm->addRow(QStringLiteral("图书:"), m_perFine);
    otherForm->addRow(QStringLiteral("期刊:"), m_perFine1);
    otherForm->addRow(m_day);
    return other;
}

QWidget *TFrmParameter::BuildUpgradePage()
{
    auto *upgrade = new QWidget(m_pages);
    m_edtPath = MakeNamed<QLineEdit>(QStringLiteral("EdtPath"), upgrade);
    m_edtPath->setReadOnly(true);
    m_speedButton2 = MakeNamed<QToolButton>(QStringLiteral("SpeedButton2"), upgrade);
    m_speedButton2->setText(QStringLiteral("..."));
    m_speedButton2->setToolTip(QStringLiteral("点击按钮或按+/F5键选择设定数据"));
    m_bitBtn1 = MakeNamed<QPushButton>(QStringLiteral("BitBtn1"), QStringLiteral("数据升级"), upgrade);
    // Without autoDefault the button cannot become the dialog's default on focus, so Enter never
    // starts an upgrade.
    m_bitBtn1->setAutoDefault(false);
    m_chkBook = MakeNamed<QCheckBox>(QStringLiteral("ChkBook"), QStringLiteral("图书信息"), upgrade);
    m_chkMagz = MakeNamed<QCheckBox>(QStringLiteral("ChkMagz"), QStringLiteral("期刊信息"), upgrade);
    m_chkReader = MakeNamed<QCheckBox>(QStringLiteral("ChkReader"), QStringLiteral("读者信息"), upgrade);
    m_button1 = MakeNamed<QPushButton>(QStringLiteral("Button1"), QStringLiteral("生成拼音五笔"), upgrade);
    // Likewise, Enter cannot start a regeneration.
    m_button1->setAutoDefault(false);
    m_pb1 = MakeNamed<QProgressBar>(QStringLiteral("Pb1"), upgrade);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_edtPath, 1);
    pathRow->addWidget(m_speedButton2);
    pathRow->addWidget(m_bitBtn1);
    auto *codesRow = new QHBoxLayout;
    codesRow->addWidget(m_chkBook);
    codesRow->addWidget(m_chkMagz);
    codesRow->addWidget(m_chkReader);
    codesRow->addStretch();
    codesRow->addWidget(m_button1);
    auto *upgradeLayout = new QVBoxLayout(upgrade);
    upgradeLayout->addWidget(new QLabel(QStringLiteral("注意:请先选择要升级的旧数据库,然后点击数据升级!"), upgrade));
    upgradeLayout->addLayout(pathRow);
    upgradeLayout->addLayout(codesRow);
    upgradeLayout->addWidget(m_pb1);
    upgradeLayout->addStretch();
    return upgrade;
}

void TFrmParameter::InitForm()
{
    // The base runs first so that this title is the one kept.
    TFrmBaseD::InitForm();
    setWindowTitle(QStringLiteral("系统设置"));
}

void TFrmParameter::LoadSettings()
{
    // Re-reads the database every call, both at construction and after an upgrade, and keeps the
    // copy that BtSaveClick builds on.
    m_settings = LoadLibrarySettings(DMData->ADOConnection1());
    m_corpName->setText(m_settings.libraryName);
    m_tel->setText(m_settings.tel);
    m_fax->setText(m_settings.fax);
    m_addr->setText(m_settings.addr);
    m_remarks->setText(m_settings.remarks);
    m_chkFine->setChecked(m_settings.fineEnabled);
    // The box opens enabled; only a click on the switch disables it.
    m_perFine->setEnabled(true);
    m_chkExcced->setChecked(m_settings.overdueWarning);
    m_chkRepeat->setChecked(m_settings.reborrowWarning);
    m_perFine->setValue(money::toDouble(m_settings.bookFinePerDay));
    m_perFine1->setValue(money::toDouble(m_settings.magzFinePerDay));
    m_day->setValue(m_settings.newBookDays);
}

void TFrmParameter::BtSaveClick()
{
    // Starting from the loaded copy keeps any settings field that this form does not show.
    LibrarySettings settings = m_settings;
    settings.libraryName = m_corpName->text();
    settings.tel = m_tel->text();
    settings.fax = m_fax->text();
    settings.addr = m_addr->text();
    settings.remarks = m_remarks->text();
    settings.fineEnabled = m_chkFine->isChecked();
    settings.overdueWarning = m_chkExcced->isChecked();
    settings.reborrowWarning = m_chkRepeat->isChecked();
    settings.bookFinePerDay = FineOf(m_perFine);
    settings.magzFinePerDay = FineOf(m_perFine1);
    settings.newBookDays = m_day->value();
    try {
        SaveLibrarySettings(DMData->ADOConnection1(), settings);
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
        return;
    }
    // The session gets the settings only after the database has taken them.
    CurrentSession().setSettings(settings);
    accept();
}

void TFrmParameter::Button1Click()
{
    // The kinds are read from the checkboxes before the check, which takes no input from them.
    const admin::RegenerationKinds kinds{m_chkBook->isChecked(), m_chkMagz->isChecked(), m_chkReader->isChecked()};
    if (!Allowed(admin::CheckRegeneration(InputCodeDictionary::shared())))
        return;
    m_pb1->setValue(0);
    try {
        admin::RegenerateInputCodes(
            DMData->ADOConnection1(), InputCodeDictionary::shared(), kinds, [this](int done, int total) {
                // A total of zero would give the bar minimum and maximum zero, which Qt draws as a
                // busy indicator; the floor of 1 keeps it a plain bar.
                m_pb1->setMaximum(std::max(total, 1));
                m_pb1->setValue(done);
                // The callback runs while the regeneration holds the GUI thread, so repaint paints
                // at once instead of waiting for the event loop.
                m_pb1->repaint();
            });
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
        return;
    }
    PlainMessage(QStringLiteral("生成成功!"));
}

void ShowParameter(QWidget *parent)
{
    // The window lives on the stack for the modal run and is gone when this returns.
    TFrmParameter window(parent);
    Prompter::current().runModal(window);
}
