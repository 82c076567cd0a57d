#pragma once
#include "Vocabularies.h"
#include "frame/VocabularyWindowBase.h"

class QFrame;
class QToolButton;

// The seven catalogue vocabularies, chosen by the buttons on the left, each
// with the columns of its own layout.
class TFrmFirstData : public TFrmVocabularyBase {
    Q_OBJECT
public:
    explicit TFrmFirstData(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QFrame *Panel4 = nullptr;
    QList<QToolButton *> VocabularyButtons;
    QToolButton *SBtExit = nullptr;

    void SelectVocabulary(const catalog::Vocabulary &vocabulary);

protected:
    void InitForm() override;

private:
    void buildVocabularyPanel();

    catalog::VocabularyStore m_store;
};
