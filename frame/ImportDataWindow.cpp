/*
 * Runs a three-page import wizard. It reads an Excel workbook or a DBF file into an in-memory
 * table, previews it, lets the librarian map its columns onto the list's fields, and stores the
 * rows through DataImport. The Next and Back buttons move between the stacked pages. loadSource
 * fills tblImportData; showPreview binds that table and gives its field names to the mapping
 * grid's pick list; runImport reads the mapping from tblSetFields. m_busy records whether a
 * workbook is being read or rows are being imported. setBusy, stopReading, CancelClick and reject
 * all consult it, so a stop or close takes effect only where the reading loop and the import
 * batches check it. ShowImportData opens the wizard over a list window and requeries the list
 * afterwards.
 */
#include "ImportDataWindow.h"

#include "Globals.h"
#include "Messages.h"
#include "ListWindowBase.h"
#include "office/XlsReader.h"
#include "prompt/Prompter.h"
#include "zk/data/SheetReading.h"
#include "zk/data/ZKDBGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The preview's column width.
constexpr int kPreviewWidth = 130;
// The column count of a workbook read again on the way back.
constexpr int kColumnsOnReturn = 100;
// How often the bar shows the rows read while a workbook is read.
constexpr int kReadingBarMs = 50;

// The spin box starts at 1, so a row or column number can never be zero.
QSpinBox *NumberBox(const QString &name, int value, int maximum, QWidget *parent)
{
    auto *box = MakeNamed<QSpinBox>(name, parent);
    box->setRange(1, maximum);
    box->setValue(value);
    return box;
}

// Both wizard grids share these options; the mapping grid adds editing on top of them.
TZKDBGrid *WizardGrid(const QString &name, QWidget *parent)
{
    auto *grid = MakeNamed<TZKDBGrid>(name, parent);
    grid->setOptions(TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize | TZKDBGridOption::dgColLines
        | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgIndicator | TZKDBGridOption::dgTabs);
    return grid;
}

} // namespace

TFrmImportData::TFrmImportData(QWidget *parent)
    : TFrmDlgBase(parent)
{
    setObjectName(QStringLiteral("FrmImportData"));
    setWindowTitle(QStringLiteral("数据导入"));
    resize(640, 460);
    // The mapping table must exist before the pages are built, because buildSetFieldPage binds its
    // grid to tblSetFields and builds the columns from its fields.
    createMappingTable();

    Notebook1 = MakeNamed<QStackedWidget>(QStringLiteral("Notebook1"), this);
    ImportType = buildImportTypePage();
    PreData = buildPreDataPage();
    SetField = buildSetFieldPage();
    // Pages are stacked as type, preview, mapping. BtnNextClick and BtnPreClick compare the
    // current widget against these members, not against indices.
    for (QWidget *page : {ImportType, PreData, SetField})
        Notebook1->addWidget(page);

    Process = MakeNamed<QProgressBar>(QStringLiteral("Process"), this);
    Process->setValue(0);
    BtnPre = MakeButton(this, QStringLiteral("BtnPre"), QStringLiteral("<<上一步"));
    BtnNext = MakeButton(this, QStringLiteral("BtnNext"), QStringLiteral("下一步>>"), true);
    BtnCancel = MakeButton(this, QStringLiteral("BtnCancel"), QStringLiteral("取消"));
    connect(BtnPre, &QPushButton::clicked, this, &TFrmImportData::BtnPreClick);
    connect(BtnNext, &QPushButton::clicked, this, &TFrmImportData::BtnNextClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmImportData::CancelClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Process, 1);
    buttons->addWidget(BtnPre);
    buttons->addWidget(BtnNext);
    buttons->addWidget(BtnCancel);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(Notebook1, 1);
    body->addLayout(buttons);
    // The pages take the room the base keeps below its title panel.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // takeAt hands the item to the caller, so it is deleted here before the body is added with
    // stretch 1.
    delete outer->takeAt(outer->count() - 1);
    outer->addLayout(body, 1);
}

