/*
 * Lets the user pick a record of one kind (m_kind). The condition page lists the kind's stored
 * search fields. RunSearch turns the filled rows into a bound condition, opens a fresh query and
 * switches to the results page, where typing in EdtFind locates the first partial match in the
 * chosen search field. Ok copies the current record into the caller's structure field, or keeps a
 * return field's value and accepts; AddToBill adds the record to a caller grid's bill. m_state
 * tells formKey which page is showing, AfterShowHook reads the caller given by setCaller, and the
 * window's geometry is kept per kind in an ini file.
 */
#include "SelectWindow.h"

#include "AddItemRctDialog.h"
#include "ImeLookupWindow.h"
#include "LookupActions.h"
#include "LookupSupport.h"
#include "NewMaterialDialog.h"
#include "SelectConditions.h"
#include "db/DbError.h"
#include "ini/IniFile.h"
#include "ini/IniValues.h"
#include "paths/ProgramFolder.h"
#include "prompt/Prompter.h"
#include "text/TextHelpers.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/StyleSettings.h"
#include "zk/controls/ZKBitBtn.h"
#include "zk/controls/ZKDBEdit.h"
#include "zk/controls/ZKEdits.h"
#include "zk/controls/ZKLabel.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZKPopupMenu.h"
#include "zk/controls/ZkButton.h"
#include "zk/data/DbErrorText.h"
#include "zk/data/ZKADOQuery.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZKSharedModule.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Resolved in the program folder by ProgramFile; each kind keeps one section in it.
const QString kIniFile = QStringLiteral("ConnectSQL.ini");

QString PositionSection(const QString &kind)
{
    // The fixed prefix is followed by the kind, so each kind's window keeps its own position.
    return QStringLiteral("选择窗口") + kind;
}

// The width of a text in bytes of the code page the captions are measured in:
// two for each character beyond ASCII.
int ByteLength(const QString &text)
{
    int bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

TZkButton *ToolButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = MakeNamed<TZkButton>(name, parent);
    button->setText(caption);
    // Every toolbar button is 64 by 35 pixels.
    button->setFixedSize(64, 35);
    return button;
}

TZKBitBtn *HotButton(const QString &name, const QString &caption, QWidget *parent)
{
    return MakeNamed<TZKBitBtn>(name, caption, parent);
}

// The kinds whose lookups list items: they can add a new item, and add the
// chosen one to a bill.
bool IsItemKind(const QString &kind)
{
    return text::InCommaList(QStringLiteral("BMaterial,BStock"), kind);
}

} // namespace

TFrmSelect::TFrmSelect(const QString &kind, QWidget *parent)
    : TFrmBase(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("FrmSelect"));
    setWindowTitle(QStringLiteral("请选择资料"));
    resize(600, 420);
    // The in-memory condition table is created and opened before buildConditionPage binds
    // dbgCondition to it.
    createConditionTable();

    Notebook = MakeNamed<QStackedWidget>(QStringLiteral("Notebook"), this);
    FindPage = buildFindPage();
    ConditionPage = buildConditionPage();
    // The results page is added first and the condition page second; pages are switched by widget,
    // never by index.
    Notebook->addWidget(FindPage);
    Notebook->addWidget(ConditionPage);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildToolBar());
    outer->addWidget(Notebook, 1);
}

TFrmSelect::~TFrmSelect()
{
    // The data sets are members and are destroyed before the QWidget base deletes the child grids,
    // so both grids are detached here first.
    DBGrid->setDataSource(nullptr);
    dbgCondition->setDataSource(nullptr);
}

