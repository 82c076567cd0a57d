#pragma once
#include "ZKCalendar.h"

#include <QPointer>

// The calendar as a small pop-up under a date edit: a day chosen by mouse or
// keyboard (Enter, a click on a day or on the today button) is accepted and
// the pad closes; Esc or a click elsewhere cancels. The pad keeps its date
// between openings. Its cells follow the average width and height of its font.
class TZKDatePad : public TZKCustomCalendar {
    Q_OBJECT
public:
    explicit TZKDatePad(QWidget *parent = nullptr);

    // The control that opened the pad; it gets the focus back when it closes.
    QWidget *Caller() const { return m_caller; }
    void setCaller(QWidget *caller) { m_caller = caller; }
    // Shows the pad at a point of the caller's client area (of the parent's
    // without a caller), kept wholly on the screen, and gives it the focus.
    void Popup(int x, int y);

protected:
    void ComputeLayout(int &width, int &height) override;
    void DoAccept() override;
    void DoCancel() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void finish(bool accepted);

    QPointer<QWidget> m_caller;
};
