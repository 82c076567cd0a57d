#pragma once
#include "ReportPage.h"

namespace zk {

// A report as the preview and the printers see it: a title and pages that
// are built when they are asked for.
class PagedReport {
public:
    virtual ~PagedReport() = default;
    virtual QString title() const = 0;
    virtual int pageCount() const = 0;
    virtual ReportPage page(int index) const = 0;
};

} // namespace zk
