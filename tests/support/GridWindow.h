#pragma once
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBGridInplaceEdit.h"

#include <QTest>

// A data grid on a data set in a window of its own, its columns made from
// the fields, shown and focused. Options are added before the data set is
// bound, as a window sets them up.
struct GridWindow {
    explicit GridWindow(data::DataSet &set, QSize size = QSize(700, 300), TZKDBGridOptions extra = {})
    {
        window.resize(size);
        grid = new TZKDBGrid(&window);
        grid->setGeometry(QRect(QPoint(0, 0), size));
        grid->setOptions(grid->Options() | extra);
        grid->setDataSource(&set);
        grid->RebuildColumnsFromFields();
        window.show();
        window.activateWindow();
        grid->setFocus();
    }
    // Opens the cell editor on a column of the current record with F2, as a
    // user does, and gives it the focus.
    TZKDBGridInplaceEdit *edit(int column)
    {
        grid->setSelectedIndex(column);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<TZKDBGridInplaceEdit *>(grid->InplaceEditor());
        if (editor)
            editor->setFocus();
        return editor;
    }
    QWidget window;
    TZKDBGrid *grid;
};
