#pragma once
#include "ReportValue.h"

#include <QList>
#include <functional>

namespace zk {

// The page numbers a grid report hands to its page functions while it prints.
struct ReportPages {
    int pageNum = 1;
    int pageCount = 1;
    int spanPageNum = 1;
    int spanPageCount = 1;
};

using ReportArgs = QList<ReportValue>;

// One function of the expression library: the editor shows its description
// (call form, "|", explanation) and argument string (a group digit, then
// N or S per argument); `calculate` checks and computes.
struct ReportFunction {
    QString name;
    QString description;
    QString vendor;
    QString arguments;
    std::function<ReportValue(const ReportArgs &, const ReportPages &)> calculate;
};

class ReportFunctionLibrary {
public:
    // Keeps the first function of a name; a later one of the same name
    // (in any case) is left out and false returned.
    bool add(ReportFunction function);
    const ReportFunction *find(const QString &name) const;
    const QList<ReportFunction> &functions() const { return m_functions; }

private:
    QList<ReportFunction> m_functions;
};

// Adds the page, money, date, time and text functions in their order.
void RegisterReportFunctions(ReportFunctionLibrary &library);

} // namespace zk