QWidget *TFrmImportData::buildImportTypePage()
{
    auto *page = MakeNamed<QWidget>(QStringLiteral("ImportType"));
    auto *sources = new QGroupBox(QStringLiteral("数据来源"), page);
    RbBtnExcel = MakeNamed<QRadioButton>(QStringLiteral("RbBtnExcel"), QStringLiteral("Excel"), sources);
    RbBtndbf = MakeNamed<QRadioButton>(QStringLiteral("RbBtndbf"), QStringLiteral("DBF"), sources);
    RBtnDefault = MakeNamed<QRadioButton>(QStringLiteral("RBtnDefault"), QStringLiteral("本系统格式"), sources);
    // Excel is the source chosen by default.
    RbBtnExcel->setChecked(true);
    auto *sourceRows = new QGridLayout(sources);
    sourceRows->addWidget(RbBtnExcel, 0, 0);
    sourceRows->addWidget(RbBtndbf, 0, 1);
    sourceRows->addWidget(RBtnDefault, 0, 2);
    int column = 0;
    // Word, HTML and Txt are shown but disabled, so they cannot be chosen.
    for (const char *name : {"Word", "HTML", "Txt"}) {
        auto *other = new QRadioButton(QString::fromLatin1(name), sources);
        other->setEnabled(false);
        sourceRows->addWidget(other, 1, column++);
    }

    EdtFile = MakeNamed<QLineEdit>(QStringLiteral("EdtFile"), page);
    BtnFile = MakeNamed<QToolButton>(QStringLiteral("BtnFile"), page);
    BtnFile->setText(QStringLiteral("..."));
    connect(BtnFile, &QToolButton::clicked, this, &TFrmImportData::chooseFile);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("文件："), page));
    fileRow->addWidget(EdtFile, 1);
    fileRow->addWidget(BtnFile);

    auto *sheet = new QGroupBox(QStringLiteral("Excel"), page);
    // The limits of 1048576 rows and 16384 columns are the Excel worksheet maximums.
    EdtFirstRow = NumberBox(QStringLiteral("EdtFirstRow"), 1, 1048576, sheet);
    EdtRows = NumberBox(QStringLiteral("EdtRows"), 30, 1048576, sheet);
    EdtFirstCol = NumberBox(QStringLiteral("EdtFirstCol"), 1, 16384, sheet);
    EdtCols = NumberBox(QStringLiteral("EdtCols"), 20, 16384, sheet);
    auto *sheetRows = new QGridLayout(sheet);
    sheetRows->addWidget(new QLabel(QStringLiteral("开始行："), sheet), 0, 0);
    sheetRows->addWidget(EdtFirstRow, 0, 1);
    sheetRows->addWidget(new QLabel(QStringLiteral("估计行数:"), sheet), 0, 2);
    sheetRows->addWidget(EdtRows, 0, 3);
    sheetRows->addWidget(new QLabel(QStringLiteral("开始列："), sheet), 1, 0);
    sheetRows->addWidget(EdtFirstCol, 1, 1);
    sheetRows->addWidget(new QLabel(QStringLiteral("估计列数："), sheet), 1, 2);
    sheetRows->addWidget(EdtCols, 1, 3);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(sources);
    layout->addLayout(fileRow);
    layout->addWidget(sheet);
    layout->addStretch();
    return page;
}

QWidget *TFrmImportData::buildPreDataPage()
{
    auto *page = MakeNamed<QWidget>(QStringLiteral("PreData"));
    dbgImportdata = WizardGrid(QStringLiteral("dbgImportdata"), page);
    dbgImportdata->setReadOnly(true);
    LblMoreRows = MakeNamed<QLabel>(QStringLiteral("LblMoreRows"), page);
    LblMoreRows->setWordWrap(true);
    LblMoreRows->hide();
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dbgImportdata, 1);
    layout->addWidget(LblMoreRows);
    return page;
}

