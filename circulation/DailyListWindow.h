#pragma once
#include "DailyLists.h"
#include "frame/QueryWindowBase.h"

class QDateEdit;

// The eight daily lists (FrmQryDayIn, FrmQryDayBorrow, FrmQryDayLent,
// FrmQryDayReject and their magazine twins): one window driven by its form.
// It opens on the business date; a new day is listed at the next " 查询(&F) ".
class TFrmQryDay : public TMDIBaseQuery {
    Q_OBJECT
public:
    explicit TFrmQryDay(const circulation::DailyListForm &form, QWidget *parent = nullptr);

    QDateEdit *DTPDate = nullptr;

protected:
    void InitForm() override;
    void BtFindClick() override;

private:
    const circulation::DailyListForm &m_form;
    bool m_started = false;
};
