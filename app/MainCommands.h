#pragma once
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
class TFrmMain;
struct QMetaObject;

// The main window's commands as data: each menu item, with the right that
// enables it, its shortcut and the picture buttons that run it. A command
// whose window is not built yet has no handler and tells the operator so;
// a window plugs in by giving its entry a handler.
using CommandHandler = void (*)(TFrmMain &);

enum MainMenu {
    kMenuNone = -1,
    kMenuBasic,
    kMenuLending,
    kMenuBookReports,
    kMenuMagzReports,
    kMenuSystem,
    kMenuHelp
};

struct MainCommand {
    MainMenu menu = kMenuNone; // kMenuNone: a button without a menu item
    QString name; // object name of the menu item
    QString caption;
    QString submenu; // name of the submenu holding the item, if any
    bool isSubmenu = false; // the entry is a submenu, its items follow
    bool separatorBefore = false;
    int right = -1; // UserModule.ModuleId; -1: always enabled
    QKeySequence shortcut;
    QStringList buttons; // picture buttons that run it
    CommandHandler run = nullptr; // nullptr: the window is not built yet
    // The class of the child window the command shows in the main window's
    // client area (nullptr: none); that window is closed when an operator
    // without the command's right logs in.
    const QMetaObject *child = nullptr;

    // Builders for the table.
    MainCommand inSubmenu(const QString &submenuName) const;
    MainCommand asSubmenu() const;
    MainCommand afterSeparator() const;
    MainCommand withShortcut(const QKeySequence &key) const;
    MainCommand withButtons(const QStringList &names) const;
    MainCommand runs(CommandHandler handler) const;
    // Runs show, which shows the child window of the class.
    MainCommand showsChild(const QMetaObject &windowClass, CommandHandler show) const;
};

// A command of a menu, enabled by the right (-1: always enabled).
MainCommand Command(MainMenu menu, const QString &name, const QString &caption, int right = -1);

// The captions of the menu bar, in the order of MainMenu.
QStringList MainMenuCaptions();
// Every command, in menu order.
const std::vector<MainCommand> &MainCommands();
// The right of the command that shows child windows of exactly this class;
// -1 when no right governs them (or no command shows them).
int RightOfChildWindow(const QMetaObject &windowClass);

// The overdue lists opened at login when the overdue warning is on, the
// book list first; each returns its child window, or nullptr when it did not
// open.
using ChildOpener = QWidget *(*)(TFrmMain &);
const std::vector<ChildOpener> &OverdueListsAtLogin();