QWidget *TFrmImportData::buildSetFieldPage()
{
    auto *page = MakeNamed<QWidget>(QStringLiteral("SetField"));
    dbgSetFields = WizardGrid(QStringLiteral("dbgSetFields"), page);
    dbgSetFields->setOptions(dbgSetFields->Options() | TZKDBGridOption::dgEditing);
    dbgSetFields->setDataSource(&tblSetFields);
    dbgSetFields->RebuildColumnsFromFields();
    // Column 0 (FieldName) has no title and is hidden. titles.value gives an empty title and width
    // 0 to any column past the fifth.
    const QList<std::pair<QString, int>> titles{{QString(), 0}, {QStringLiteral("字段描述"), 140},
        {QStringLiteral("前导码"), 90}, {QStringLiteral("导入字段"), 140}, {QStringLiteral("默认值"), 120}};
    for (int c = 0; c < dbgSetFields->Columns().Count(); ++c) {
        TZKColumn *column = dbgSetFields->Columns().Items(c);
        column->Title.Caption = titles.value(c).first;
        column->Width = titles.value(c).second;
        column->Visible = c != 0;
        // Only the description column is read-only; the lead code, the source field and the
        // default value are edited by the librarian.
        column->ReadOnly = c == 1;
    }
    dbgSetFields->LayoutChanged();

    BtnSaveTemplate = MakeButton(page, QStringLiteral("BtnSaveTemplate"), QStringLiteral("保存模板"));
    BtnDeleteTemplate = MakeButton(page, QStringLiteral("BtnDeleteTemplate"), QStringLiteral("删除模板"));
    ckbUpdate = MakeNamed<QCheckBox>(QStringLiteral("ckbUpdate"), QStringLiteral("覆盖"), page);
    connect(BtnSaveTemplate, &QPushButton::clicked, this, &TFrmImportData::SaveTemplateClick);
    connect(BtnDeleteTemplate, &QPushButton::clicked, this, &TFrmImportData::DeleteTemplateClick);
    auto *row = new QHBoxLayout;
    row->addWidget(BtnSaveTemplate);
    row->addWidget(BtnDeleteTemplate);
    row->addStretch();
    row->addWidget(ckbUpdate);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dbgSetFields, 1);
    layout->addLayout(row);
    return page;
}

void TFrmImportData::createMappingTable()
{
    // Mapping and fillDefaultMapping rely on this column order: 0 field, 1 description, 2 lead
    // code, 3 source field, 4 default value.
    tblSetFields.FieldDefs() = {{QStringLiteral("FieldName"), ZkFieldType::String, 30, false},
        {QStringLiteral("CFieldName"), ZkFieldType::String, 30, false},
        {QStringLiteral("PreValue"), ZkFieldType::String, 20, false},
        {QStringLiteral("SFieldName"), ZkFieldType::String, 30, false},
        {QStringLiteral("DefaultValue"), ZkFieldType::String, 30, false}};
    tblSetFields.CreateTable();
    tblSetFields.Open();
}

void TFrmImportData::LoadMapping()
{
    tblSetFields.EmptyTable();
    // An unset or missing template goes straight to the default mapping. A template that fails to
    // load is reported, emptied again and replaced by the default mapping.
    if (!TemplatePath.isEmpty() && QFile::exists(TemplatePath)) {
        try {
            tblSetFields.LoadFromFile(TemplatePath);
            tblSetFields.first();
            return;
        } catch (const std::exception &error) {
            prompt::error(QString::fromStdString(error.what()));
            tblSetFields.EmptyTable();
        }
    }
    fillDefaultMapping();
}

void TFrmImportData::fillDefaultMapping()
{
    // Without a target grid, the mapping stays empty.
    if (!TargetGrid)
        return;
    for (const ImportMapping &row : DefaultImportMapping(*TargetGrid)) {
        tblSetFields.append();
        tblSetFields.setValue(0, row.FieldName);
        tblSetFields.setValue(1, row.CFieldName);
        tblSetFields.post();
    }
    tblSetFields.first();
}

QList<ImportMapping> TFrmImportData::Mapping() const
{
    QList<ImportMapping> mapping;
    // Each row becomes an ImportMapping of its five columns read as text, in table order.
    const auto text = [this](int row, int field) { return tblSetFields.valueAt(row, field).toString(); };
    for (int row = 0; row < tblSetFields.recordCount(); ++row)
        mapping.append({text(row, 0), text(row, 1), text(row, 2), text(row, 3), text(row, 4)});
    return mapping;
}

