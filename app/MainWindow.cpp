#include "MainWindow.h"

#include "AboutBox.h"
#include "ExitSequence.h"
#include "MainCommands.h"
#include "MainPictures.h"
#include "ShortCutBox.h"
#include "StatusLine.h"
#include "frame/BusinessDateDialog.h"
#include "frame/DataModule.h"
#include "frame/FormBase.h"
#include "frame/Globals.h"
#include "frame/LibrarySettings.h"
#include "frame/LoginDialog.h"
#include "frame/Messages.h"
#include "frame/OperatorAccounts.h"
#include "frame/ProgramQuit.h"
#include "frame/Rights.h"
#include "db/DbError.h"
#include "prompt/Prompter.h"
#include "zk/controls/GifButton.h"
#include "zk/controls/HintWindow.h"
#include "zk/controls/ZKXPMenu.h"
#include "zk/data/ZKSharedModule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A panel showing a picture drawn for its current size.
class PicturePanel final : public QWidget {
public:
    PicturePanel(std::function<QImage(QSize)> draw, QWidget *parent)
        : QWidget(parent)
        , m_draw(std::move(draw))
    {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_picture = QImage(); }
    void paintEvent(QPaintEvent *event) override
    {
        if (m_picture.size() != size())
            m_picture = m_draw(size());
        QPainter painter(this);
        painter.drawImage(event->rect(), m_picture, event->rect());
    }

private:
    std::function<QImage(QSize)> m_draw;
    QImage m_picture;
};

struct ButtonPicture {
    const char16_t *name;
    const char16_t *caption;
    const char16_t *symbol;
    QColor tone;
};

const ButtonPicture kTopRow[] = {
    {u"GbtBookSet", u"图书编目", u"书", QColor(40, 110, 190)},
    {u"GbtMagzSet", u"期刊编目", u"刊", QColor(20, 140, 150)},
    {u"GbtReaderSet", u"读者管理", u"读", QColor(60, 150, 70)},
    {u"GbtBorrow", u"借还图书", u"借", QColor(220, 120, 30)},
    {u"GbtBorrowq", u"借还期刊", u"阅", QColor(190, 95, 40)},
    {u"GbtQryBorrow", u"借阅查询", u"查", QColor(130, 80, 170)},
    {u"GbtDayCheck", u"每日盘点", u"盘", QColor(30, 130, 200)},
    {u"tZKGifButton8", u"锁定系统", u"锁", QColor(170, 60, 60)},
};

const ButtonPicture kDiagramRows[2][4] = {
    {{u"GbtBookSet1", u"图书编目", u"书", QColor(40, 110, 190)},
        {u"GbtQryBorrow1", u"借还图书", u"借", QColor(220, 120, 30)},
        {u"GbtQryExceed", u"图书逾期", u"逾", QColor(200, 70, 70)},
        {u"GbtQryBookSort", u"图书统计", u"统", QColor(110, 90, 180)}},
    {{u"GbtMagzSet1", u"期刊编目", u"刊", QColor(20, 140, 150)},
        {u"GbtQryBorrowq1", u"借还期刊", u"阅", QColor(190, 95, 40)},
        {u"GbtQryExceed1", u"期刊逾期", u"逾", QColor(200, 70, 70)},
        {u"GbtQryMagzSort", u"期刊统计", u"统", QColor(110, 90, 180)}},
};

const QSize kTopButton(84, 62);
const QSize kDiagramButton(112, 74);
constexpr int kDiagramGap = 56;
constexpr int kDiagramMargin = 28;
constexpr int kDiagramTop = 44;
constexpr int kDiagramRowGap = 30;

