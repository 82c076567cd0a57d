/*
 * Holds the main window's command table. Each entry gives a menu, an object name, a caption, an
 * optional right, a shortcut, toolbar button names and a handler. Command starts an entry, and
 * every chained MainCommand method returns a changed copy, so the whole table is built from
 * temporaries. Entries made with showsChild also record the child window class, and
 * RightOfChildWindow uses that to find the right that guards a window. The report commands take an
 * item kind, book or magazine, so each report exists once for each kind.
 */
#include "MainCommands.h"

#include "MainWindow.h"
#include "MaintenanceCommands.h"
#include "admin/ChangePasswordDialog.h"
#include "admin/ClearDataWindow.h"
#include "admin/ParameterWindow.h"
#include "admin/RightSetWindow.h"
#include "admin/UpDataWindow.h"
#include "catalog/BookDataWindow.h"
#include "catalog/BookPreDataWindow.h"
#include "catalog/BookPubDataWindow.h"
#include "catalog/FirstDataWindow.h"
#include "catalog/MagzDataWindow.h"
#include "catalog/OrderDataWindow.h"
#include "catalog/PrintBarWindow.h"
#include "catalog/SortSetWindow.h"
#include "catalog/WriteOffDataWindow.h"
#include "circulation/BorrowBillWindow.h"
#include "circulation/ClassStatWindow.h"
#include "circulation/DailyListWindow.h"
#include "circulation/LoanQueryWindow.h"
#include "circulation/OverdueListWindow.h"
#include "circulation/OverdueQueryWindow.h"
#include "circulation/QueryControls.h"
#include "circulation/RankingWindow.h"
#include "circulation/ReaderDataWindow.h"
#include "circulation/ReaderFineWindow.h"
#include "circulation/ReaderFirstDataWindow.h"
#include "circulation/ReaderTypeDataWindow.h"
#include "circulation/ReservationListWindow.h"
#include "frame/HelpPages.h"
#include "frame/ItemKind.h"
#include "frame/ListWindowBase.h"
#include "frame/LockScreen.h"
#include "frame/Rights.h"
#include "prompt/Prompter.h"

#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

QKeySequence Ctrl(Qt::Key key)
{
    // For example, Ctrl(Qt::Key_F2) is the Ctrl+F2 shortcut of book cataloguing.
    return QKeySequence(Qt::CTRL | key);
}

void OpenHelp(const char16_t *page)
{
    // Turns the null-terminated UTF-16 page constant into a QString for OpenHelpPage.
    OpenHelpPage(QString::fromUtf16(page));
}

// The report commands' windows, opened modally over the main window.
const ItemKind &KindOf(bool magazine)
{
    // The template flag picks the kind: false gives BookKind and true gives MagazineKind.
    return magazine ? MagazineKind() : BookKind();
}

// Shows the child window of the class in the main window's client area; a
// list window is made through its base, which loads its layout.
template <class Window> void ShowChild(TFrmMain &main)
{
    // The branch is chosen at compile time, so a window class that is not a list window never has
    // to offer TMDIBaseData::Create. The meta-object is passed so the main window can find a child
    // of that class that is already open.
    if constexpr (std::is_base_of_v<TMDIBaseData, Window>)
        main.ShowMDIChild(Window::staticMetaObject, [] { return TMDIBaseData::Create<Window>(); });
    else
        main.ShowMDIChild<Window>();
}

template <circulation::DailyList list, bool magazine> void OpenDailyList(TFrmMain &main)
{
    // For example, OpenDailyList<DailyList::Lent, true> opens the daily returns list for
    // magazines.
    ShowQueryWindow(new TFrmQryDay(circulation::DailyListFormOf(list, KindOf(magazine)), &main));
}

template <bool loans, bool magazine> void OpenClassStat(TFrmMain &main)
{
    const ItemKind &kind = KindOf(magazine);
    // loans chooses the lending statistics and otherwise the holdings by class. For example,
    // OpenClassStat<false, true> is the magazine classification count.
    ShowQueryWindow(new TFrmQryClassStat(loans ? LoansStatForm(kind) : HoldingsStatForm(kind), &main));
}

} // namespace

