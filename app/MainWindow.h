#pragma once
#include "MainPictures.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class OperatorRights;
class TZkHint;
class tZKGifButton;
struct MainCommand;

// The program's main window: menus and picture buttons from the command
// table, governed by the operator's rights, child windows in the client area,
// and a status line of product, operator and business date.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The start-up: login, business date, library settings, caption, the
    // operator (name, rights, status panel), the overdue lists and the status
    // line. False when the login was cancelled; the program then ends without
    // entering its event loop.
    bool InitForm();
    // The program's start: shows the window maximised, then runs InitForm on
    // it, so that the start-up's child windows are placed in the client area
    // at its size. False as InitForm.
    bool Open();
    // Enables every command, shortcut and button by the rights of OperatorCode.
    void ApplyRights();
    // Brings the child window of the class forward, or creates it. create may
    // return nullptr when the window refuses to open; nothing is left behind.
    QWidget *ShowMDIChild(const QMetaObject &windowClass, const std::function<QWidget *()> &create);
    template <class Window> Window *ShowMDIChild()
    {
        return static_cast<Window *>(ShowMDIChild(Window::staticMetaObject, [] { return new Window; }));
    }

    // 更换操作员: the login; another operator first closes the child windows
    // whose command's right they lack, each asking as its own close does.
    // A cancelled login, or a window that stays open, changes nothing.
    void ChangeOperator();
    void ShowShortCuts();
    void ShowAbout();
    // Runs a command of the table as its menu item does.
    void RunCommand(const MainCommand &command);

    QAction *action(const QString &name) const { return m_actions.value(name); }
    tZKGifButton *button(const QString &name) const { return m_buttons.value(name); }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    QLabel *statusPanel(int index) const { return m_panels[index]; }
    TZkHint *hint() const { return m_hint; }
    // Where the banner's product title is drawn at the banner's current size.
    BannerTitle bannerTitle() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the operator of the code the current one: name, rights and the
    // status panel follow.
    void setOperator(const QString &code);
    // Closes the child windows whose command's right is not among the
    // rights; false as soon as one of them stays open.
    bool closeChildrenWithout(const OperatorRights &rights);
    void buildMenus();
    void buildPictures();
    void connectButtons();
    void pressButton(const MainCommand &command);
    QMdiSubWindow *subWindowOf(QWidget *child) const;
    void placeDiagram();
    // Centres the start-up's lists in the client area, those the librarian
    // has not moved; a list moved away is left where it is from then on.
    void centreStartupLists();
    // Where the title must end: a little before the first picture button.
    int bannerTitleEnd() const;
    void Timer1Timer();

    QMdiArea *m_mdiArea = nullptr;
    QWidget *m_diagram = nullptr;
    QWidget *m_banner = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_submenus;
    QHash<QString, tZKGifButton *> m_buttons;
    QLabel *m_panels[3] = {};
    QTimer m_timer1;
    // The lists opened at start-up with where they were last centred: the
    // window system may give the main window its size only after they were
    // placed, so they are centred again as the client area takes its size.
    struct PlacedList {
        QPointer<QMdiSubWindow> frame;
        QPoint at;
    };
    QList<PlacedList> m_startupLists;
    TZkHint *m_hint = nullptr;
};