tZKGifButton *MakePictureButton(const ButtonPicture &picture, const QSize &size, int interval, QWidget *parent)
{
    auto *button = new tZKGifButton(parent);
    button->setObjectName(QString::fromUtf16(picture.name));
    button->setFixedSize(size);
    button->setUpGlyph(PictureButtonGlyph(
        QString::fromUtf16(picture.caption), QString::fromUtf16(picture.symbol), picture.tone, size, false));
    button->setActiveGlyph(PictureButtonGlyph(
        QString::fromUtf16(picture.caption), QString::fromUtf16(picture.symbol), picture.tone, size, true));
    button->setTransparent(true);
    button->setGlyphsTransparent(true);
    button->setInterval(interval);
    button->setToolTip(QString::fromUtf16(picture.caption));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QRect DiagramButtonRect(int row, int column)
{
    return QRect(kDiagramMargin + column * (kDiagramButton.width() + kDiagramGap),
        kDiagramTop + row * (kDiagramButton.height() + kDiagramRowGap), kDiagramButton.width(),
        kDiagramButton.height());
}

// The frame of the client area around one child window. When the child
// closes itself (its own button, Esc, or a close that frees it), the frame
// goes too, so no empty frame is left and the next command opens a fresh
// window. A frame minimised hides its child as well; that is no close.
class ChildFrame final : public QMdiSubWindow {
public:
    explicit ChildFrame(QWidget *child)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(child);
        m_child = child;
        child->installEventFilter(this);
        // A child freed without being hidden first.
        connect(child, &QObject::destroyed, this, &QObject::deleteLater);
    }

    // The frame forgets its child as its destruction starts: the child is
    // freed later, with the frame's other widgets, when only the frame's
    // plain widget part is left and nothing of a frame may be called.
    ~ChildFrame() override
    {
        if (m_child) {
            m_child->removeEventFilter(this);
            disconnect(m_child, nullptr, this, nullptr);
        }
    }

    // Whether the frame's child has closed itself and the frame is on its way out.
    static bool isClosed(const QMdiSubWindow *frame)
    {
        const QWidget *child = frame->widget();
        return !child || (child->isHidden() && !frame->isMinimized());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_child && event->type() == QEvent::Hide && isClosed(this)) {
            // The frame is in the middle of the child's close: it goes once that is done.
            hide();
            deleteLater();
        }
        return QMdiSubWindow::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_child;
};

// Shows the hourglass while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TFrmMain::TFrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setFont(WindowFont());
    ColourBackground(this, Qt::white);

    m_hint = new TZkHint(this);
    QFont hintFont(QStringLiteral("MS Sans Serif"));
    hintFont.setPixelSize(11);
    m_hint->Font = hintFont;

    buildMenus();
    buildPictures();
    connectButtons();

    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
    }
    m_panels[0]->setMinimumWidth(250);
    m_panels[0]->setAlignment(Qt::AlignCenter);
    m_panels[1]->setMinimumWidth(200);
    m_panels[1]->setAlignment(Qt::AlignCenter);
    m_panels[2]->setMinimumWidth(180);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (QLabel *panel : m_panels)
        statusBar()->addWidget(panel);

    m_timer1.setInterval(500);
    connect(&m_timer1, &QTimer::timeout, this, &TFrmMain::Timer1Timer);

    // The menus in the flat, light look, in the system's colours.
    auto *menuPainter = new TZKXPMenu(this);
    menuPainter->setObjectName(QStringLiteral("ZKXPMenu1"));
    menuPainter->setUseSystemColors(true);
    menuPainter->setActive(true);
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::buildMenus()
{
    QList<QMenu *> menus;
    for (const QString &caption : MainMenuCaptions())
        menus << menuBar()->addMenu(caption);

    for (const MainCommand &command : MainCommands()) {
        QAction *action = nullptr;
        if (command.menu == kMenuNone) {
            action = new QAction(command.caption, this);
        } else {
            QMenu *menu = command.submenu.isEmpty() ? menus[command.menu] : m_submenus.value(command.submenu);
            if (command.separatorBefore)
                menu->addSeparator();
            if (command.isSubmenu) {
                QMenu *submenu = menu->addMenu(command.caption);
                submenu->setObjectName(command.name);
                m_submenus.insert(command.name, submenu);
                action = submenu->menuAction();
            } else {
                action = menu->addAction(command.caption);
            }
        }
        action->setObjectName(command.name);
        if (!command.shortcut.isEmpty())
            action->setShortcut(command.shortcut);
        if (!command.isSubmenu)
            connect(action, &QAction::triggered, this, [this, &command] { RunCommand(command); });
        m_actions.insert(command.name, action);
    }
}