QWidget *TFrmSelect::buildToolBar()
{
    PnlTool = MakeNamed<TZKPanel>(QStringLiteral("PnlTool"), this);
    PnlTool->setFixedHeight(39);
    BtnAdd = ToolButton(QStringLiteral("BtnAdd"), QStringLiteral("增加"), PnlTool);
    BtnEdit = ToolButton(QStringLiteral("BtnEdit"), QStringLiteral("编辑"), PnlTool);
    BtnSave = ToolButton(QStringLiteral("BtnSave"), QStringLiteral("保存窗口"), PnlTool);
    BtnSave->setToolTip(QStringLiteral("保存当前单据，快捷键[F5]"));
    BtnClose = ToolButton(QStringLiteral("BtnClose"), QStringLiteral("退出"), PnlTool);
    // Add stays hidden until AfterShowHook shows it for item kinds; Edit is never shown.
    BtnAdd->hide();
    BtnEdit->hide();
    auto *row = new QHBoxLayout(PnlTool);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(BtnAdd);
    row->addWidget(BtnEdit);
    row->addWidget(BtnSave);
    row->addStretch();
    row->addWidget(BtnClose);
    // The kind is checked again when the button is clicked; F2 also arrives here through
    // BtnAdd->click(). The new-item dialog opens with an empty code and no caller.
    connect(BtnAdd, &QAbstractButton::clicked, this, [this] {
        if (IsItemKind(m_kind))
            ShowNewMaterial(QString());
    });
    // BtnSave stores this window's position and size under the kind.
    connect(BtnSave, &QAbstractButton::clicked, this, &TFrmSelect::SavePosition);
    connect(BtnClose, &QAbstractButton::clicked, this, &QWidget::close);
    return PnlTool;
}

QWidget *TFrmSelect::buildFindPage()
{
    auto *page = MakeNamed<QWidget>(QStringLiteral("Find"));
    LblTip = MakeNamed<TZKLabel>(QStringLiteral("LblTip"), QStringLiteral("提示:"), page);
    EdtFind = MakeNamed<TZKEdit>(QStringLiteral("EdtFind"), page);
    // The menu belongs to the window, not the page; rebuildMenu refills it after each search.
    Menu = MakeNamed<TZKPopupMenu>(QStringLiteral("Menu"), this);
    BtnFind = MakeNamed<TZkButton>(QStringLiteral("BtnFind"), page);
    BtnFind->setText(QStringLiteral("查找字段"));
    BtnFind->setButtonStyle(TZkButtonStyle::sbsRightButton);
    BtnFind->setPopupMenu(Menu);
    BtnFind->setFixedSize(80, 24);
    auto *search = new QHBoxLayout;
    search->addWidget(LblTip);
    search->addWidget(EdtFind, 1);
    search->addWidget(BtnFind);

    DBGrid = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid"), page);
    DBGrid->setOptions(TZKDBGridOption::dgTitles | TZKDBGridOption::dgIndicator | TZKDBGridOption::dgColumnResize
        | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgTabs
        | TZKDBGridOption::dgRowSelect | TZKDBGridOption::dgAllowDelete | TZKDBGridOption::dgSelectedBar);

    PnlHot = MakeNamed<TZKPanel>(QStringLiteral("PnlHot"), page);
    PnlHot->setFixedHeight(32);
    PnlHot->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    BtnAddRct = HotButton(QStringLiteral("BtnAddRct"), QStringLiteral("加入[+]"), PnlHot);
    BtnOk = HotButton(QStringLiteral("BtnOk"), QStringLiteral("确定[Enter]"), PnlHot);
    BtnPre = HotButton(QStringLiteral("BtnPre"), QStringLiteral("<<上一步[F12]"), PnlHot);
    auto *hot = new QHBoxLayout(PnlHot);
    hot->setContentsMargins(4, 2, 4, 2);
    hot->addStretch();
    hot->addWidget(BtnAddRct);
    hot->addWidget(BtnOk);
    hot->addWidget(BtnPre);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(search);
    layout->addWidget(DBGrid, 1);
    layout->addWidget(PnlHot);

    connect(EdtFind, &QLineEdit::textChanged, this, &TFrmSelect::EdtFindChange);
    connect(DBGrid, &TZKDBGrid::DblClick, this, &TFrmSelect::Ok);
    // A title click sorts only when the column names a field of the current result query.
    connect(DBGrid, &TZKDBGrid::TitleClick, this, [this](TZKColumn *column) {
        if (column && m_tblSelect && m_tblSelect->fieldIndex(column->FieldName) >= 0)
            m_tblSelect->sort(column->FieldName);
    });
    connect(DBGrid, &TZKDBGrid::SaveTitleClick, this,
        [this] { SaveGridLayoutToStructure(*DBGrid, MMTCondition, m_kind, true); });
    connect(BtnOk, &QAbstractButton::clicked, this, &TFrmSelect::Ok);
    // BtnPre goes back to the condition page; a double click and BtnOk both run Ok.
    connect(BtnPre, &QAbstractButton::clicked, this, &TFrmSelect::ShowConditions);
    connect(BtnAddRct, &QAbstractButton::clicked, this, &TFrmSelect::AddToBill);
    // Both widgets send their key presses through eventFilter, so formKey's hot keys work while
    // they have focus.
    EdtFind->installEventFilter(this);
    DBGrid->installEventFilter(this);
    return page;
}

