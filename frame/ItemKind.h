#pragma once
#include "LibrarySettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// What differs between the library's two kinds of item, books and
// magazines. Each pair of twin windows and rules is one class driven by one
// of these; nothing is copied to make the magazine twin.
struct ItemKind {
    bool isMagazine = false;
    QString word; // "图书" / "期刊", in captions and messages

    // Tables and views.
    QString copyTable; // one row per copy
    QString copyView; // copies with their class name
    QString loanTable; // loans and reservations
    QString loanView; // loans with reader and copy
    QString classLoanView; // loans with the copy's class, for the statistics
    QString orderTable; // subscription orders
    QString writeOffTable;
    QString writeOffView;

    // The reader's counters in Readerinfo.
    QString readerTimesColumn; // loans ever made
    QString readerHeldColumn; // items held now
    QString readerOverdueColumn; // overdue items

    // The category's limits in ReaderType.
    QString categoryLimitColumn; // items a reader may hold
    QString categoryDaysColumn; // loan days
    QString categoryRestrictedColumn; // restricted copies refused
    QString categoryRenewalsColumn; // renewals allowed; empty when the kind is not renewed

    // The fine per overdue day in the library's settings, in ten-thousandths.
    qint64 LibrarySettings::*finePerDay = nullptr;

    // Rights of the kind's commands.
    int catalogueRight = -1;
    int orderRight = -1;
    int writeOffRight = -1;
    int lendingRight = -1;
    int fineRight = -1;

    // Form names (and so layouts) of the kind's list windows.
    QString catalogueForm;
    QString orderForm;
    QString writeOffForm;

    // Subscription orders and write-offs: captions that differ between the
    // twins, and the copy column the write-off dialog shows as its source.
    QString orderCaption; // the order list
    QString orderDialogCaption; // the order entry dialog
    QString writeOffCaption; // the write-off list and its entry dialog
    QString titleCaption; // the title box of orders and write-offs
    QString orderWriterCaption; // the writer box of the order entry dialog
    QString orderWriterSearchCaption; // the writer box of the order search
    QString isbnCaption;
    QString orderPriceCaption;
    QString orderDateCaption;
    QString writeOffSourceColumn; // Publisher / Writer of the copy
    QString writeOffSourceCaption;
    // The fine window, the reservation list and the overdue list.
    QString fineForm;
    QString reservationForm;
    QString overdueForm;
    // Columns naming an issue beyond its code and title (magazines: year and
    // number), each with its title.
    QList<std::pair<QString, QString>> issueColumns;

    // The lending desk.
    QString deskForm; // form name of the kind's lending window
    QString deskCaption; // "借还图书" / "借还期刊"
    QString deskBarcodeLabel; // caption of the barcode box
    QString borrowLayout; // grid layout codes of the desk's modes
    QString renewLayout; // empty when the kind is not renewed
    QString returnLayout;
    QStringList deskCopyColumns; // columns of the copy a bill row shows
    QString lentPickerForm; // form name of the picker of lent copies
    QString lentPickerCaption;

    bool isRenewed() const { return !categoryRenewalsColumn.isEmpty(); }
    // The catalogue list, its quick search and its copy picker.
    QString catalogueCaption; // caption and title panel of the list
    QString catalogueOrder; // the column the list is in
    QString catalogueReport; // report layout file
    QString quickSearchLabel; // the search box over barcode, title and call number
    QString quickSearchHint;
    bool isbnQuickSearch = false; // the search bar has an ISBN box
    QString copyPickerForm;
    QString copyPickerCaption;
    QString copyPickerNameMode; // the picker's search mode by title

    qint64 finePerDayIn(const LibrarySettings &settings) const { return settings.*finePerDay; }
};

const ItemKind &BookKind();
const ItemKind &MagazineKind();
// Books, then magazines.
const std::array<const ItemKind *, 2> &ItemKinds();