void TFrmMain::buildPictures()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString title = ProductTitle();
    auto *banner
        = new PicturePanel([this, title](QSize size) { return BannerPicture(size, title, bannerTitleEnd()); }, central);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setFixedHeight(kTopButton.height() + 16);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(4);
    row->addStretch(1);
    for (const ButtonPicture &picture : kTopRow) {
        tZKGifButton *button = MakePictureButton(picture, kTopButton, 1, banner);
        m_buttons.insert(button->objectName(), button);
        row->addWidget(button);
    }
    layout->addWidget(banner);
    m_banner = banner;

    m_mdiArea = MakeNamed<QMdiArea>(QStringLiteral("Image2"), central);
    m_mdiArea->setBackground(BackgroundBrush(m_mdiArea->viewport()->height()));
    layout->addWidget(m_mdiArea, 1);
    setCentralWidget(central);

    QList<QList<QRect>> rects;
    for (int r = 0; r < 2; ++r) {
        rects << QList<QRect>();
        for (int c = 0; c < 4; ++c)
            rects[r] << DiagramButtonRect(r, c);
    }
    const QRect last = DiagramButtonRect(1, 3);
    const QSize diagramSize(last.right() + 1 + kDiagramMargin, last.bottom() + 1 + kDiagramMargin);
    m_diagram = new PicturePanel([rects](QSize size) { return DiagramPicture(size, rects); }, m_mdiArea->viewport());
    m_diagram->setObjectName(QStringLiteral("Image3"));
    m_diagram->resize(diagramSize);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            tZKGifButton *button = MakePictureButton(kDiagramRows[r][c], kDiagramButton, 2, m_diagram);
            button->move(DiagramButtonRect(r, c).topLeft());
            m_buttons.insert(button->objectName(), button);
        }
    }
    m_diagram->lower();
    m_mdiArea->viewport()->installEventFilter(this);
}

void TFrmMain::connectButtons()
{
    for (const MainCommand &command : MainCommands()) {
        for (const QString &name : command.buttons) {
            tZKGifButton *button = m_buttons.value(name);
            connect(button, &tZKGifButton::clicked, this, [this, &command] { pressButton(command); });
            if (command.isSubmenu) {
                button->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(button, &QWidget::customContextMenuRequested, this,
                    [this, &command] { m_submenus.value(command.name)->popup(QCursor::pos()); });
            }
        }
    }
}

void TFrmMain::pressButton(const MainCommand &command)
{
    QAction *action = m_actions.value(command.name);
    if (!action->isEnabled())
        return;
    if (command.isSubmenu)
        m_submenus.value(command.name)->popup(QCursor::pos());
    else
        action->trigger();
}

void TFrmMain::RunCommand(const MainCommand &command)
{
    if (command.run)
        command.run(*this);
    else
        ShowInfo(QStringLiteral("该功能尚在建设中。"));
}

bool TFrmMain::InitForm()
{
    const QString code = ShowLogin();
    if (code.isEmpty())
        return false;
    ConfirmBusinessDate();
    CurrentSession().setSettings(LoadLibrarySettings(CurrentSession().connection()));
    // The bill structures and lookups work on the session's database.
    TZKSharedModule::instance().SetBusinessConnection(&CurrentSession().connection());
    setWindowTitle(LibraryName());
    setOperator(code);
    if (OverdueWarning()) {
        for (const ChildOpener open : OverdueListsAtLogin()) {
            QWidget *child = open(*this);
            if (QMdiSubWindow *window = child ? subWindowOf(child) : nullptr)
                m_startupLists.append({window, window->pos()});
        }
        centreStartupLists();
    }
    m_panels[0]->setText(ProductTitle());
    Timer1Timer();
    m_timer1.start();
    return true;
}

bool TFrmMain::Open()
{
    showMaximized();
    // The window system answers the maximising with the window's size, as
    // an event: taken before the start-up places anything by it.
    QApplication::processEvents();
    return InitForm();
}

void TFrmMain::setOperator(const QString &code)
{
    CurrentSession().setOperator(LoggedInOperator(CurrentSession().connection(), code));
    ApplyRights();
    m_panels[1]->setText(QStringLiteral("管理员：") + OperatorName());
}

void TFrmMain::ApplyRights()
{
    const OperatorRights rights = LoadOperatorRights(CurrentSession().connection(), OperatorCode());
    for (const MainCommand &command : MainCommands()) {
        QAction *action = m_actions.value(command.name);
        if (command.right >= 0)
            action->setEnabled(rights.allows(command.right));
        for (const QString &name : command.buttons)
            m_buttons.value(name)->setEnabled(action->isEnabled());
    }
}

QMdiSubWindow *TFrmMain::subWindowOf(QWidget *child) const
{
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (window->widget() == child)
            return window;
    }
    return nullptr;
}