QWidget *TFrmSelect::buildConditionPage()
{
    auto *page = MakeNamed<QWidget>(QStringLiteral("Condition"));
    dbgCondition = MakeNamed<TZKDBGrid>(QStringLiteral("dbgCondition"), page);
    dbgCondition->setDataSource(&MMTCondition);
    // The value column's ellipsis button opens the picker that matches the row's InputType.
    dbgCondition->setOnEditButtonClick([this] { conditionValueButton(); });
    connect(dbgCondition, &TZKDBGrid::DblClick, this, &TFrmSelect::RunSearch);
    dbgCondition->installEventFilter(this);

    BtnNext = HotButton(QStringLiteral("BtnNext"), QStringLiteral("下一步>>[F12]"), page);
    connect(BtnNext, &QAbstractButton::clicked, this, &TFrmSelect::RunSearch);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnNext);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(dbgCondition, 1);
    layout->addLayout(buttons);
    return page;
}

void TFrmSelect::setupConditionColumns()
{
    dbgCondition->Columns().Clear();
    // FieldName and TableName are kept as hidden columns, and only FieldValue is editable. It is
    // 200 wide with an ellipsis button; the other columns are 100 wide, read-only and grey.
    const struct {
        const char16_t *field;
        const char16_t *title;
        bool visible;
    } columns[] = {
        {u"FieldName", u"", false},
        {u"CFieldName", u"字段名称", true},
        {u"TableName", u"", false},
        {u"OperateChar", u"比较符", true},
        {u"FieldValue", u"数据值", true},
    };
    for (const auto &spec : columns) {
        TZKColumn *column = dbgCondition->Columns().Add();
        column->FieldName = QString::fromUtf16(spec.field);
        column->Title.Caption = QString::fromUtf16(spec.title);
        column->Visible = spec.visible;
        column->Width = column->FieldName == QLatin1String("FieldValue") ? 200 : 100;
        const bool value = column->FieldName == QLatin1String("FieldValue");
        column->ReadOnly = !value;
        if (!value)
            column->Color = Qt::lightGray;
        else
            column->ButtonStyle = TZKColumnButtonStyle::cbsEllipsis;
    }
    dbgCondition->LayoutChanged();
}

void TFrmSelect::createConditionTable()
{
    // The table has one row per search field. RunSearch reads FieldType, and conditionValueButton
    // reads InputType; LogicChar is stored but not read here.
    MMTCondition.FieldDefs() = {{QStringLiteral("FieldName"), ZkFieldType::String, 30, false},
        {QStringLiteral("CFieldName"), ZkFieldType::String, 20, false},
        {QStringLiteral("TableName"), ZkFieldType::String, 20, false},
        {QStringLiteral("LogicChar"), ZkFieldType::String, 20, false},
        {QStringLiteral("FieldValue"), ZkFieldType::String, 60, false},
        {QStringLiteral("FieldType"), ZkFieldType::String, 20, false},
        {QStringLiteral("InputType"), ZkFieldType::String, 30, false},
        {QStringLiteral("OperateChar"), ZkFieldType::String, 20, false}};
    MMTCondition.CreateTable();
    MMTCondition.Open();
}

void TFrmSelect::setCaller(QWidget *control, TZKRctStr *structure)
{
    // Ok, AddToBill and callerField write into, or read, the structure field that this control
    // shows.
    m_caller = control;
    m_structure = structure;
}

void TFrmSelect::AfterShowHook()
{
    const auto *grid = qobject_cast<TZKDBGrid *>(m_caller.data());
    const data::Field *selected = grid ? grid->SelectedField() : nullptr;
    // BtnAddRct shows only for an item kind opened from a grid whose selected field is ItemCode,
    // compared in any case.
    BtnAddRct->setVisible(
        IsItemKind(m_kind) && selected && selected->name.compare(QLatin1String("ItemCode"), Qt::CaseInsensitive) == 0);
    loadConditions();
    setupConditionColumns();
    // When the kind has stored search fields, the condition page comes first and BtnPre is shown.
    // With none, the search runs at once with an empty row list and BtnPre is hidden.
    if (!MMTCondition.isEmpty()) {
        BtnPre->show();
        ShowConditions();
    } else {
        RunSearch();
        BtnPre->hide();
    }
    BtnAdd->setVisible(IsItemKind(m_kind));
}

