#pragma once
#include "ReportPage.h"

#include <memory>

namespace zk {

// A report as the preview and the printers see it: a title and pages that
// are built when they are asked for.
class PagedReport {
public:
    virtual ~PagedReport() = default;
    virtual QString title() const = 0;
    virtual int pageCount() const = 0;
    virtual ReportPage page(int index) const = 0;
    // The same report laid out for the boxed text export, when it has one
    // of its own, and the width of a character of that export in logical
    // pixels.
    virtual std::unique_ptr<PagedReport> textExportReport() const { return nullptr; }
    virtual double textCharWidth() const { return 0; }
};

} // namespace zk
