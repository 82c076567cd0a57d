#pragma once
#include "ZkDate.h"
#include "ZkTransControl.h"

#include <QFlags>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>

class TZKCustomCalendar;

enum class TCalendarBevelStyle {
    bsNone,
    bsLowered,
    bsRaised
};
enum class TCalendarBorderStyle {
    bsNone,
    bsSingle
};
enum class THilightStyle {
    hsNone,
    hsMoving,
    hsRaising,
    hsFlushing,
    hsUnderline,
    hsColor,
    hsFrame
};
enum class TSelectStyle {
    ssNone,
    ssFrame,
    ssOval
};
enum class TCalendarOption {
    coFullDisplay = 0x01,
    coShowPopups = 0x02,
    coMonthSwitch = 0x04,
    coCancelIfOut = 0x08,
    coShowWeeks = 0x10,
    coShowToday = 0x20,
    coShowTodayBtn = 0x40
};
Q_DECLARE_FLAGS(TCalendarOptions, TCalendarOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCalendarOptions)
enum class TWeekEnd {
    Sat = 0x1,
    Sun = 0x2
};
Q_DECLARE_FLAGS(TWeekEnds, TWeekEnd)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWeekEnds)

// The five colours of a calendar; each change repaints it.
class TZKCalendarColors {
public:
    explicit TZKCalendarColors(TZKCustomCalendar &calendar);

    QColor Titles() const { return m_titles; }
    void setTitles(const QColor &color);
    QColor WeekEnd() const { return m_weekEnd; }
    void setWeekEnd(const QColor &color);
    QColor Inactive() const { return m_inactive; }
    void setInactive(const QColor &color);
    QColor InactiveWeekEnd() const { return m_inactiveWeekEnd; }
    void setInactiveWeekEnd(const QColor &color);
    QColor Select() const { return m_select; }
    void setSelect(const QColor &color);
    void Assign(const TZKCalendarColors &other);

private:
    void changed();

    TZKCustomCalendar &m_calendar;
    QColor m_titles;
    QColor m_weekEnd;
    QColor m_inactive;
    QColor m_inactiveWeekEnd;
    QColor m_select;
};

// The list of the twelve months that the month name of a calendar's title
// opens; choosing one sets the month of the calendar's date.
class TZkMonthPopup : public QMenu {
    Q_OBJECT
public:
    explicit TZkMonthPopup(QWidget *parent = nullptr);
    // Shows the list with its right edge at the screen point and sets the
    // month chosen; false when the list closed without a choice.
    bool PopupFor(TZKCalendarDate &date, const QPoint &bottomRight);
};

// The year box that the year of a calendar's title opens: Enter takes the
// year, Esc or leaving the calendar gives up; only the stepping keys work.
class TZkYearSpin : public QSpinBox {
    Q_OBJECT
public:
    explicit TZkYearSpin(TZKCustomCalendar &calendar);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TZKCustomCalendar &m_calendar;
};

// What the calendar tells the other controls of its parent, as the message
// of a zk::TBroadcastEvent: its new enabled state (parameter 1 or 0), the
// mouse coming over it and the mouse leaving it (parameter 0).
enum TCalendarNotice {
    cnEnabledChanged = 0x400 + 102,
    cnMouseEnter = 0x400 + 103,
    cnMouseLeave = 0x400 + 104,
};

// A self-drawn month calendar: title with the month and year between two
// arrows, weekday names, six rows of seven days, optional week numbers and a
// today button, keyboard and mouse navigation, a month list and a year box.
class TZKCustomCalendar : public TZkTransControl {
    Q_OBJECT
public:
    explicit TZKCustomCalendar(QWidget *parent = nullptr);
    ~TZKCustomCalendar() override;

    TZKCalendarDate &Date() { return m_date; }
    const TZKCalendarDate &Date() const { return m_date; }
    QDate AsDate() const { return m_date.AsDate(); }
    QString AsText() const { return m_date.AsText(); }

    TWeekDay BeginingOfWeek() const { return m_date.FirstDayOfWeek(); }
    void setBeginingOfWeek(TWeekDay day);
    TCalendarBevelStyle Bevel() const { return m_bevel; }
    void setBevel(TCalendarBevelStyle bevel);
    TZKCalendarColors &Colors() { return m_colors; }
    THilightStyle HilightStyle() const { return m_hilightStyle; }
    void setHilightStyle(THilightStyle style) { m_hilightStyle = style; }
    TSelectStyle SelectStyle() const { return m_selectStyle; }
    void setSelectStyle(TSelectStyle style);
    TCalendarOptions Options() const { return m_options; }
    void setOptions(TCalendarOptions options);
    TWeekEnds WeekEnds() const { return m_weekEnds; }
    void setWeekEnds(TWeekEnds days);

