#pragma once
#include <QList>
#include <QListWidget>
#include <QPixmap>

enum class TListBoxStyleFlag {
    lbsCheckBox = 0x1,
    lbsBitmap = 0x2
};
Q_DECLARE_FLAGS(TListBoxStyle, TListBoxStyleFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TListBoxStyle)

// A list whose items carry a three-state check and a picture. Whether or not
// the boxes are shown, an item's check toggles with a click in its first 15
// pixels, a double click, Space, the keypad's "+" or the Ctrl key; Enter
// moves to the next control.
class TZKListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TZKListBox(QWidget *parent = nullptr);

    TListBoxStyle ListBoxStyle() const { return m_style; }
    void setListBoxStyle(TListBoxStyle style);
    const QList<QPixmap> &ImageList() const { return m_images; }
    void setImageList(const QList<QPixmap> &images);
    bool Flat() const { return m_flat; }
    void setFlat(bool flat);
    // The height of every item; 0 (the default) is one line of the list's
    // font, set is an owner-drawn list of that height.
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);
    bool AllowGrayed() const { return m_allowGrayed; }
    void setAllowGrayed(bool allow) { m_allowGrayed = allow; }

    bool Checked(int index) const { return State(index) == Qt::Checked; }
    void setChecked(int index, bool checked) { setState(index, checked ? Qt::Checked : Qt::Unchecked); }
    Qt::CheckState State(int index) const;
    void setState(int index, Qt::CheckState state);
    int ImageIndex(int index) const;
    void setImageIndex(int index, int image);

    // Moves an item's check on: unchecked → grayed (when allowed) or
    // checked, checked → unchecked, grayed → checked; out-of-range does nothing.
    void ToggleItem(int index);

Q_SIGNALS:
    void ClickCheck();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class TZKListBoxDelegate;
    TListBoxStyle m_style;
    QList<QPixmap> m_images;
    bool m_flat = true;
    bool m_allowGrayed = false;
    int m_itemHeight = 0;
};
