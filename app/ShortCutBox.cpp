/*
 * Shows the main window's shortcuts as two fixed label lines in a padded vertical layout, titled
 * once InitForm has run.
 */
#include "ShortCutBox.h"

#include <QLabel>
#include <QVBoxLayout>

TFrmShortCut::TFrmShortCut(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmShortCut"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    for (const QString &line : {QStringLiteral(" 图书编目 Ctrl+F2   期刊编目 Ctrl+F3  读者管理 Ctrl+F4 "),
             QStringLiteral("借还图书 Ctrl+F5   借还期刊 Ctrl+F6  借阅查询 Ctrl+F7")})
        layout->addWidget(new QLabel(line, this));
}

void TFrmShortCut::InitForm()
{
    // The base setup runs first, so this caption replaces any it sets.
    TFrmBaseD::InitForm();
    setWindowTitle(QStringLiteral("快捷键提示"));
}