    // Layout values.
    int RowHeight() const
    {
        ensureLayout();
        return m_rowHeight;
    }
    int ColumnUnit() const
    {
        ensureLayout();
        return m_unit;
    }
    QString TitleText() const
    {
        ensureLayout();
        return m_title;
    }
    // The header of weekday column 0 to 6.
    QString WeekdayHeader(int column) const;

    // Geometry in client pixels.
    QRect PrevArrowRect() const;
    QRect NextArrowRect() const;
    QRect TitleRect() const;
    QRect MonthArea() const;
    QRect YearArea() const;
    QRect TodayButtonRect() const;
    QRect CellRect(int cell) const;
    // The cell (1 to 42) at a point of the grid; -1 outside it.
    int CellAt(const QPoint &point) const;

    TZkYearSpin *YearSpin() const { return m_yearSpin; }
    // Opens the month list or the year box, as a press on the title does.
    void OpenMonthList();
    void OpenYearSpin();
    // The year box closes: taking its year (and the focus) or giving up.
    void CloseYearSpin(bool takeYear);

Q_SIGNALS:
    void OnAccept();
    void OnCancel();
    void OnValueChange();

protected:
    // Computes the layout values for the size; may change the size.
    virtual void ComputeLayout(int &width, int &height);
    virtual void DoCancel();
    virtual void DoAccept();
    virtual void DoMouseEnter() { }
    virtual void DoMouseLeave() { }

    // The border offset and the client size the layout is computed on.
    virtual bool SingleBorder() const { return false; }
    void applyLayout();
    // A size set while the calendar is hidden reaches it without a resize
    // event: the layout is brought up to date before it is used.
    void ensureLayout() const;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

    int m_rowHeight = 0;
    int m_unit = 0;
    int m_margin = 0;
    int m_weekWidth = 0;
    int m_borderOffset = 0;

private:
    QSize m_laidOut;
    enum Area {
        NoArea,
        PrevArrow,
        NextArrow,
        TodayButton,
        MonthName,
        YearName,
        Grid
    };
    void dateChanged();
    void makeTitle();
    int clientWidth() const;
    int clientHeight() const;
    int rightEnd() const;
    bool cellShown(int cell) const;
    QColor cellColor(int cell) const;
    Area hotAreaAt(const QPoint &point) const;
    void finishPress(const QPoint &point, Qt::KeyboardModifiers modifiers);
    void setToday();

    void paintEdge(QPainter &painter);
    void paintWeekdays(QPainter &painter);
    void paintTitle(QPainter &painter);
    void paintArrow(QPainter &painter, const QRect &rect, bool left, bool pressed);
    void paintTodayButton(QPainter &painter);
    void paintDays(QPainter &painter);
    void paintWeeks(QPainter &painter);
    void paintSelection(QPainter &painter);
    void paintTodayMark(QPainter &painter);

    TZKCalendarDate m_date;
    TZKCalendarColors m_colors;
    TCalendarBevelStyle m_bevel = TCalendarBevelStyle::bsRaised;
    THilightStyle m_hilightStyle = THilightStyle::hsFrame;
    TSelectStyle m_selectStyle = TSelectStyle::ssFrame;
    TCalendarOptions m_options = TCalendarOption::coShowPopups;
    TWeekEnds m_weekEnds = TWeekEnd::Sat | TWeekEnd::Sun;
    QString m_title;
    QPointer<TZkYearSpin> m_yearSpin;
    bool m_closingSpin = false;

    Area m_hot = NoArea;
    Area m_pressed = NoArea;
    bool m_pressedUnderMouse = false;
    int m_pressCell = -1;
    int m_trackCell = -1;
    int m_highlight = -1;
    Area m_sunkenTitleArea = NoArea;

    friend class TZKCalendarColors;
};

// The placeable calendar (155 x 141 by default); it takes the focus when
// clicked and tells of the mouse entering and leaving.
class TZKCalendar : public TZKCustomCalendar {
    Q_OBJECT
public:
    explicit TZKCalendar(QWidget *parent = nullptr);

    TCalendarBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TCalendarBorderStyle style);

Q_SIGNALS:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    bool SingleBorder() const override { return m_borderStyle == TCalendarBorderStyle::bsSingle; }
    void DoMouseEnter() override { Q_EMIT OnMouseEnter(); }
    void DoMouseLeave() override { Q_EMIT OnMouseLeave(); }
    void mousePressEvent(QMouseEvent *event) override;

private:
    TCalendarBorderStyle m_borderStyle = TCalendarBorderStyle::bsNone;
};

namespace zk {
// The calendar's today mark: a red ring on white, white being transparent.
const QImage &TodayPicture();
} // namespace zk