void TFrmImportData::SaveTemplateClick()
{
    // A pending edit in the mapping grid is posted first, so that it reaches the saved file.
    if (tblSetFields.state() != data::DataSet::State::Browse)
        tblSetFields.post();
    try {
        // The template's folder is created if it is missing; a write error is shown, not passed
        // on.
        QDir().mkpath(QFileInfo(TemplatePath).path());
        tblSetFields.SaveToFile(TemplatePath, mtfSaveData);
    } catch (const std::exception &error) {
        prompt::error(QString::fromStdString(error.what()));
    }
}

void TFrmImportData::DeleteTemplateClick()
{
    // After the file is deleted, the table goes back to the default mapping from the target grid.
    if (QFile::exists(TemplatePath))
        QFile::remove(TemplatePath);
    tblSetFields.EmptyTable();
    fillDefaultMapping();
}

void TFrmImportData::chooseFile()
{
    // The DBF filter applies only when DBF is selected; Excel and the program's own format both
    // get the workbook filter.
    const QString filter = RbBtndbf->isChecked() ? QStringLiteral("dBASE (*.dbf)")
                                                 : QStringLiteral("Excel (*.xlsx *.xls);;所有文件 (*)");
    const QString file = Prompter::current().openFileName(this, QStringLiteral("数据导入"), EdtFile->text(), filter);
    // A cancelled file dialog returns an empty name, which keeps the previous path.
    if (!file.isEmpty())
        EdtFile->setText(file);
}

bool TFrmImportData::loadSource(int columnCount)
{
    const QString file = EdtFile->text();
    // The held-row count and the notes are reset before any source is read, so a preview never
    // shows those of an earlier file.
    m_rowsHeld = 0;
    m_tableNotes.clear();
    if (RbBtnExcel->isChecked())
        return loadWorkbook(columnCount);
    if (RbBtndbf->isChecked()) {
        QString error;
        if (LoadDbfToMemTable(file, tblImportData, &error, &m_tableNotes))
            return true;
        // A DBF that fails to load shows its error, and the wizard stays on the first page.
        prompt::error(error);
        return false;
    }
    // The program's own format reads nothing: nothing will be imported.
    tblImportData.Close();
    return true;
}

bool TFrmImportData::loadWorkbook(int columnCount)
{
    const int titleRow = EdtFirstRow->value();
    const int rows = EdtRows->value();
    // Reads from the file, starting at the title row, an estimated number of rows.
    TSheetReading reading(EdtFile->text(), titleRow, rows);
    // The bar is busy until the rows begin, then counts them read, then
    // taken into the preview.
    Process->setRange(0, 0);
    QTimer bar;
    bar.setInterval(kReadingBarMs);
    connect(&bar, &QTimer::timeout, this, [this, &reading, rows] {
        if (const int read = reading.rowsRead(); read > 0) {
            // The bar spans 2 × rows. The first half counts rows read, capped at the estimate; the
            // second half counts rows taken into the table. Example: with an estimate of 30 and 45
            // rows read, the bar stands at 30 of 60.
            Process->setRange(0, 2 * rows);
            Process->setValue(std::min(read, rows));
        }
    });
    // A nested event loop keeps the window responsive while the reading runs. finished ends the
    // loop and records that the reading ended by itself.
    QEventLoop waiting;
    bool readingOver = false;
    connect(&reading, &TSheetReading::finished, &waiting, [&waiting, &readingOver] {
        readingOver = true;
        waiting.quit();
    });
    // m_reading lets stopReading reach the reading while the loop runs. It is cleared after the
    // loop returns, before the local reading goes out of scope.
    m_reading = &reading;
    setBusy(Busy::Reading);
    reading.start();
    bar.start();
    waiting.exec();
    bar.stop();
    // A loop ended from outside (the program quitting) ends the reading and
    // the wizard.
    if (!readingOver)
        stopReading(Busy::ClosingAfterRead);
    m_reading = nullptr;
    bool loaded = false;
    // Rows go into the table only when nothing changed m_busy during the reading; a stop by 取消 or
    // a close request skips this.
    if (m_busy == Busy::Reading) {
        Process->setRange(0, 2 * rows);
        QElapsedTimer held;
        held.start();
        // The callback updates the bar and processes events at most every 50 ms. It returns false
        // to stop loading once 取消 or a close has changed m_busy in the meantime. Example: with an
        // estimate of 30 and 12 records taken, the bar stands at 42 of 60.
        loaded = LoadSheetToMemTable(reading.result(), titleRow, EdtFirstCol->value(), columnCount, rows,
            tblImportData, &m_rowsHeld, [&](int records) {
                if (held.elapsed() < kReadingBarMs)
                    return true;
                Process->setValue(rows + records);
                QCoreApplication::processEvents();
                held.restart();
                return m_busy == Busy::Reading;
            });
    }
    // The state is saved before setBusy clears it, so the close decision and the result both see
    // how the reading ended.
    const Busy ended = m_busy;
    setBusy(Busy::No);
    Process->setRange(0, 100);
    Process->setValue(0);
    if (ended == Busy::ClosingAfterRead)
        TFrmDlgBase::reject();
    // A reading stopped by 取消 leaves the page as it was.
    return loaded && ended == Busy::Reading;
}