void TFrmSelect::loadConditions()
{
    // A load failure is shown but does not stop the fill. Whatever FindSections then holds is
    // still appended, one posted row per section, and the cursor ends on the first row.
    try {
        MMTCondition.LoadStructure(m_kind);
    } catch (const std::exception &error) {
        prompt::error(QString::fromStdString(error.what()));
    }
    for (const TFindsection &find : MMTCondition.FindSections) {
        MMTCondition.append();
        MMTCondition.setValue(QStringLiteral("FieldName"), find.FieldName);
        MMTCondition.setValue(QStringLiteral("CFieldName"), zk::ConvertCaption(find.CFieldName));
        MMTCondition.setValue(QStringLiteral("TableName"), find.TableName);
        MMTCondition.setValue(QStringLiteral("FieldValue"), find.FieldValue);
        MMTCondition.setValue(QStringLiteral("LogicChar"), find.logicChar);
        MMTCondition.setValue(QStringLiteral("OperateChar"), find.OperateChar);
        MMTCondition.setValue(QStringLiteral("InputType"), find.InPutType);
        MMTCondition.setValue(QStringLiteral("FieldType"), find.FieldType);
        MMTCondition.post();
    }
    MMTCondition.first();
}

void TFrmSelect::ShowConditions()
{
    Notebook->setCurrentWidget(ConditionPage);
    m_state = PageState::Conditions;
    const int valueColumn = 4;
    // Index 4 is FieldValue in the order set by setupConditionColumns, so the cursor starts in the
    // only editable column.
    dbgCondition->setSelectedIndex(valueColumn);
    dbgCondition->setFocus();
}

void TFrmSelect::RunSearch()
{
    // Posts a value still being typed, so the loop below reads it.
    if (MMTCondition.state() != data::DataSet::State::Browse)
        MMTCondition.post();
    QList<lookup::ConditionRow> rows;
    for (int row = 0; row < MMTCondition.recordCount(); ++row) {
        const auto text = [&](const char *name) {
            return MMTCondition.valueAt(row, MMTCondition.fieldIndex(QLatin1String(name))).toString();
        };
        // The brace order follows ConditionRow's members; empty rows are passed too, and
        // SelectCondition skips them.
        rows.append({text("FieldName"), text("TableName"), text("OperateChar"), text("FieldValue"), text("FieldType")});
    }
    const zk::TStyleSettings *settings = zk::SharedStyleSettings();
    const std::optional<int> limit
        = settings ? lookup::SelectRowLimit(m_kind, settings->LimitedKinds, settings->RowLimit) : std::nullopt;
    std::unique_ptr<TZKADOQuery> found;
    try {
        const db::Connection &connection = TZKSharedModule::instance().RequireConnection();
        found = std::make_unique<TZKADOQuery>(connection);
        MMTCondition.OpenWith(lookup::SelectCondition(connection, rows), *found, limit.value_or(0));
    } catch (const db::DbError &error) {
        prompt::error(TranslateDbError(error.engineText()));
        return;
    } catch (const std::exception &error) {
        prompt::error(QString::fromStdString(error.what()));
        return;
    }
    Notebook->setCurrentWidget(FindPage);
    m_state = PageState::Results;
    // The grid moves to the new query before the move below destroys the old one, so it never
    // points at a deleted data set.
    DBGrid->setDataSource(found.get());
    m_tblSelect = std::move(found);
    // The new result may have other columns, so the next keystroke in EdtFind picks the first menu
    // field again.
    m_searchField.clear();
    // The columns must be set before rebuildMenu, which builds its items from DBGrid's columns.
    MMTCondition.SetupGridColumns(*DBGrid);
    rebuildMenu();
    EdtFind->setFocus();
}