QStringList MainMenuCaptions()
{
    // Six captions, in the order of the six sections of the command table below.
    return {u"【基本资料】"_s, u"【借还管理】"_s, u"【图书报表】"_s, u"【期刊报表】"_s, u"【系统 管理】"_s,
        u"【系统帮助】"_s};
}

const std::vector<MainCommand> &MainCommands()
{
    // A function-local static, built once on the first call and shared by every caller afterwards.
    // Each submenu entry comes before the entries that name it with inSubmenu.
    static const std::vector<MainCommand> commands = {
        // 【基本资料】
        Command(kMenuBasic, u"NBookSortSet"_s, u"图书分类"_s, right::BookClasses).runs([](TFrmMain &main) {
            TFrmSortSet window(&main);
            Prompter::current().runModal(window);
        }),
        Command(kMenuBasic, u"NBookWordSet"_s, u"图书词库"_s, right::BookVocabulary)
            .showsChild(TFrmFirstData::staticMetaObject, &ShowChild<TFrmFirstData>),
        Command(kMenuBasic, u"N21"_s, u"出版社设置"_s)
            .showsChild(TFrmBookPubData::staticMetaObject, &ShowChild<TFrmBookPubData>),
        Command(kMenuBasic, u"NBookPreSet"_s, u"图书预编"_s, right::PreCatalogue)
            .afterSeparator()
            .showsChild(TFrmBookPreData::staticMetaObject, &ShowChild<TFrmBookPreData>),
        Command(kMenuBasic, u"NBookSet"_s, u"图书编目"_s, right::BookCatalogue)
            .withShortcut(Ctrl(Qt::Key_F2))
            .withButtons({u"GbtBookSet"_s, u"GbtBookSet1"_s})
            .showsChild(TFrmBookData::staticMetaObject, &ShowChild<TFrmBookData>),
        Command(kMenuBasic, u"NBookShort"_s, u"图书征订"_s, right::BookOrders)
            .showsChild(TFrmBookShortData::staticMetaObject, &ShowChild<TFrmBookShortData>),
        Command(kMenuBasic, u"NBookReject"_s, u"图书报废"_s, right::BookWriteOffs)
            .showsChild(TFrmBookRejectData::staticMetaObject, &ShowChild<TFrmBookRejectData>),
        Command(kMenuBasic, u"NMagzSet"_s, u"期刊编目"_s, right::MagzCatalogue)
            .afterSeparator()
            .withShortcut(Ctrl(Qt::Key_F3))
            .withButtons({u"GbtMagzSet"_s, u"GbtMagzSet1"_s})
            .showsChild(TFrmMagzData::staticMetaObject, &ShowChild<TFrmMagzData>),
        Command(kMenuBasic, u"NMagzOrder"_s, u"期刊征订"_s, right::MagzOrders)
            .showsChild(TFrmMagzOrderData::staticMetaObject, &ShowChild<TFrmMagzOrderData>),
        Command(kMenuBasic, u"NMagzReject"_s, u"期刊报废"_s, right::MagzWriteOffs)
            .showsChild(TFrmMagzRejectData::staticMetaObject, &ShowChild<TFrmMagzRejectData>),
        Command(kMenuBasic, u"NBarcode"_s, u"打印条码书标"_s).afterSeparator().runs([](TFrmMain &main) {
            // Barcode printing takes no right argument and opens modally, like the classification
            // window.
            TFrmPrintBar window(&main);
            Prompter::current().runModal(window);
        }),
        Command(kMenuBasic, u"NReaderSet"_s, u"读者管理"_s, right::Readers)
            .afterSeparator()
            .withShortcut(Ctrl(Qt::Key_F4))
            .withButtons({u"GbtReaderSet"_s})
            .showsChild(TFrmReaderData::staticMetaObject, &ShowChild<TFrmReaderData>),
        Command(kMenuBasic, u"NReaderSortSet"_s, u"读者类别"_s, right::ReaderCategories)
            .showsChild(TFrmReaderTypeData::staticMetaObject, &ShowChild<TFrmReaderTypeData>),
        Command(kMenuBasic, u"NReaderWordSet"_s, u"读者词库"_s, right::ReaderVocabulary)
            .showsChild(TFrmReaderFirstData::staticMetaObject, &ShowChild<TFrmReaderFirstData>),
        Command(kMenuBasic, u"NExit"_s, u"退出"_s).afterSeparator().runs([](TFrmMain &main) { main.close(); }),

        // 【借还管理】
        Command(kMenuLending, u"NBorrow"_s, u"借还图书"_s, right::BookLending)
            .withShortcut(Ctrl(Qt::Key_F5))
            .withButtons({u"GbtBorrow"_s, u"GbtQryBorrow1"_s})
            .showsChild(TFrmBorrowBill::staticMetaObject, &ShowChild<TFrmBorrowBill>),
        Command(kMenuLending, u"NFine"_s, u"图书罚款"_s, right::BookFines).runs([](TFrmMain &main) {
            // One fines window serves both kinds; here it is given BookKind, and the magazine
            // entry below gives MagazineKind.
            TFrmReaderFine window(BookKind(), &main);
            Prompter::current().runModal(window);
        }),
        Command(kMenuLending, u"NBorrowMagz"_s, u"借还期刊"_s, right::MagzLending)
            .afterSeparator()
            .withShortcut(Ctrl(Qt::Key_F6))
            .withButtons({u"GbtBorrowq"_s, u"GbtQryBorrowq1"_s})
            .showsChild(TFrmBorrowBill1::staticMetaObject, &ShowChild<TFrmBorrowBill1>),
        Command(kMenuLending, u"NFineMagz"_s, u"期刊罚款"_s, right::MagzFines).runs([](TFrmMain &main) {
            TFrmReaderFine window(MagazineKind(), &main);
            Prompter::current().runModal(window);
        }),

        // 【图书报表】
        Command(kMenuBookReports, u"NQryBorrow"_s, u"借阅查询"_s, right::BookLoanQuery)
            .withShortcut(Ctrl(Qt::Key_F7))
            .withButtons({u"GbtQryBorrow"_s})
            .runs([](TFrmMain &main) { TFrmQryLoan::Open(circulation::QryBorrowForm(BookKind()), &main); }),
        Command(kMenuBookReports, u"NQtyLent"_s, u"还书及罚款查询"_s, right::BookReturnQuery).runs([](TFrmMain &main) {
            // Every loan query opens through TFrmQryLoan::Open with a form chosen by the kind, so
            // the book and magazine menus differ only in the kind they pass.
            TFrmQryLoan::Open(circulation::QryLentForm(BookKind()), &main);
        }),
        Command(kMenuBookReports, u"NQryExcced"_s, u"逾期列表"_s, right::BookOverdueList)
            .withButtons({u"GbtQryExceed"_s})
            .runs([](TFrmMain &main) { ShowQueryWindow(new TFrmQryBorrowList(BookKind(), &main)); }),
        Command(kMenuBookReports, u"NQrystat"_s, u"借阅排名"_s, right::BookRanking).asSubmenu().afterSeparator(),
        Command(kMenuBookReports, u"NBorrowList"_s, u"借阅读者排行榜"_s, right::BookRanking)
            .inSubmenu(u"NQrystat"_s)
            .runs([](TFrmMain &main) { TFrmQryRanking::Open(circulation::ReaderRankingForm(BookKind()), &main); }),
        Command(kMenuBookReports, u"NBorrowList1"_s, u"借阅图书排行榜"_s, right::BookRanking)
            .inSubmenu(u"NQrystat"_s)
            .runs([](TFrmMain &main) { TFrmQryRanking::Open(circulation::ItemRankingForm(BookKind()), &main); }),
        Command(kMenuBookReports, u"NQryBookSort"_s, u"图书分类统计"_s)
            .withButtons({u"GbtQryBookSort"_s})
            .runs(&OpenClassStat<false, false>),
        Command(kMenuBookReports, u"NQryBorrows"_s, u"图书借还分类统计"_s).runs(&OpenClassStat<true, false>),
        Command(kMenuBookReports, u"NQryOperator"_s, u"操作员查询"_s, right::BookOperatorQuery)
            .afterSeparator()
            .runs([](TFrmMain &main) { TFrmQryLoan::Open(circulation::QryOperatorForm(BookKind()), &main); }),
        Command(kMenuBookReports, u"NDayCheck"_s, u"每日盘点"_s, right::BookDailyLists)
            .asSubmenu()
            .withButtons({u"GbtDayCheck"_s}),
        Command(kMenuBookReports, u"NDayIn"_s, u"每日进书"_s, right::BookDailyLists)
            .inSubmenu(u"NDayCheck"_s)
            .runs(&OpenDailyList<circulation::DailyList::In, false>),
        Command(kMenuBookReports, u"NDayBorrow"_s, u"每日借书"_s, right::BookDailyLists)
            .inSubmenu(u"NDayCheck"_s)
            .runs(&OpenDailyList<circulation::DailyList::Borrow, false>),
        Command(kMenuBookReports, u"NDayLent"_s, u"每日还书"_s, right::BookDailyLists)
            .inSubmenu(u"NDayCheck"_s)
            .runs(&OpenDailyList<circulation::DailyList::Lent, false>),
        Command(kMenuBookReports, u"NDayReject"_s, u"每日报损"_s, right::BookDailyLists)
            .inSubmenu(u"NDayCheck"_s)
            .runs(&OpenDailyList<circulation::DailyList::Reject, false>),
        Command(kMenuBookReports, u"NDest"_s, u"预约查询"_s).afterSeparator().runs([](TFrmMain &main) {
            // The reservation list has no right argument.
            ShowReservationList(BookKind(), &main);
        }),

        // 【期刊报表】
        Command(kMenuMagzReports, u"NQryBorrow1"_s, u"借阅查询"_s, right::MagzLoanQuery).runs([](TFrmMain &main) {
            // The magazine reports mirror the book reports, but each carries its own Magz right.
            TFrmQryLoan::Open(circulation::QryBorrowForm(MagazineKind()), &main);
        }),
        Command(kMenuMagzReports, u"NQryLent1"_s, u"还书及罚款查询"_s, right::MagzReturnQuery).runs([](TFrmMain &main) {
            TFrmQryLoan::Open(circulation::QryLentForm(MagazineKind()), &main);
        }),
        Command(kMenuMagzReports, u"NQryExceed1"_s, u"逾期列表"_s, right::MagzOverdueList)
            .withButtons({u"GbtQryExceed1"_s})
            .runs([](TFrmMain &main) { ShowQueryWindow(new TFrmQryBorrowList(MagazineKind(), &main)); }),
        Command(kMenuMagzReports, u"NQryStat1"_s, u"借阅排名"_s, right::MagzRanking).asSubmenu().afterSeparator(),
        Command(kMenuMagzReports, u"NBorrowListq"_s, u"借阅读者排行榜"_s, right::MagzRanking)
            .inSubmenu(u"NQryStat1"_s)
            .runs([](TFrmMain &main) { TFrmQryRanking::Open(circulation::ReaderRankingForm(MagazineKind()), &main); }),
        Command(kMenuMagzReports, u"NBorrowListq1"_s, u"借阅期刊排行榜"_s, right::MagzRanking)
            .inSubmenu(u"NQryStat1"_s)
            .runs([](TFrmMain &main) { TFrmQryRanking::Open(circulation::ItemRankingForm(MagazineKind()), &main); }),
        Command(kMenuMagzReports, u"NQryMagzSort"_s, u"期刊分类统计"_s)
            .withButtons({u"GbtQryMagzSort"_s})
            .runs(&OpenClassStat<false, true>),
        Command(kMenuMagzReports, u"NQryBorrowqs"_s, u"期刊借还分类统计"_s).runs(&OpenClassStat<true, true>),
        Command(kMenuMagzReports, u"NQryOperator1"_s, u"操作员查询"_s, right::MagzOperatorQuery)
            .afterSeparator()
            .runs([](TFrmMain &main) { TFrmQryLoan::Open(circulation::QryOperatorForm(MagazineKind()), &main); }),
        Command(kMenuMagzReports, u"NDayCheck1"_s, u"每日盘点"_s, right::MagzDailyLists).asSubmenu(),
        Command(kMenuMagzReports, u"N37"_s, u"每日进书"_s, right::MagzDailyLists)
            .inSubmenu(u"NDayCheck1"_s)
            .runs(&OpenDailyList<circulation::DailyList::In, true>),
        Command(kMenuMagzReports, u"N38"_s, u"每日借书"_s, right::MagzDailyLists)
            .inSubmenu(u"NDayCheck1"_s)
            .runs(&OpenDailyList<circulation::DailyList::Borrow, true>),
        Command(kMenuMagzReports, u"N40"_s, u"每日还书"_s, right::MagzDailyLists)
            .inSubmenu(u"NDayCheck1"_s)
            .runs(&OpenDailyList<circulation::DailyList::Lent, true>),
        Command(kMenuMagzReports, u"N39"_s, u"每日报损"_s, right::MagzDailyLists)
            .inSubmenu(u"NDayCheck1"_s)
            .runs(&OpenDailyList<circulation::DailyList::Reject, true>),
        Command(kMenuMagzReports, u"NDest1"_s, u"预约查询"_s).afterSeparator().runs([](TFrmMain &main) {
            // Shows magazine reservations.
            ShowReservationList(MagazineKind(), &main);
        }),

        // 【系统 管理】
        Command(kMenuSystem, u"NChangeOperator"_s, u"更换操作员"_s).runs([](TFrmMain &main) { main.ChangeOperator(); }),
        Command(kMenuSystem, u"NChangePassword"_s, u"更换口令"_s).runs([](TFrmMain &main) {
            // Changing the password takes no right argument, so it follows Command's default.
            ShowChangePassword(&main);
        }),
        Command(kMenuSystem, u"NOperatorRight"_s, u"操作员及权限"_s, right::Operators).runs([](TFrmMain &main) {
            // Needs right::Operators.
            ShowRightSet(&main);
        }),
        Command(kMenuSystem, u"NParameter"_s, u"系统设置"_s, right::Settings).afterSeparator().runs([](TFrmMain &main) {
            // Needs right::Settings.
            ShowParameter(&main);
        }),
        Command(kMenuSystem, u"NCopa"_s, u"数据修复"_s).afterSeparator().runs([](TFrmMain &main) { RunRepair(&main); }),
        Command(kMenuSystem, u"NBackup"_s, u"数据备份"_s, right::Backup).runs([](TFrmMain &main) { RunBackup(&main); }),
        Command(kMenuSystem, u"NRestore"_s, u"数据恢复"_s, right::Restore).runs([](TFrmMain &main) {
            // Restoring needs right::Restore; the upgrade entry below is guarded by the same
            // right.
            RunRestore(&main);
        }),
        Command(kMenuSystem, u"NClearData"_s, u"数据清理"_s, right::Clearing).runs([](TFrmMain &main) {
            // Needs right::Clearing.
            ShowClearData(&main);
        }),
        Command(kMenuSystem, u"Nupdate"_s, u"数据升级"_s, right::Restore).runs([](TFrmMain &main) {
            // Guarded by right::Restore, not a right of its own.
            ShowUpData(&main);
        }),

        // 【系统帮助】
        Command(kMenuHelp, u"MenuItemContents"_s, u"帮助主题"_s)
            .withShortcut(QKeySequence(Qt::Key_F1))
            .runs([](TFrmMain &) { OpenHelp(kHelpContentsPage); }),
        Command(kMenuHelp, u"NChkMenu"_s, u"快捷菜单"_s).runs([](TFrmMain &main) { main.ShowShortCuts(); }),
        Command(kMenuHelp, u"N9"_s, u"技术支持"_s).afterSeparator().runs([](TFrmMain &) {
            // The help commands ignore the main window and open help pages by their constants.
            OpenHelp(kHelpSupportPage);
        }),
        Command(kMenuHelp, u"N6"_s, u"常见问题"_s).runs([](TFrmMain &) { OpenHelp(kHelpQuestionsPage); }),
        Command(kMenuHelp, u"MenuItemAbout"_s, u"关于本软件"_s).afterSeparator().runs([](TFrmMain &main) {
            // The about box is shown by the main window itself.
            main.ShowAbout();
        }),

        // The lock button has no menu item.
        Command(kMenuNone, u"NLock"_s, u"锁定系统"_s).withButtons({u"tZKGifButton8"_s}).runs([](TFrmMain &) {
            // Under kMenuNone, so it is reached only through its toolbar button.
            ShowLockScreen();
        }),
    };
    // Callers get a reference to the single static table.
    return commands;
}

