/*
 * Picks a MARC file, parses it whole with MarcReader, then stores the books with ImportMarcBooks
 * while a progress bar runs. The import reports back through a callback that repaints the bar and
 * pumps the window's events every kBooksPerLook books; its return value tells the import whether
 * to go on. m_running and m_cancelled are shared by BtConfirmClick, BtCancelClick and closeEvent.
 * During an import, cancelling or closing only sets m_cancelled, and BtConfirmClick closes the
 * window once the import returns.
 */
#include "MarcInDialog.h"

#include "MarcImportNotesDialog.h"
#include "MarcReader.h"
#include "db/DbError.h"
#include "frame/Globals.h"
#include "frame/InputCodes.h"
#include "frame/Messages.h"
#include "prompt/Prompter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Books stored between two looks at the window's events: often enough for
// the window to answer at once, seldom enough to cost nothing.
constexpr int kBooksPerLook = 100;

} // namespace

TFrmMarcIn::TFrmMarcIn(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmMarcIn"));
    setWindowTitle(QStringLiteral("从Marc数据导入"));
    EditFile = MakeNamed<QLineEdit>(QStringLiteral("EditFile"), this);
    EditFile->setMinimumWidth(320);
    SbtFile = MakeNamed<QToolButton>(QStringLiteral("SbtFile"), this);
    SbtFile->setText(QStringLiteral("…"));
    Label1 = MakeNamed<QLabel>(QStringLiteral("Label1"), QStringLiteral("正在导入数据,请稍后..."), this);
    Label1->hide();
    ProgressBar1 = MakeNamed<QProgressBar>(QStringLiteral("ProgressBar1"), this);
    ProgressBar1->hide();
    BtConfirm = MakeButton(this, QStringLiteral("BtConfirm"), QStringLiteral("确定(&C)"));
    BtCancel = MakeButton(this, QStringLiteral("BtCancel"), QStringLiteral("取消(&E)"));

    auto *file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("Marc文件:"), this));
    file->addWidget(EditFile, 1);
    file->addWidget(SbtFile);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(ButtonRow({BtConfirm, BtCancel}));

    connect(SbtFile, &QToolButton::clicked, this, &TFrmMarcIn::SbtFileClick);
    connect(BtConfirm, &QPushButton::clicked, this, &TFrmMarcIn::BtConfirmClick);
    connect(BtCancel, &QPushButton::clicked, this, &TFrmMarcIn::BtCancelClick);
}

void TFrmMarcIn::SbtFileClick()
{
    // An empty path means the chooser was dismissed, and the box keeps its text.
    const QString path = Prompter::current().openFileName(
        this, QStringLiteral("选择Marc文件"), EditFile->text(), QStringLiteral("所有文件 (*)"));
    if (!path.isEmpty())
        EditFile->setText(path);
}

// BtCancel is left enabled, so it stays the way to ask for a cancel while an import runs.
void TFrmMarcIn::setRunning(bool running)
{
    m_running = running;
    Label1->setVisible(running);
    ProgressBar1->setVisible(running);
    EditFile->setEnabled(!running);
    SbtFile->setEnabled(!running);
    BtConfirm->setEnabled(!running);
}

void TFrmMarcIn::BtConfirmClick()
{
    QFile file(EditFile->text());
    // The open is checked before setRunning, so on failure the window stays editable.
    if (!file.open(QIODevice::ReadOnly)) {
        prompt::error(QStringLiteral("无法打开文件 %1：%2").arg(EditFile->text(), file.errorString()));
        return;
    }
    // Cleared here so that a cancel asked during an earlier run does not stop this one.
    m_cancelled = false;
    setRunning(true);
    // Range 0..0 makes the bar a busy indicator while the parse has no count yet; processEvents
    // lets the label and bar paint before the blocking read.
    ProgressBar1->setRange(0, 0);
    QCoreApplication::processEvents();
    const catalog::MarcReadResult read = catalog::MarcReader::read(file.readAll());
    file.close();
    // The bar now counts books, e.g. 0..250 for a file of 250 books.
    ProgressBar1->setRange(0, int(read.books.size()));
    ProgressBar1->setValue(0);

    catalog::MarcImportResult result;
    try {
        // The import date is the computer's, not the business date.
        result = catalog::ImportMarcBooks(CurrentSession().connection(), read, InputCodeDictionary::shared(),
            QDate::currentDate(), [this](int done, int total) {
                // With 250 books, the bar moves and events are pumped at 100, 200 and 250 only,
                // the last because done equals total.
                if (done % kBooksPerLook == 0 || done == total) {
                    ProgressBar1->setValue(done);
                    QCoreApplication::processEvents();
                }
                // A cancel or close handled during processEvents sets m_cancelled, and the false
                // returned here tells the import to stop.
                return !m_cancelled;
            });
    } catch (const db::DbError &error) {
        // The window is made usable again before the error shows, and it stays open.
        setRunning(false);
        prompt::error(error.engineText());
        return;
    }
    setRunning(false);
    // A 取消 after the last book comes too late: the books are stored.
    if (result.cancelled) {
        reject();
        return;
    }
    // A file of no books imports nothing: the window stays for another file.
    if (!result.refusal.isEmpty()) {
        ShowInfo(result.refusal);
        return;
    }
    ShowInfo(QStringLiteral("导入完成,共导入%1条,跳过%2条!").arg(result.imported).arg(result.skipped));
    // The notes window opens only when there is something to list.
    if (!result.messages.isEmpty() || !result.cuts.isEmpty()) {
        TFrmMarcNotes notes(ImportNotes(result), this);
        Prompter::current().runModal(notes);
    }
    accept();
}

void TFrmMarcIn::BtCancelClick()
{
    // The click arrives through processEvents inside the progress callback, so setting the flag is
    // enough.
    if (m_running)
        m_cancelled = true;
    else
        reject();
}

void TFrmMarcIn::closeEvent(QCloseEvent *event)
{
    // Closing during the import cancels it; the window closes once the
    // import has rolled back.
    if (m_running) {
        m_cancelled = true;
        // Ignoring the event keeps Qt from closing the window; the reject in BtConfirmClick closes
        // it later.
        event->ignore();
        return;
    }
    TFrmBaseD::closeEvent(event);
}
