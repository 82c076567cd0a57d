#pragma once
#include <QDialog>

class TZKDBGrid;
class TZKListBox;
class QMenu;

// "数据编辑框参数设定": which of a grid's columns are shown (left list,
// checked as they are now) and which take the cursor on Tab and Enter (right
// list, all unchecked: none checked means every column does).
class TFrmDBGridDlg : public QDialog {
    Q_OBJECT
public:
    TFrmDBGridDlg(TZKDBGrid &grid, int mode, QWidget *parent = nullptr);

    TZKListBox *LbxColumns() const { return m_columns; }
    TZKListBox *LbxTabStop() const { return m_tabStops; }
    QMenu *PMColumn() const { return m_columnMenu; }
    bool OkPressed() const { return m_okPressed; }
    // The menu entry it was opened from; the dialog is the same for each.
    int Mode() const { return m_mode; }
    // Gives the checks to the grid's columns and lays the grid out again.
    void Apply();

private:
    void fill();
    // "设为默认值": checks every entry that names a column.
    void checkColumnEntries();

    TZKDBGrid &m_grid;
    int m_mode;
    TZKListBox *m_columns;
    TZKListBox *m_tabStops;
    QMenu *m_columnMenu;
    bool m_okPressed = false;
};

// Shows the column dialog for the grid (through the prompter) and applies it
// when it closes with OK. The mode is the menu entry's and changes nothing.
void ShowDBGridDlg(TZKDBGrid &grid, int mode);
