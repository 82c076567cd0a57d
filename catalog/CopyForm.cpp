/*
 * Defines the field lists of three entry forms (book copy, magazine copy and pre-catalogue record)
 * from small builder helpers, and returns each form as a function-local static built on first
 * call. Field sets a control's name, caption, column, control kind and panel. Picked, Vocabulary
 * and MemoField start from such a field and add a picker button, a vocabulary table or a memo
 * dialog factory. TFrmCopyDataEdit adds rows in list order to the panel each field names, and
 * finds controls by these names.
 */
#include "CopyForm.h"

#include "CopyMemoDialogs.h"
#include "OrderRules.h"
#include "frame/ItemKind.h"

namespace catalog {

namespace {

// Panel 0 to 2 picks a column of the dialog, and 3 the memo form below; a field is a plain text
// box unless told otherwise.
CopyField Field(int panel, const char16_t *name, const char16_t *caption, const char16_t *column,
    CopyControl control = CopyControl::Text)
{
    CopyField field;
    field.name = QString::fromUtf16(name);
    field.caption = QString::fromUtf16(caption);
    field.column = QString::fromUtf16(column);
    field.control = control;
    field.panel = panel;
    return field;
}

// Takes the field by value and returns the changed copy, so calls nest inside a list.
CopyField Picked(CopyField field, CopyPicker picker, const char16_t *button)
{
    field.picker = picker;
    field.pickerButton = QString::fromUtf16(button);
    return field;
}

CopyField Vocabulary(
    int panel, const char16_t *name, const char16_t *caption, const char16_t *column, const char16_t *table)
{
    // Editable, so a value missing from the table can still be typed; the list is filled from the
    // table each time the dialog is shown.
    CopyField field = Field(panel, name, caption, column, CopyControl::Combo);
    field.vocabulary = QString::fromUtf16(table);
    return field;
}

template <class Memo> CopyField MemoField(const char16_t *name, const char16_t *caption, const char16_t *column)
{
    // Panel 3 puts the memo below the columns; the factory makes a fresh dialog of type Memo each
    // time it is called.
    CopyField field = Field(3, name, caption, column, CopyControl::Memo);
    field.memoBox = [](QWidget *parent) -> std::unique_ptr<TFrmCopyMemo> { return std::make_unique<Memo>(parent); };
    return field;
}

// The six shelf vocabularies, in the order the forms show them.
QList<CopyField> ShelfVocabularies(int panel)
{
    return {
        Vocabulary(panel, u"CmbPosi", u"架位:", u"BookPosi", u"Bookposi"),
        Vocabulary(panel, u"CmbLang", u"语言:", u"language", u"BookLang"),
        Vocabulary(panel, u"CmbPrint", u"印刷:", u"Print", u"BookPrint"),
        Vocabulary(panel, u"CmbSize", u"尺寸:", u"Size", u"BookSize"),
        Vocabulary(panel, u"CmbGrade", u"等级:", u"Grade", u"Bookgrade"),
        Vocabulary(panel, u"CmbAttach", u"附件:", u"Attach", u"Bookattch"),
    };
}

CopyField Limit(int panel)
{
    CopyField field = Field(panel, u"DBComboBox6", u"限制外借:", u"IsLimit", CopyControl::Choice);
    // The blank item comes first, so an unlimited copy shows an empty choice.
    field.items = QStringList{QString(), QStringLiteral("限制")};
    return field;
}

// The loan columns: shown, written only by the lending desk.
QList<CopyField> LoanState(int panel)
{
    return {
        Field(panel, u"DBEdit4", u"借阅状况:", u"IsOut", CopyControl::ReadOnly),
        Field(panel, u"DBEdit5", u"最后借出:", u"BorrowDate", CopyControl::ReadOnly),
        Field(panel, u"DBEdit6", u"借阅次数:", u"Times", CopyControl::ReadOnly),
        Field(panel, u"DBEdit3", u"借书人:", u"Borrowman", CopyControl::ReadOnly),
    };
}

QList<CopyField> BookFields()
{
    QList<CopyField> fields{
        Field(0, u"EditCode", u"书籍编号:(条形码)", u"Code"),
        Field(0, u"EditSet", u"卷册号：", u"CodeSet"),
        Field(0, u"EditISBN", u"ISBN号:", u"BookIsbn"),
        Picked(Field(0, u"EditSort", u"分类号:", u"SortCode"), CopyPicker::Class, u"SpeedButton1"),
        Field(0, u"DBEdit8", u"书次号:", u"SortNum"),
        Field(0, u"EditSCode", u"索书号:", u"Scode"),
        Field(0, u"EditName", u"中文名称:", u"Name"),
        Field(0, u"EditYName", u"原文名称:", u"YName"),
        Picked(Field(0, u"EditPublisher", u"出版社:", u"Publisher"), CopyPicker::Publisher, u"SpeedButton3"),
        Field(0, u"DBEdit1", u"作  者:", u"Writer"),
        Field(0, u"DBEdit2", u"译  者:", u"Translator"),
    };
    // The shelf lists open the second column, ahead of the prices.
    fields << ShelfVocabularies(1);
    fields << Field(1, u"EditPrice", u"书籍价格:", u"BookPrice", CopyControl::Money)
           << Field(1, u"EditAvePrice", u"成本价:", u"AvePrice", CopyControl::Money)
           << Field(1, u"DBEdit7", u"书籍页码:", u"BookPage") << Field(1, u"DBEdit9", u"出版日期:", u"PubDate")
           << Field(1, u"DBEdit10", u"版次:", u"PubNum")
           << Picked(Field(2, u"EditSupplier", u"供应商:", u"Supplier"), CopyPicker::Supplier, u"SpeedButton2")
           << Field(2, u"DTPRegDate", u"登记日期:", u"RegDate", CopyControl::Date) << Limit(2);
    fields << LoanState(2);
    fields << MemoField<TFrmBookMemo>(u"EditRemarks", u"内容简介:", u"Remarks")
           << MemoField<TFrmBookMemo1>(u"EditRemarks1", u"摘  要:", u"Remarks1");
    return fields;
}

QList<CopyField> MagazineFields()
{
    // Editable list of the frequencies MagazineFrequencies gives, with no vocabulary table, so
    // showing the dialog does not refill it.
    CopyField frequency = Field(1, u"DBComboBoxEh1", u"出版周期:", u"Pubfreq", CopyControl::Combo);
    frequency.items = MagazineFrequencies();
    QList<CopyField> fields{
        Field(0, u"EditCode", u"期刊编号:(条形码)", u"Code"),
        Field(0, u"EditSet", u"卷册号：", u"CodeSet"),
        Field(0, u"EditISBN", u"ISSN号:", u"BookIsbn"),
        Picked(Field(0, u"EditSort", u"分类号:", u"SortCode"), CopyPicker::Class, u"SpeedButton1"),
        Field(0, u"DBEdit12", u"书次号:", u"SortNum"),
        Field(0, u"EditSCode", u"索刊号:", u"Scode"),
        Field(0, u"EditName", u"名  称:", u"Name"),
        Field(0, u"EditPublisher", u"出版社:", u"Publisher"),
        Field(0, u"DBEdit1", u"编辑部:", u"Writer"),
        Field(0, u"DBEdit2", u"统一刊号:", u"PubNo"),
        Field(0, u"DBEdit8", u"邮发代号:", u"PostNo"),
        frequency,
        Field(1, u"Edityear", u"订购年度:", u"Orderyear"),
        Field(1, u"DBEdit10", u"期 号:", u"PeriodNo"),
        Field(1, u"DBEdit11", u"总期号:", u"ZPeriodNo"),
        Field(1, u"DBEdit9", u"缺 期:", u"PeriodSt"),
    };
    fields << ShelfVocabularies(1);
    fields << Field(2, u"EditPrice", u"期刊价格:", u"BookPrice", CopyControl::Money)
           << Field(2, u"EditAvePrice", u"成本价:", u"AvePrice", CopyControl::Money)
           << Field(2, u"DBEdit7", u"期刊页码:", u"BookPage")
           << Field(2, u"DBDateTimeEditEh1", u"出版日期:", u"PubDate", CopyControl::Date)
           << Picked(Field(2, u"EditSupplier", u"供应商:", u"Supplier"), CopyPicker::Supplier, u"SpeedButton2")
           << Field(2, u"DTPRegDate", u"登记日期:", u"RegDate", CopyControl::Date) << Limit(2);
    fields << LoanState(2);
    // The magazine form has one memo, so the dialog's EditRemarks1 is nullptr for it.
    fields << MemoField<TFrmMagzMemo>(u"EditRemarks", u"目  录:", u"Remarks");
    return fields;
}

// The book form without what a record that is no copy yet lacks: the
// barcode and the loan columns.
QList<CopyField> PreCatalogueFields()
{
    QList<CopyField> fields = BookFields();
    const QStringList absent{QStringLiteral("EditCode"), QStringLiteral("DBEdit4"), QStringLiteral("DBEdit5"),
        QStringLiteral("DBEdit6"), QStringLiteral("DBEdit3")};
    // Without EditCode the dialog's barcode checks and trimming do not run for these records.
    fields.removeIf([&absent](const CopyField &field) { return absent.contains(field.name); });
    return fields;
}

} // namespace

const CopyForm &BookCopyForm()
{
    // The catalogue list is keyed by barcode, and entry starts in the barcode box.
    static const CopyForm form{&BookKind(), CopySource::Catalogue, QStringLiteral("FrmBookDataEdit"),
        QStringLiteral("图书信息"), QStringLiteral("Code"), QStringLiteral("EditCode"), BookFields()};
    return form;
}

const CopyForm &MagazineCopyForm()
{
    static const CopyForm form{&MagazineKind(), CopySource::Catalogue, QStringLiteral("FrmMagzDataEdit"),
        QStringLiteral("期刊信息"), QStringLiteral("Code"), QStringLiteral("EditCode"), MagazineFields()};
    return form;
}

const CopyForm &PreCatalogueForm()
{
    // Keyed by Id, since a pre-catalogue record has no barcode, and entry starts in the ISBN box.
    static const CopyForm form{&BookKind(), CopySource::PreCatalogue, QStringLiteral("FrmBookPreDataEdit"),
        QStringLiteral("图书预编"), QStringLiteral("Id"), QStringLiteral("EditISBN"), PreCatalogueFields()};
    return form;
}

} // namespace catalog
