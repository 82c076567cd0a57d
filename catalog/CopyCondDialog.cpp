/*
 * Builds the catalogue condition dialog from the piece list that catalog::CopySearchPieces gives
 * for the kind and table: one form row per piece, in that order. The same list later drives the
 * condition joined on OK. Text pieces become line edits kept in m_boxes by piece. The position,
 * state, new-books, code-range and issue-kind pieces get their own widgets, which stay null when
 * the list lacks them, and search() reads only the widgets that exist. BtConfirmClick turns the
 * collected CopySearch into Condition for m_searchedTable, using the business date and the
 * new-book days, then accepts. MakeCopyCond chooses the magazine or book subclass by the kind.
 */
#include "CopyCondDialog.h"

#include "db/Connection.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/PickerOpeners.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using catalog::CopyPiece;

namespace {

// The object name of a text box and its label for books and for magazines; for some pieces the two
// labels differ.
struct BoxText {
    const char *name;
    const char16_t *book;
    const char16_t *magazine;
};

// Object name and label of each text box, for books and for magazines.
BoxText BoxTextOf(CopyPiece piece)
{
    switch (piece) {
    case CopyPiece::Code:
        return {"EditCode", u"图书编号：", u"期刊编号："};
    case CopyPiece::Name:
        return {"EditName", u"中文名称：", u"期刊名称："};
    case CopyPiece::YName:
        return {"EditYName", u"原文名称：", u"原文名称："};
    case CopyPiece::Scode:
        return {"EditScode", u"索书号：", u"索刊号："};
    case CopyPiece::Publisher:
        return {"EditPublisher", u"出版社：", u"出版社："};
    case CopyPiece::Isbn:
        return {"EditISBN", u"ISBN号：", u"ISBN号："};
    case CopyPiece::Sort:
        return {"EditSort", u"分类号：", u"分类号："};
    case CopyPiece::Writer:
        return {"EditWriter", u"作者：", u"编辑："};
    case CopyPiece::Translator:
        return {"EditTranslator", u"译者：", u"译者："};
    case CopyPiece::Year:
        return {"EditYear", u"年度：", u"年度："};
    case CopyPiece::IssueNo:
        return {"EditNo", u"期号：", u"期号："};
    case CopyPiece::Remarks:
        return {"EditRemarks", u"内容简介：", u"目录："};
    case CopyPiece::Remarks1:
        return {"EditRemarks1", u"摘要：", u"摘要："};
    // Posi, State, NewBooks, CodeRange and IssueKind never get here, because addPiece returns
    // before it asks for a box text.
    default:
        break;
    }
    return {"", u"", u""};
}

// A "..." button with a hint; its clicked signal is connected by the caller.
QToolButton *PickButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *button = MakeNamed<QToolButton>(name, parent);
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    return button;
}

} // namespace

TFrmCopyCond::TFrmCopyCond(const ItemKind &kind, catalog::CatalogueTable table, QWidget *parent)
    : TFrmBaseCond(parent)
    , m_kind(kind)
    , m_pieces(catalog::CopySearchPieces(kind, table))
    , m_searchedTable(catalog::CatalogueTableName(kind, table))
{
    auto *form = new QFormLayout(Panel1);
    for (CopyPiece piece : m_pieces)
        addPiece(piece, form);
    form->addRow(new QLabel(QStringLiteral("注意:中文名称支持按简拼/五笔码查询!"), Panel1));
}

// The box is registered in m_boxes before it is laid out, and the dialog filters its keys for F5.
// Sort and Publisher get a picker button beside the box, kept in SbtSort or SpeedButton1 and
// connected to the matching picker.
QLineEdit *TFrmCopyCond::addBox(CopyPiece piece, const QString &name, const QString &label, QFormLayout *form)
{
    auto *edit = MakeNamed<QLineEdit>(name, Panel1);
    m_boxes[piece] = edit;
    edit->installEventFilter(this);
    if (piece == CopyPiece::Sort || piece == CopyPiece::Publisher) {
        QToolButton *button = piece == CopyPiece::Sort
            ? (SbtSort = PickButton(Panel1, QStringLiteral("SbtSort"), QStringLiteral("选择类别")))
            : (SpeedButton1 = PickButton(Panel1, QStringLiteral("SpeedButton1"), QStringLiteral("选择出版社")));
        connect(button, &QToolButton::clicked, this,
            piece == CopyPiece::Sort ? &TFrmCopyCond::pickClass : &TFrmCopyCond::pickPublisher);
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(button);
        form->addRow(label, row);
    } else {
        form->addRow(label, edit);
    }
    return edit;
}

