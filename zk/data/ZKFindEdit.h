#pragma once
#include <QLineEdit>
#include <QPointer>

class TZKDBGrid;

// The grid's locate box, laid over the current column's title: every change
// of its text moves the grid to the first record whose value in that column
// begins with the text, ignoring case (in a lookup column, the first record
// with the keys of the first looked-up record whose value does). Up, Down, PgUp, PgDn and Delete act
// on the grid meanwhile. Enter keeps the record found; Esc returns to the
// record that was current when the box opened.
class TFindEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Mark {
        None = 0,
        Accepted = 1,
        Cancelled = 2
    };

    TFindEdit(TZKDBGrid &grid, QWidget *parent);

    // Shows the box over the current column's title, empty, remembering the current record.
    void Open();
    Mark ResultMark() const { return m_mark; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void locate(const QString &text);
    // Whether the current column's field takes the character.
    bool fieldAccepts(QChar character) const;
    void leave();

    TZKDBGrid &m_grid;
    Mark m_mark = Mark::None;
    std::optional<qint64> m_kept;
    bool m_leaving = false;
};
