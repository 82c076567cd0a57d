#pragma once
#include "ReaderStore.h"
#include "frame/CodePickerBase.h"
#include "frame/PickerOpeners.h"

class QAction;

// 选择读者: picks a reader by card number, name (or its input codes) or
// department. It lists every reader on show and the first 20 matches once
// the search text changes.
class TFrmFindReader : public TFrmFindCode {
    Q_OBJECT
public:
    explicit TFrmFindReader(QWidget *parent = nullptr);

    // The search text the opener hands over.
    QString Preset;

    QAction *N1 = nullptr; // 按编码查找
    QAction *N2 = nullptr; // 按姓名查找
    QAction *N3 = nullptr; // 按部门查找

    void setMode(circulation::ReaderPickMode mode);
    // Runs the search of the current mode over the search text.
    void Search();

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    circulation::ReaderPickMode m_mode = circulation::ReaderPickMode::ByCode;
};

// Runs the reader picker modally: the card number and name picked, or an
// empty result.
PickedItem PickReader(QWidget *parent, const QString &preset);
