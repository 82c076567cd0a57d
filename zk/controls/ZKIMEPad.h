#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>

// The input-code pad: a small pop-up list of candidates shown under an edit
// or a grid cell while codes are typed. The edit or grid fills Items and
// pops it up; a click on a candidate row tells the owner through MouseDown
// (which reads ItemIndex) and hides the pad; a click elsewhere only hides it. It never takes the focus, so typing
// goes on in the edit.
class TZkIMEPad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 3;
    static constexpr int kRowHeight = 20;

    explicit TZkIMEPad(QWidget *parent);

    QString Caption;
    QStringList Items;
    // The highlighted candidate, from 1; 0 for none.
    int ItemIndex = 1;

    // The edit the pad shows under; when none, its parent.
    QWidget *EditControl() const { return m_edit; }
    void setEditControl(QWidget *edit) { m_edit = edit; }

    // The last row shown, from 0: eight rows at most.
    int LastVisibleRow() const;
    // Where the candidate rows start, below the title strip.
    static constexpr int RowsTop() { return kMargin + 2 + kRowHeight; }
    // The shown row (from 0) under a point's y; -1 above, below or between
    // none of them.
    int RowAt(int y) const;

    // Sizes the pad to its widest candidate; unless it is already showing,
    // shows it at the point of its parent's client area, or hides it when it
    // has no candidates.
    void Popup(int x, int y);
    // Serves the edit: pops up just below it, at its left edge.
    void PopupUnder(QWidget &edit);
    // The screen position the pad takes for the point: below it, above the
    // edit when it would leave the screen at the bottom, and moved left to
    // stay on the screen at the right.
    QPoint PlacementFor(const QPoint &parentPoint, const QRect &screen) const;

Q_SIGNALS:
    // A mouse button went down on the pad; the pad hides itself afterwards.
    void MouseDown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_edit;
};