void TFrmSelect::rebuildMenu()
{
    // The old actions are owned by the window, not the menu, so they are deleted here by hand.
    Menu->clear();
    qDeleteAll(MenuItems);
    MenuItems.clear();
    auto *panel = new QWidget;
    auto *layout = new QGridLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    for (int c = 0; c < DBGrid->Columns().Count(); ++c) {
        const TZKColumn *column = DBGrid->Columns().Items(c);
        const int field = m_tblSelect->fieldIndex(column->FieldName);
        // Only columns whose field is a string field of the result become search fields.
        if (field < 0 || m_tblSelect->fields().at(field).type != data::FieldType::String)
            continue;
        const QString caption = column->Title.Caption;
        auto *item = new QAction(caption, this);
        MenuItems.append(item);
        connect(item, &QAction::triggered, this, [this, caption] {
            Menu->close();
            ChooseSearchField(caption);
        });
        // Every fifteenth item starts a new column of the menu.
        const int number = int(MenuItems.size());
        const int menuColumn = lookup::MenuColumnOf(number);
        // Items 1 to 14 go to column 0, rows 0 to 13. Item 15 opens column 1 at row 0, item 29 is
        // column 1 row 14, and item 30 opens column 2. The max(1, …) makes column 0 count from
        // item 1.
        const int menuRow = number - std::max(1, menuColumn * 15);
        auto *button = new QToolButton(panel);
        button->setDefaultAction(item);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(button, menuRow, menuColumn);
    }
    // With no string column there is nothing to search by, so the panel is dropped and the menu
    // stays empty.
    if (MenuItems.isEmpty()) {
        delete panel;
        return;
    }
    auto *items = new QWidgetAction(Menu);
    items->setDefaultWidget(panel);
    Menu->addAction(items);
}

void TFrmSelect::showTip(const QString &tip)
{
    // Six pixels a byte, or wider where the font needs it: the whole tip shows.
    LblTip->setText(tip);
    // For example, "编号输入:" is 4 wide characters plus an ASCII colon, which is 9 bytes, so the
    // label is at least 54 pixels wide.
    LblTip->setMinimumWidth(std::max(6 * ByteLength(tip), LblTip->fontMetrics().horizontalAdvance(tip) + 4));
}

void TFrmSelect::ChooseSearchField(const QString &caption)
{
    // The match is by caption, so when two columns share a caption the first one wins. Sorting by
    // the field puts the locate matches of EdtFindChange in order.
    for (int c = 0; c < DBGrid->Columns().Count(); ++c) {
        const TZKColumn *column = DBGrid->Columns().Items(c);
        if (column->Title.Caption != caption)
            continue;
        m_searchField = column->FieldName;
        showTip(caption + QStringLiteral("输入:"));
        m_tblSelect->sort(m_searchField);
        return;
    }
}

void TFrmSelect::EdtFindChange()
{
    if (!m_tblSelect)
        return;
    const QString text = EdtFind->text();
    // Clearing the text goes back to the first record.
    if (text.isEmpty()) {
        m_tblSelect->first();
        return;
    }
    if (m_searchField.isEmpty()) {
        if (MenuItems.isEmpty())
            return;
        // The connected lambda runs at once on this thread and sets m_searchField through
        // ChooseSearchField before the lookup below.
        MenuItems.first()->trigger();
    }
    const int field = m_tblSelect->fieldIndex(m_searchField);
    if (field < 0)
        return;
    const int size = m_tblSelect->fields().at(field).size;
    // Input is capped at the field's size when the field reports one.
    if (size > 0)
        EdtFind->setMaxLength(size);
    QPalette palette = EdtFind->palette();
    // A case-insensitive partial match of the trimmed text moves to that record, shows black text
    // and puts the found value in PnlHot. No match turns the text blue and clears the caption.
    if (m_tblSelect->locate(
            m_searchField, text.trimmed(), data::DataSet::CaseInsensitive | data::DataSet::PartialKey)) {
        palette.setColor(QPalette::Text, Qt::black);
        PnlHot->setCaption(u'[' + m_tblSelect->value(field).toString() + u']');
    } else {
        palette.setColor(QPalette::Text, Qt::blue);
        PnlHot->setCaption(QString());
    }
    EdtFind->setPalette(palette);
}

void TFrmSelect::cycleInputMode()
{
    zk::CycleInputMode(lookup::MainWindow());
    const zk::TStyleSettings *settings = zk::SharedStyleSettings();
    if (!settings || !m_tblSelect)
        return;
    static const struct {
        QString field;
        QString tip;
    } codes[] = {
        {QStringLiteral("PY"), QStringLiteral("拼音输入:")},
        {QStringLiteral("WB"), QStringLiteral("五笔输入:")},
        {QStringLiteral("WBH"), QStringLiteral("五笔划输入:")},
    };
    // Modes 0 to 2 search the PY, WB or WBH code column, but only when the result has that column;
    // otherwise nothing changes. Any other mode goes back to the first menu field.
    if (settings->InputMode >= 0 && settings->InputMode < 3) {
        const auto &code = codes[settings->InputMode];
        if (m_tblSelect->fieldIndex(code.field) < 0)
            return;
        m_searchField = code.field;
        showTip(code.tip);
        m_tblSelect->sort(m_searchField);
    } else if (!MenuItems.isEmpty()) {
        MenuItems.first()->trigger();
    }
}