void TFrmCopyCond::addPiece(CopyPiece piece, QFormLayout *form)
{
    switch (piece) {
    case CopyPiece::Posi:
        CmbPosi = MakeNamed<QComboBox>(QStringLiteral("CmbPosi"), Panel1);
        CmbPosi->setEditable(true);
        form->addRow(QStringLiteral("架位："), CmbPosi);
        return;
    case CopyPiece::State:
        CmbState = MakeNamed<QComboBox>(QStringLiteral("CmbState"), Panel1);
        // search() casts the current index straight to CopyState, so these entries must keep the
        // enum's order: empty for Any, then InLibrary, OnLoan and WrittenOff.
        CmbState->addItems({QString(), QStringLiteral("在馆"), QStringLiteral("外借"), QStringLiteral("报废")});
        form->addRow(QStringLiteral("状态:"), CmbState);
        return;
    case CopyPiece::NewBooks:
        ChkNew = MakeNamed<QCheckBox>(QStringLiteral("ChkNew"), QStringLiteral("是否新书"), Panel1);
        form->addRow(ChkNew);
        return;
    case CopyPiece::CodeRange: {
        ChkCode = MakeNamed<QCheckBox>(QStringLiteral("ChkCode"), QStringLiteral("编码从："), Panel1);
        EditFrom = MakeNamed<QLineEdit>(QStringLiteral("EditFrom"), Panel1);
        EditTo = MakeNamed<QLineEdit>(QStringLiteral("EditTo"), Panel1);
        auto *row = new QHBoxLayout;
        row->addWidget(EditFrom);
        row->addWidget(new QLabel(QStringLiteral("到"), Panel1));
        row->addWidget(EditTo);
        form->addRow(ChkCode, row);
        return;
    }
    case CopyPiece::IssueKind: {
        Rbx = MakeNamed<QRadioButton>(QStringLiteral("Rbx"), QStringLiteral("现刊"), Panel1);
        Rbg = MakeNamed<QRadioButton>(QStringLiteral("Rbg"), QStringLiteral("过刊"), Panel1);
        // Checked by default, matching CopySearch::currentIssues, which defaults to true.
        Rbx->setChecked(true);
        auto *row = new QHBoxLayout;
        row->addWidget(Rbx);
        row->addWidget(Rbg);
        row->addStretch();
        form->addRow(row);
        return;
    }
    default:
        break;
    }
    const BoxText text = BoxTextOf(piece);
    addBox(
        piece, QString::fromLatin1(text.name), QString::fromUtf16(m_kind.isMagazine ? text.magazine : text.book), form);
}

QLineEdit *TFrmCopyCond::box(CopyPiece piece) const
{
    const auto found = m_boxes.find(piece);
    return found == m_boxes.end() ? nullptr : found->second;
}

// The position list is refilled on each InitForm. Its empty first entry adds no condition, because
// an empty box adds nothing.
void TFrmCopyCond::InitForm()
{
    TFrmBaseCond::InitForm();
    if (CmbPosi) {
        CmbPosi->clear();
        CmbPosi->addItem(QString());
        QSqlQuery rows = CurrentSession().connection().query(QStringLiteral("SELECT Code FROM Bookposi ORDER BY Code"));
        while (rows.next())
            CmbPosi->addItem(rows.value(0).toString());
        CmbPosi->setCurrentIndex(0);
    }
    // Focus goes to the first piece's box only when that piece is a line edit; otherwise box()
    // returns nullptr and no box takes focus.
    if (QLineEdit *first = m_boxes.empty() ? nullptr : box(m_pieces.first()))
        first->setFocus();
}