void TFrmImportData::showPreview()
{
    // Binding the table and rebuilding the columns on each preview lets the grid follow whichever
    // source was just read.
    dbgImportdata->setDataSource(&tblImportData);
    dbgImportdata->RebuildColumnsFromFields();
    QStringList names;
    for (int c = 0; c < dbgImportdata->Columns().Count(); ++c)
        dbgImportdata->Columns().Items(c)->Width = kPreviewWidth;
    dbgImportdata->LayoutChanged();
    // When the program's own format has closed the table, names stays empty and the pick list
    // offers nothing.
    if (tblImportData.isActive())
        for (const data::Field &field : tblImportData.fields())
            names << field.name;
    for (int c = 0; c < dbgSetFields->Columns().Count(); ++c) {
        TZKColumn *column = dbgSetFields->Columns().Items(c);
        // Only the source-field column gets the table's field names as its pick list.
        if (column->FieldName == QLatin1String("SFieldName"))
            column->PickList = names;
    }
    // Excel shows a note built from the estimate, the rows held and the file's kind. DBF shows its
    // reading notes, one per line. An empty note hides the label.
    const QString note = RbBtnExcel->isChecked()
        ? MoreRowsNote(EdtRows->value(), m_rowsHeld, office::IsXlsFile(EdtFile->text()))
        : m_tableNotes.join(u'\n');
    LblMoreRows->setText(note);
    LblMoreRows->setVisible(!note.isEmpty());
    Notebook1->setCurrentWidget(PreData);
}

void TFrmImportData::BtnNextClick()
{
    if (Notebook1->currentWidget() == ImportType) {
        const QString file = EdtFile->text();
        // An empty path, or one that is not a file, keeps the wizard on the first page without a
        // message.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        // EdtCols limits how many columns the preview reads; when loading fails, the page stays
        // where it is.
        if (loadSource(EdtCols->value()))
            showPreview();
    } else if (Notebook1->currentWidget() == PreData) {
        Notebook1->setCurrentWidget(SetField);
    } else {
        // On the mapping page, Next runs the import.
        runImport();
    }
}

void TFrmImportData::BtnPreClick()
{
    if (Notebook1->currentWidget() == SetField) {
        Notebook1->setCurrentWidget(PreData);
    } else if (Notebook1->currentWidget() == PreData) {
        // A workbook is read again with every column it may have.
        if (RbBtnExcel->isChecked())
            loadSource(kColumnsOnReturn);
        Notebook1->setCurrentWidget(ImportType);
    }
}

void TFrmImportData::setBusy(Busy busy)
{
    m_busy = busy;
    // Nothing but 取消 may act while the workbook is read or the rows are
    // stored: no second reading or import, no page change, no edit of the
    // mapping being used.
    for (QWidget *control : std::initializer_list<QWidget *>{Notebook1, BtnPre, BtnNext})
        control->setEnabled(busy == Busy::No);
}

