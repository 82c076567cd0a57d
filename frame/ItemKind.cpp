#include "ItemKind.h"

#include "Rights.h"

namespace {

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
    kind.readerTimesColumn = QStringLiteral("Times");
    kind.readerHeldColumn = QStringLiteral("BookQty");
    kind.readerOverdueColumn = QStringLiteral("Overdue");
    kind.categoryLimitColumn = QStringLiteral("CeQty");
    kind.categoryDaysColumn = QStringLiteral("LimitDay");
    kind.categoryRestrictedColumn = QStringLiteral("IsLimit");
    kind.categoryRenewalsColumn = QStringLiteral("RenewTime");
    kind.finePerDay = &LibrarySettings::bookFinePerDay;
    kind.catalogueRight = right::BookCatalogue;
    kind.orderRight = right::BookOrders;
    kind.writeOffRight = right::BookWriteOffs;
    kind.lendingRight = right::BookLending;
    kind.fineRight = right::BookFines;
    kind.catalogueForm = QStringLiteral("FrmBookData");
    kind.orderForm = QStringLiteral("FrmBookShortData");
    kind.writeOffForm = QStringLiteral("FrmBookRejectData");
    kind.catalogueCaption = QStringLiteral("图书编目");
    kind.catalogueOrder = QStringLiteral("Id");
    kind.catalogueReport = QStringLiteral("BookData.rmf");
    kind.quickSearchLabel = QStringLiteral("条形码/名称/索书号:");
    kind.quickSearchHint = QStringLiteral("支持简拼/五笔码查询,输入后回车");
    kind.isbnQuickSearch = true;
    kind.copyPickerForm = QStringLiteral("FrmFindBook");
    kind.copyPickerCaption = QStringLiteral("选择图书");
    kind.copyPickerNameMode = QStringLiteral("按中文名称");
    return kind;
}

ItemKind MakeMagazineKind()
{
    ItemKind kind;
    kind.isMagazine = true;
    kind.word = QStringLiteral("期刊");
    kind.copyTable = QStringLiteral("Magzinfo");
    kind.copyView = QStringLiteral("QryMagzInfo");
    kind.loanTable = QStringLiteral("Borrowinfo1");
    kind.loanView = QStringLiteral("QryBorrow1");
    kind.classLoanView = QStringLiteral("QryBorrowqSort");
    kind.orderTable = QStringLiteral("MagzOrder");
    kind.writeOffTable = QStringLiteral("MagzReject");
    kind.writeOffView = QStringLiteral("QryReject1");
    kind.readerTimesColumn = QStringLiteral("Times1");
    kind.readerHeldColumn = QStringLiteral("BookQty1");
    kind.readerOverdueColumn = QStringLiteral("Overdue1");
    kind.categoryLimitColumn = QStringLiteral("CeQty1");
    kind.categoryDaysColumn = QStringLiteral("LimitDay1");
    kind.categoryRestrictedColumn = QStringLiteral("IsLimit1");
    kind.finePerDay = &LibrarySettings::magzFinePerDay;
    kind.catalogueRight = right::MagzCatalogue;
    kind.orderRight = right::MagzOrders;
    kind.writeOffRight = right::MagzWriteOffs;
    kind.lendingRight = right::MagzLending;
    kind.fineRight = right::MagzFines;
    kind.catalogueForm = QStringLiteral("FrmMagzData");
    kind.orderForm = QStringLiteral("FrmMagzOrderData");
    kind.writeOffForm = QStringLiteral("FrmMagzRejectData");
    kind.catalogueCaption = QStringLiteral("期刊编目");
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
    static const std::array<const ItemKind *, 2> kinds{&BookKind(), &MagazineKind()};
    return kinds;
}
