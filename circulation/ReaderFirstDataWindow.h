#pragma once
#include "frame/VocabularyWindowBase.h"

class QToolButton;

// 读者词库: the value lists of the reader register (departments, addresses,
// remarks), one at a time.
class TFrmReaderFirstData : public TFrmVocabularyBase {
    Q_OBJECT
public:
    explicit TFrmReaderFirstData(QWidget *parent = nullptr);

    QToolButton *SBtDepartment = nullptr;
    QToolButton *SBtAddr = nullptr;
    QToolButton *SBtRemark = nullptr;
    QToolButton *SBtExit = nullptr;

    // Shows the list of the table under the title.
    void ShowVocabulary(const QString &table, const QString &title);

protected:
    void InitForm() override;
};