void TFrmImportData::stopReading(Busy then)
{
    // The state is set before stop is called, so code that runs after the reading sees the new
    // value.
    m_busy = then;
    // Without a reading in progress, only the state changes.
    if (m_reading)
        m_reading->stop();
}

void TFrmImportData::CancelClick()
{
    // A reading is stopped at once: nothing was stored, and the librarian
    // may want to read with other settings.
    if (m_busy == Busy::Reading)
        stopReading(Busy::ReadStopped);
    else
        reject();
}

void TFrmImportData::reject()
{
    // Every close request that reaches reject is handled according to what is running at that
    // moment.
    switch (m_busy) {
    case Busy::No:
        TFrmDlgBase::reject();
        return;
    case Busy::Reading:
    case Busy::ReadStopped:
        // The wizard closes once the reading has stopped.
        stopReading(Busy::ClosingAfterRead);
        return;
    case Busy::Importing:
        // A confirmed stop takes effect only between batches, when the callback sees StopAsked. A
        // refused confirmation lets the import continue.
        if (ConfirmBox(QStringLiteral("数据导入"), QStringLiteral("要停止导入吗？正在导入的这一批完成后停止，已导入的行保留。"), 2))
            m_busy = Busy::StopAsked;
        return;
    // A close or stop that is already pending is not asked for again.
    case Busy::ClosingAfterRead:
    case Busy::StopAsked:
        return;
    }
}

void TFrmImportData::runImport()
{
    // A pending mapping edit is posted so that Mapping reads it.
    if (tblSetFields.state() != data::DataSet::State::Browse)
        tblSetFields.post();
    // Only the Share kind with a loaded table imports. Any other kind, or the program's own format
    // with its table closed, goes straight to accept.
    if (Kind == QLatin1String("Share") && tblImportData.isActive()) {
        DataImport import(CurrentSession().connection(), TableName);
        import.setBatchTime(ImportBatchTime);
        // Between batches the window repaints, shows the bar where it is and
        // takes the librarian's clicks.
        import.setBetweenBatches([this] {
            QCoreApplication::processEvents();
            // Returning false ends the import at the next batch boundary once the librarian has
            // confirmed the stop.
            return m_busy != Busy::StopAsked;
        });
        setBusy(Busy::Importing);
        const ImportOutcome outcome
            = import.run(Mapping(), tblImportData, ckbUpdate->isChecked(), [this](int row, int count) {
                  // The maximum is set to the row count on every call, so the bar is full when row
                  // reaches count.
                  Process->setMaximum(count);
                  Process->setValue(row);
              });
        setBusy(Busy::No);
        // An error is reported through ImportReport and the wizard stays open.
        if (!outcome.error.isEmpty()) {
            prompt::error(ImportReport(outcome));
            return;
        }
        // A cancelled run, or one with notes, is reported but still closes through accept.
        if (outcome.cancelled || !outcome.notes.isEmpty())
            ShowInfo(ImportReport(outcome));
    }
    accept();
}

void ShowImportData(TMDIBaseData &list, const QString &kind, const QString &tableName, const QString &keyPrefix)
{
    auto *wizard = new TFrmImportData(&list);
    wizard->TargetGrid = list.DBGrid1;
    wizard->Kind = kind;
    wizard->TableName = tableName;
    wizard->KeyPrefix = keyPrefix;
    // The first page and the saved or default mapping are set up only when no key prefix is given.
    if (keyPrefix.isEmpty()) {
        wizard->Notebook1->setCurrentWidget(wizard->ImportType);
        wizard->TemplatePath = ImportTemplatePath(list.objectName(), list.DBGrid1->objectName());
        wizard->LoadMapping();
    }
    // The QPointer becomes null if the dialog deleted itself, so deleteLater runs only on a dialog
    // that still exists.
    const QPointer<TFrmImportData> guard(wizard);
    Prompter::current().runModal(*wizard);
    // The real dialog deletes itself when it closes; a scripted one is left.
    if (guard)
        guard->deleteLater();
    // The list's query is closed and reopened so that imported rows show, whether or not an import
    // ran.
    list.ADOqData.close();
    list.ADOqData.open();
}