const std::vector<ChildOpener> &OverdueListsAtLogin()
{
    // Two openers, the book overdue list and then the magazine one; each returns the window the
    // main window shows.
    static const std::vector<ChildOpener> openers = {
        [](TFrmMain &main) -> QWidget * { return main.ShowMDIChild<TFrmBookExceedList>(); },
        [](TFrmMain &main) -> QWidget * { return main.ShowMDIChild<TFrmMagzExceedList>(); },
    };
    return openers;
}

int RightOfChildWindow(const QMetaObject &windowClass)
{
    // A linear search that compares meta-object addresses; the first command showing that class
    // gives the answer. For example, TFrmBookData's meta-object yields right::BookCatalogue.
    for (const MainCommand &command : MainCommands()) {
        if (command.child == &windowClass)
            return command.right;
    }
    // -1 when no command shows that window class.
    return -1;
}

MainCommand Command(MainMenu menu, const QString &name, const QString &caption, int right)
{
    // Only menu, name, caption and right are set here; the other fields keep their member defaults
    // until a chained call changes them.
    MainCommand command;
    command.menu = menu;
    command.name = name;
    command.caption = caption;
    command.right = right;
    return command;
}

MainCommand MainCommand::inSubmenu(const QString &submenuName) const
{
    // Each builder copies *this and changes one field, so the entry it was called on stays as it
    // was.
    MainCommand command = *this;
    command.submenu = submenuName;
    return command;
}

MainCommand MainCommand::asSubmenu() const
{
    MainCommand command = *this;
    // A submenu entry has no handler; its items point to it by name, for example NDayCheck with
    // its four daily lists.
    command.isSubmenu = true;
    return command;
}

MainCommand MainCommand::afterSeparator() const
{
    MainCommand command = *this;
    // The separator goes before this entry.
    command.separatorBefore = true;
    return command;
}

MainCommand MainCommand::withShortcut(const QKeySequence &key) const
{
    MainCommand command = *this;
    command.shortcut = key;
    return command;
}

MainCommand MainCommand::withButtons(const QStringList &names) const
{
    MainCommand command = *this;
    // The names replace any earlier list rather than adding to it.
    command.buttons = names;
    return command;
}

MainCommand MainCommand::runs(CommandHandler handler) const
{
    MainCommand command = *this;
    command.run = handler;
    return command;
}

MainCommand MainCommand::showsChild(const QMetaObject &windowClass, CommandHandler show) const
{
    // showsChild goes through runs, so a child command is also an ordinary run handler that
    // additionally records its window class.
    MainCommand command = runs(show);
    command.child = &windowClass;
    return command;
}
