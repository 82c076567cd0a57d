/*
 * Builds the two ItemKind descriptions, one for books and one for magazines. Each fills the fields
 * the twin windows and rules read: table and view names, reader and category counter columns, the
 * settings member holding its daily fine, right ids, form names, layouts and captions. Each kind
 * is built once, on first use, by a function-local static and handed out by const reference, so
 * callers may keep the reference and compare kinds by address. ItemKinds lists the same two
 * objects, books first, for code that walks both kinds.
 */
#include "ItemKind.h"

#include "Rights.h"

namespace {

// The reader's counters in Readerinfo and the category's limits in
// ReaderType: a magazine's column is the book's with "1" after its name.
void SetCounterColumns(ItemKind &kind, const QString &suffix)
{
    // Only these six columns follow the suffix rule; the renewals column is set by each maker on
    // its own, because only the book kind has one.
    kind.readerTimesColumn = QStringLiteral("Times") + suffix;
    kind.readerHeldColumn = QStringLiteral("BookQty") + suffix;
    kind.readerOverdueColumn = QStringLiteral("Overdue") + suffix;
    kind.categoryLimitColumn = QStringLiteral("CeQty") + suffix;
    kind.categoryDaysColumn = QStringLiteral("LimitDay") + suffix;
    kind.categoryRestrictedColumn = QStringLiteral("IsLimit") + suffix;
}

// Any field a maker leaves unset keeps the struct's default. The book kind sets the renewal column
// and renew layout, so isRenewed is true for books.
ItemKind MakeBookKind()
{
    ItemKind kind;
    kind.word = QStringLiteral("图书");
    kind.copyTable = QStringLiteral("Bookinfo");
    kind.copyView = QStringLiteral("QryBookInfo");
    kind.loanTable = QStringLiteral("Borrowinfo");
    kind.loanView = QStringLiteral("QryBorrow");
    kind.classLoanView = QStringLiteral("QryBorrowSort");
    kind.orderTable = QStringLiteral("BookShort");
    kind.writeOffTable = QStringLiteral("BookReject");
    kind.writeOffView = QStringLiteral("QryReject");
    SetCounterColumns(kind, QString());
    // A non-empty renewal column is what makes isRenewed true, so setting it here marks books as
    // renewable.
    kind.categoryRenewalsColumn = QStringLiteral("RenewTime");
    // A pointer to member, not a value: finePerDayIn reads it from whatever LibrarySettings it is
    // given, so a changed fine applies without rebuilding the kind.
    kind.finePerDay = &LibrarySettings::bookFinePerDay;
    // Each command's right id differs between the kinds, so a twin window checks its own kind's
    // right.
    kind.catalogueRight = right::BookCatalogue;
    kind.orderRight = right::BookOrders;
    kind.writeOffRight = right::BookWriteOffs;
    kind.lendingRight = right::BookLending;
    kind.fineRight = right::BookFines;
    kind.catalogueForm = QStringLiteral("FrmBookData");
    kind.orderForm = QStringLiteral("FrmBookShortData");
    kind.writeOffForm = QStringLiteral("FrmBookRejectData");
    kind.orderCaption = QStringLiteral("图书征订");
    kind.orderDialogCaption = QStringLiteral("图书征订");
    kind.writeOffCaption = QStringLiteral("图书报废");
    kind.titleCaption = QStringLiteral("中文名称");
    kind.orderWriterCaption = QStringLiteral("作者");
    kind.orderWriterSearchCaption = QStringLiteral("作者");
    kind.isbnCaption = QStringLiteral("ISBN号");
    kind.orderPriceCaption = QStringLiteral("书籍价格");
    kind.orderDateCaption = QStringLiteral("订购日期");
    kind.writeOffSourceColumn = QStringLiteral("Publisher");
    kind.writeOffSourceCaption = QStringLiteral("出版社");
    kind.fineForm = QStringLiteral("FrmReaderFine");
    kind.reservationForm = QStringLiteral("FrmBookDest");
    kind.overdueForm = QStringLiteral("FrmBookExceedList");
    // The lending desk.
    kind.deskForm = QStringLiteral("FrmBorrowBill");
    kind.deskCaption = QStringLiteral("借还图书");
    kind.deskBarcodeLabel = QStringLiteral("图书编号 (条形码):");
    // The three layout codes name the grid layouts of the desk's borrow, renew and return modes.
    kind.borrowLayout = QStringLiteral("Borrowinfo");
    kind.renewLayout = QStringLiteral("Renewinfo");
    kind.returnLayout = QStringLiteral("Returninfo");
    // The copy columns a bill row shows; magazines add their issue columns to the same leading
    // ones.
    kind.deskCopyColumns = {
        QStringLiteral("Name"), QStringLiteral("BookPrice"), QStringLiteral("Publisher"), QStringLiteral("SortCode")};
    kind.lentPickerForm = QStringLiteral("FrmFindBorrBook");
    kind.lentPickerCaption = QStringLiteral("选择借出图书");
    kind.catalogueCaption = QStringLiteral("图书编目");
    kind.catalogueOrder = QStringLiteral("Id");
    kind.catalogueReport = QStringLiteral("BookData.rmf");
    kind.quickSearchLabel = QStringLiteral("条形码/名称/索书号:");
    kind.quickSearchHint = QStringLiteral("支持简拼/五笔码查询,输入后回车");
    // Only books set this, so only the book catalogue's search bar gets an ISBN box.
    kind.isbnQuickSearch = true;
    kind.copyPickerForm = QStringLiteral("FrmFindBook");
    kind.copyPickerCaption = QStringLiteral("选择图书");
    kind.copyPickerNameMode = QStringLiteral("按中文名称");
    return kind;
}

ItemKind MakeMagazineKind()
{
    ItemKind kind;
    // The only flag telling the kinds apart; every other difference is carried by a value.
    kind.isMagazine = true;
    kind.word = QStringLiteral("期刊");
    kind.copyTable = QStringLiteral("Magzinfo");
    kind.copyView = QStringLiteral("QryMagzInfo");
    // Magazines keep their loans in a table of their own, not in the books' Borrowinfo.
    kind.loanTable = QStringLiteral("Borrowinfo1");
    kind.loanView = QStringLiteral("QryBorrow1");
    kind.classLoanView = QStringLiteral("QryBorrowqSort");
    kind.orderTable = QStringLiteral("MagzOrder");
    kind.writeOffTable = QStringLiteral("MagzReject");
    kind.writeOffView = QStringLiteral("QryReject1");
    // With the suffix "1", readerHeldColumn becomes BookQty1 and categoryLimitColumn CeQty1. No
    // renewal column is set, so it stays empty and isRenewed is false.
    SetCounterColumns(kind, QStringLiteral("1"));
    kind.finePerDay = &LibrarySettings::magzFinePerDay;
    kind.catalogueRight = right::MagzCatalogue;
    kind.orderRight = right::MagzOrders;
    kind.writeOffRight = right::MagzWriteOffs;
    kind.lendingRight = right::MagzLending;
    kind.fineRight = right::MagzFines;
    kind.catalogueForm = QStringLiteral("FrmMagzData");
    kind.orderForm = QStringLiteral("FrmMagzOrderData");
    kind.writeOffForm = QStringLiteral("FrmMagzRejectData");
    kind.orderCaption = QStringLiteral("期刊征订");
    kind.orderDialogCaption = QStringLiteral("征订信息");
    kind.writeOffCaption = QStringLiteral("期刊报废");
    kind.titleCaption = QStringLiteral("期刊名称");
    kind.orderWriterCaption = QStringLiteral("编辑部");
    kind.orderWriterSearchCaption = QStringLiteral("编辑人");
    kind.isbnCaption = QStringLiteral("ISSN号");
    kind.orderPriceCaption = QStringLiteral("期刊价格");
    kind.orderDateCaption = QStringLiteral("预订日期");
    kind.writeOffSourceColumn = QStringLiteral("Writer");
    kind.writeOffSourceCaption = QStringLiteral("编辑部");
    kind.fineForm = QStringLiteral("FrmReaderFine1");
    kind.reservationForm = QStringLiteral("FrmMagzDest");
    kind.overdueForm = QStringLiteral("FrmMagzExceedList");
    // Only magazines list issue columns; books keep an empty list, so code looping over
    // issueColumns adds nothing for them.
    kind.issueColumns
        = {{QStringLiteral("Orderyear"), QStringLiteral("年度")}, {QStringLiteral("PeriodNo"), QStringLiteral("期号")}};
    // The lending desk.
    kind.deskForm = QStringLiteral("FrmBorrowBill1");
    kind.deskCaption = QStringLiteral("借还期刊");
    kind.deskBarcodeLabel = QStringLiteral("期刊编号 (条形码):");
    kind.borrowLayout = QStringLiteral("Borrowinfo1");
    // No renewLayout is set, matching the empty renewal column: the magazine desk has no renew
    // mode.
    kind.returnLayout = QStringLiteral("Returninfo1");
    kind.deskCopyColumns = {QStringLiteral("Name"), QStringLiteral("BookPrice"), QStringLiteral("Writer"),
        QStringLiteral("SortCode"), QStringLiteral("Orderyear"), QStringLiteral("PeriodNo"),
        QStringLiteral("ZPeriodNo"), QStringLiteral("PeriodSt")};
    kind.lentPickerForm = QStringLiteral("FrmFindBorrMagz");
    kind.lentPickerCaption = QStringLiteral("选择借出期刊");
    kind.catalogueCaption = QStringLiteral("期刊编目");
    // Magazines list by Code where books list by Id.
    kind.catalogueOrder = QStringLiteral("Code");
    kind.catalogueReport = QStringLiteral("MagzData.rmf");
    kind.quickSearchLabel = QStringLiteral("条形码/名称/索刊号:");
    kind.quickSearchHint = QStringLiteral("支持拼音五笔码查询,输入后回车");
    kind.copyPickerForm = QStringLiteral("FrmFindMagz");
    kind.copyPickerCaption = QStringLiteral("选择期刊");
    kind.copyPickerNameMode = QStringLiteral("按期刊名称");
    return kind;
}

} // namespace

const ItemKind &BookKind()
{
    // Built on the first call only, and C++ makes that initialisation thread-safe; every later
    // call returns the same object.
    static const ItemKind kind = MakeBookKind();
    return kind;
}

const ItemKind &MagazineKind()
{
    static const ItemKind kind = MakeMagazineKind();
    return kind;
}

const std::array<const ItemKind *, 2> &ItemKinds()
{
    // Holds the addresses of the same statics BookKind and MagazineKind return, so an entry
    // compares equal by address to those references.
    static const std::array<const ItemKind *, 2> kinds{&BookKind(), &MagazineKind()};
    return kinds;
}
