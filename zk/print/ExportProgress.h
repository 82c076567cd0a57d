#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace zk {

// The progress of one export, row by row. A window with a bar and a cancel
// button appears once the export has run for half a second.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    // Rows done so far; false once the user has cancelled.
    virtual bool step(int done) = 0;

    using Factory = std::function<std::unique_ptr<ExportProgress>(const QString &label, int total)>;
    static std::unique_ptr<ExportProgress> start(const QString &label, int total);
    // Tests put their own progress in place; an empty factory restores the window.
    static void install(Factory factory);
};

} // namespace zk
