/*
 * Rolls a menu open from the top as it is shown: if the desktop animates menus, a 150 ms animation
 * grows a mask from one row to the full height, then removes the mask.
 */
#include "ZKPopupMenu.h"

#include <QApplication>
#include <QVariantAnimation>

TZKPopupMenu::TZKPopupMenu(QWidget *parent)
    : QMenu(parent)
{
}

void TZKPopupMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    if (!QApplication::isEffectEnabled(Qt::UI_AnimateMenu))
        return;
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(1);
    animation->setEndValue(height());
    animation->setDuration(150);
    connect(
        animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { rollOut(value.toInt()); });
    connect(animation, &QVariantAnimation::finished, this, &QWidget::clearMask);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TZKPopupMenu::rollOut(int shownHeight)
{
    // Keeps at least one row visible so the mask is never empty.
    setMask(QRegion(0, 0, width(), std::max(1, shownHeight)));
}