QWidget *TFrmMain::ShowMDIChild(const QMetaObject &windowClass, const std::function<QWidget *()> &create)
{
    WaitCursor wait;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        QWidget *child = window->widget();
        if (ChildFrame::isClosed(window))
            continue;
        if (child->metaObject()->inherits(&windowClass)) {
            if (window->isMinimized())
                window->showNormal();
            window->show();
            m_mdiArea->setActiveSubWindow(window);
            return child;
        }
    }
    QWidget *child = create();
    if (!child)
        return nullptr;
    // Beside a maximised child the new one opens maximised too, as the
    // others do when they are brought forward; placed at its own size it
    // would be drawn there with its title bar cut off.
    const QMdiSubWindow *active = m_mdiArea->activeSubWindow();
    const bool besideMaximised = active && active->isMaximized();
    // A window given its size keeps it; the others take the size their layout asks.
    const bool sized = child->testAttribute(Qt::WA_Resized);
    const QSize designed = child->size();
    QMdiSubWindow *window = m_mdiArea->addSubWindow(new ChildFrame(child));
    const bool normal = !besideMaximised
        && !(child->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (normal)
        window->adjustSize();
    if (besideMaximised)
        window->showMaximized();
    else
        window->show();
    if (normal) {
        // The frame's border and title are known once it shows.
        if (sized)
            window->resize(window->size() - child->size() + designed);
        const QSize client = m_mdiArea->viewport()->size();
        window->move(
            std::max(0, (client.width() - window->width()) / 2), std::max(0, (client.height() - window->height()) / 4));
    }
    m_mdiArea->setActiveSubWindow(window);
    return child;
}

void TFrmMain::ChangeOperator()
{
    // The login offers the operators the database holds: while it cannot
    // be reached (the server lost) the change is refused, saying why, and
    // the operator stays who it was.
    try {
        accounts::OperatorCodes(CurrentSession().connection());
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
        return;
    }
    const QString code = ShowLogin();
    if (code.isEmpty())
        return;
    // No window is left open to an operator its command refuses; when one of
    // them will not close (unsaved work kept), the operator stays who it was.
    if (code != OperatorCode() && !closeChildrenWithout(LoadOperatorRights(CurrentSession().connection(), code)))
        return;
    setOperator(code);
}

bool TFrmMain::closeChildrenWithout(const OperatorRights &rights)
{
    QList<QPointer<QMdiSubWindow>> going;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
        if (ChildFrame::isClosed(window))
            continue;
        const int needed = RightOfChildWindow(*window->widget()->metaObject());
        if (needed >= 0 && !rights.allows(needed))
            going << window;
    }
    // Each of them asks first, as its own close does; one kept open keeps
    // every window, so a refusal leaves nothing changed.
    for (const QPointer<QMdiSubWindow> &window : std::as_const(going)) {
        auto *child = qobject_cast<TFrmBaseD *>(window ? window->widget() : nullptr);
        if (child && !child->CloseQuery())
            return false;
    }
    // The frame passes its close on to the child, which asks nothing again.
    for (const QPointer<QMdiSubWindow> &window : std::as_const(going)) {
        if (!window)
            continue;
        if (auto *child = qobject_cast<TFrmBaseD *>(window->widget()))
            child->SkipNextCloseQuery();
        window->close();
    }
    return true;
}

void TFrmMain::ShowShortCuts()
{
    TFrmShortCut box(this);
    Prompter::current().runModal(box);
}

void TFrmMain::ShowAbout()
{
    Taboutform about(this);
    Prompter::current().runModal(about);
}

void TFrmMain::Timer1Timer()
{
    m_panels[2]->setText(StatusDateLine(BusinessDate()));
}

void TFrmMain::centreStartupLists()
{
    const QSize client = m_mdiArea->viewport()->size();
    m_startupLists.removeIf([](const PlacedList &list) { return !list.frame || list.frame->pos() != list.at; });
    for (PlacedList &list : m_startupLists) {
        // Never above or left of the client area, where its title bar could not be reached.
        list.at = QPoint(std::max(0, (client.width() - list.frame->width()) / 2),
            std::max(0, (client.height() - list.frame->height()) / 2));
        list.frame->move(list.at);
    }
}

void TFrmMain::placeDiagram()
{
    const QSize client = m_mdiArea->viewport()->size();
    m_diagram->move(std::max(0, (client.width() - m_diagram->width()) / 2),
        std::max(0, (client.height() - m_diagram->height()) / 2));
}

int TFrmMain::bannerTitleEnd() const
{
    return m_buttons.value(QString::fromUtf16(kTopRow[0].name))->geometry().left() - 8;
}

BannerTitle TFrmMain::bannerTitle() const
{
    return BannerTitleLayout(m_banner->size(), ProductTitle(), bannerTitleEnd());
}

bool TFrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::Resize) {
        m_mdiArea->setBackground(BackgroundBrush(m_mdiArea->viewport()->height()));
        placeDiagram();
        centreStartupLists();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // Exits that end the program at once (login cancelled, the lock screen,
    // the upgrade) skip the exit sequence.
    if (!ProgramQuitting() && !RunExitSequence()) {
        event->ignore();
        return;
    }
    m_timer1.stop();
    event->accept();
    QuitProgram();
}