int TFrmSelect::callerField() const
{
    // Returns the index in m_structure of the field the caller shows. That is a data edit's
    // DataField, or the selected field of a grid or vertical grid. It is -1 when the caller, the
    // structure or the field is missing.
    if (!m_caller || !m_structure)
        return -1;
    if (const auto *edit = qobject_cast<TZKDBEDIT *>(m_caller.data()))
        return m_structure->fieldIndex(edit->DataField());
    const data::Field *field = nullptr;
    if (const auto *grid = qobject_cast<TZKDBGrid *>(m_caller.data()))
        field = grid->SelectedField();
    else if (const auto *vgrid = qobject_cast<TZKDBVGrid *>(m_caller.data()))
        field = vgrid->SelectedField();
    return field ? m_structure->fieldIndex(field->name) : -1;
}

bool TFrmSelect::copyIntoCaller(const QString &from, int to)
{
    // Copies the current result's field into field `to` of the structure as text. When either side
    // is missing it returns false and writes nothing.
    const int source = m_tblSelect->fieldIndex(from);
    if (source < 0 || to < 0)
        return false;
    WriteFieldText(*m_structure, to, m_tblSelect->value(source).toString());
    return true;
}

void TFrmSelect::Ok()
{
    // Ok acts only on the results page. An empty result just closes the window.
    if (m_state != PageState::Results || !m_tblSelect)
        return;
    if (m_tblSelect->isEmpty()) {
        close();
        return;
    }
    // With a return field set, its value is kept when the result has that field; otherwise the
    // previous value stays. The dialog then accepts without touching the caller.
    if (!m_returnField.isEmpty()) {
        if (m_tblSelect->fieldIndex(m_returnField) >= 0)
            m_returned = m_tblSelect->value(m_returnField).toString();
        accept();
        return;
    }
    const int target = callerField();
    if (target >= 0) {
        const QString name = m_structure->fields().at(target).name;
        copyIntoCaller(name, target);
        // This runs after the same-named copy, so for BWorker the target ends up holding the
        // worker's Name when the result has that field.
        if (m_kind.compare(QLatin1String("BWorker"), Qt::CaseInsensitive) == 0)
            copyIntoCaller(QStringLiteral("Name"), target);
        if (qobject_cast<TZKDBGrid *>(m_caller.data())
            && m_kind.compare(QLatin1String("BStock"), Qt::CaseInsensitive) == 0)
            copyIntoCaller(QStringLiteral("StockIndex"), m_structure->fieldIndex(QStringLiteral("StockIndex")));
    }
    close();
}

void TFrmSelect::AddToBill()
{
    auto *grid = qobject_cast<TZKDBGrid *>(m_caller.data());
    // AddToBill needs a grid caller whose selected field is also a field of the result.
    if (!grid || !m_structure || !m_tblSelect || m_tblSelect->isEmpty())
        return;
    const data::Field *selected = grid->SelectedField();
    if (!selected || m_tblSelect->fieldIndex(selected->name) < 0)
        return;
    // A new structure row is appended unless one is already being edited or inserted. Then the
    // selected field, Location, cost price and StockIndex are copied; any field missing on either
    // side is skipped.
    const data::DataSet::State state = m_structure->state();
    if (state != data::DataSet::State::Edit && state != data::DataSet::State::Insert)
        m_structure->append();
    copyIntoCaller(selected->name, m_structure->fieldIndex(selected->name));
    copyIntoCaller(QStringLiteral("Location"), m_structure->fieldIndex(QStringLiteral("Location")));
    copyIntoCaller(QStringLiteral("CostPrice"), m_structure->fieldIndex(QStringLiteral("Costprice")));
    copyIntoCaller(QStringLiteral("StockIndex"), m_structure->fieldIndex(QStringLiteral("StockIndex")));
    ShowAddItemRct(*grid);
}

