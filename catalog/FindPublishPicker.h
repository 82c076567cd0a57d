#pragma once
#include "Publishers.h"
#include "frame/CodePickerBase.h"
#include "frame/PickerOpeners.h"

#include <QTimer>

class QLabel;

// Picks a publisher while the operator types part of its name or of its
// input codes (at most 30 publishers listed); 增加(&A) adds a publisher.
// The result is the publisher's name.
class TFrmFindPublish : public TFrmFindCode {
    Q_OBJECT
public:
    explicit TFrmFindPublish(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    // Runs the search for the box's text now rather than after the pause.
    void Search();

protected:
    void InitForm() override;

private:
    void BtAddClick();

    catalog::PublisherRules m_rules;
    QTimer m_typing;
};

// Runs the publisher picker modally, its search box preset.
PickedItem PickPublisher(QWidget *parent, const QString &preset);