catalog::CopySearch TFrmCopyCond::search() const
{
    catalog::CopySearch search;
    // Untrimmed text is stored here; CopySearch::box trims it when the condition is built.
    for (const auto &[piece, edit] : m_boxes)
        search.boxes[piece] = edit->text();
    if (CmbPosi)
        search.boxes[CopyPiece::Posi] = CmbPosi->currentText();
    if (CmbState)
        search.state = static_cast<catalog::CopyState>(qMax(0, CmbState->currentIndex()));
    search.newBooks = ChkNew && ChkNew->isChecked();
    search.codeRange = ChkCode && ChkCode->isChecked();
    // The range texts are read only while the box is checked; an unchecked range leaves both
    // empty.
    if (search.codeRange) {
        search.codeFrom = EditFrom->text();
        search.codeTo = EditTo->text();
    }
    // When the list has no issue-kind piece, Rbx is null and the value stays true, which no
    // condition reads.
    search.currentIssues = !Rbx || Rbx->isChecked();
    return search;
}

void TFrmCopyCond::BtConfirmClick()
{
    Condition = catalog::CopySearchCondition(
        CurrentSession().connection(), m_searchedTable, m_pieces, search(), BusinessDate(), NewBookDays());
    accept();
}

// The picker opens with the box's current text. An empty pick leaves the text as it was, and focus
// returns to the box either way.
void TFrmCopyCond::pickClass()
{
    QLineEdit *edit = box(CopyPiece::Sort);
    const PickedItem picked = RunPicker(Pickers().pickClass, this, edit->text());
    if (!picked.isEmpty())
        edit->setText(picked.code);
    edit->setFocus();
}

void TFrmCopyCond::pickPublisher()
{
    QLineEdit *edit = box(CopyPiece::Publisher);
    const PickedItem picked = RunPicker(Pickers().pickPublisher, this, edit->text());
    if (!picked.isEmpty())
        edit->setText(picked.code);
    edit->setFocus();
}

// F5 in the class box opens the class picker. F5 in the listed boxes opens the publisher picker,
// whichever of them has focus.
bool TFrmCopyCond::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        if (watched == box(CopyPiece::Sort)) {
            pickClass();
            return true;
        }
        // The boxes without a picker of their own fill the publisher.
        for (CopyPiece piece : {CopyPiece::Publisher, CopyPiece::Remarks, CopyPiece::Remarks1, CopyPiece::Year}) {
            // A piece missing from the dialog's list has no box, so box() returns nullptr and that
            // piece is skipped.
            if (watched == box(piece) && box(piece)) {
                pickPublisher();
                return true;
            }
        }
    }
    return TFrmBaseCond::eventFilter(watched, event);
}

// The table is passed on, so the pre-catalogue gets its own piece list and searched table.
TFrmBookCond::TFrmBookCond(catalog::CatalogueTable table, QWidget *parent)
    : TFrmCopyCond(BookKind(), table, parent)
{
    setObjectName(QStringLiteral("FrmBookCond"));
}

TFrmMagzCond::TFrmMagzCond(QWidget *parent)
    : TFrmCopyCond(MagazineKind(), catalog::CatalogueTable::Copies, parent)
{
    setObjectName(QStringLiteral("FrmMagzCond"));
}

// Every magazine piece list holds Year, so the box exists. Filling it after the base InitForm
// keeps the prefilled year.
void TFrmMagzCond::InitForm()
{
    TFrmCopyCond::InitForm();
    // A plain OK lists the current issues of this subscription year.
    box(CopyPiece::Year)->setText(QString::number(BusinessDate().year()));
}

// Magazines always search their copy table, so the table argument only matters for books.
std::unique_ptr<TFrmCopyCond> MakeCopyCond(const ItemKind &kind, catalog::CatalogueTable table, QWidget *parent)
{
    if (kind.isMagazine)
        return std::make_unique<TFrmMagzCond>(parent);
    return std::make_unique<TFrmBookCond>(table, parent);
}