void TFrmSelect::conditionValueButton()
{
    // Fills the current condition's value from the picker named by its InputType. A row with no
    // InputType has no picker.
    const QString inputType = MMTCondition.value(QStringLiteral("InputType")).toString();
    const QString field = MMTCondition.value(QStringLiteral("FieldName")).toString();
    if (inputType.isEmpty())
        return;
    std::optional<QString> chosen;
    if (inputType.compare(QLatin1String("BPYWB"), Qt::CaseInsensitive) == 0) {
        // For BPYWB in any case, the IME lookup opens on "I" followed by the field name, and its
        // result counts only when it is not empty.
        ShowImeLookup(u'I' + field);
        if (!ImeResultText().isEmpty())
            chosen = ImeResultText();
    } else {
        chosen = SelectByInputType(field, inputType);
    }
    // When nothing was chosen the row is left untouched. Otherwise a browsing row is put into edit
    // mode first.
    if (!chosen)
        return;
    if (MMTCondition.state() == data::DataSet::State::Browse)
        MMTCondition.edit();
    MMTCondition.setValue(QStringLiteral("FieldValue"), *chosen);
}

bool TFrmSelect::formKey(QKeyEvent *event, QObject *watched)
{
    // The event filter and the window's own key handler both use this; true means the key was
    // used. F2 is used even when Add is hidden.
    switch (event->key()) {
    case Qt::Key_F2:
        if (BtnAdd->isVisibleTo(this))
            BtnAdd->click();
        return true;
    case Qt::Key_F6:
        cycleInputMode();
        return true;
    case Qt::Key_F10:
        EdtFind->setFocus();
        return true;
    case Qt::Key_F12:
        if (m_state == PageState::Results)
            ShowConditions();
        else
            RunSearch();
        return true;
    case Qt::Key_Plus:
        // Only the keypad plus adds to the bill, and only on the results page with BtnAddRct
        // shown; any other plus is left unhandled.
        if (m_state == PageState::Results && event->modifiers().testFlag(Qt::KeypadModifier)
            && BtnAddRct->isVisibleTo(this)) {
            AddToBill();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the condition grid, Enter anywhere except the last row's value is left to the grid.
        // In the other watched widgets and in the window, Enter runs Ok, which does nothing unless
        // the results page is showing.
        if (watched == dbgCondition) {
            // Enter in the value of the last row runs the search.
            const TZKColumn *column = dbgCondition->SelectedColumn();
            if (column && column->FieldName == QLatin1String("FieldValue")
                && MMTCondition.recNo() == MMTCondition.recordCount() - 1) {
                RunSearch();
                return true;
            }
            return false;
        }
        Ok();
        return true;
    default:
        return false;
    }
}

bool TFrmSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && formKey(static_cast<QKeyEvent *>(event), watched))
        return true;
    return TFrmBase::eventFilter(watched, event);
}

void TFrmSelect::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself go through the same table.
    if (!formKey(event, this))
        TFrmBase::keyPressEvent(event);
}

void TFrmSelect::RestorePosition()
{
    const QString file = ProgramFile(kIniFile);
    const QString section = PositionSection(m_kind);
    // Each value falls back to the current geometry when the key cannot be converted. The current
    // value is also passed as the read's default.
    const auto read = [&](const char *key, int current) {
        try {
            return IniReadValue(file, section, QLatin1String(key), current).toInt();
        } catch (const IniConversionError &) {
            return current;
        }
    };
    const int top = read("Top", y());
    const int left = read("Left", x());
    const int width = read("Width", this->width());
    const int height = read("Height", this->height());
    // A stored value of 0 or less also keeps the current position or size.
    move(left > 0 ? left : x(), top > 0 ? top : y());
    resize(width > 0 ? width : this->width(), height > 0 ? height : this->height());
}

void TFrmSelect::SavePosition()
{
    const QString path = ProgramFile(kIniFile);
    // The first window saved makes the file.
    if (!QFileInfo::exists(path)) {
        QFile created(path);
        // When the file cannot be created, nothing is saved.
        if (!created.open(QIODevice::WriteOnly))
            return;
    }
    IniFile ini(path);
    const QString section = PositionSection(m_kind);
    // Each value is written as decimal text into the kind's section.
    ini.writeString(section, QStringLiteral("Top"), QString::number(y()));
    ini.writeString(section, QStringLiteral("left"), QString::number(x()));
    ini.writeString(section, QStringLiteral("Width"), QString::number(width()));
    ini.writeString(section, QStringLiteral("Height"), QString::number(height()));
}
