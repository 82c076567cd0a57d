/*
 * Converts simplified Chinese text to traditional characters with an ICU transliterator. The
 * transliterator is opened once per process and shared behind a mutex. When it cannot be opened,
 * when the input is empty, or when conversion fails, the text is returned unchanged.
 */
#include "Drawing.h"

#include <QMutex>
#include <memory>
#include <unicode/utrans.h>
#include <vector>

namespace zk {

namespace {

struct TransliteratorClose {
    void operator()(UTransliterator *transliterator) const { utrans_close(transliterator); }
};

// The simplified-to-traditional transliterator, opened once; nullptr when the
// character data has no such rule.
UTransliterator *SimplifiedToTraditional()
{
    // A function-local static is initialised once, even when several threads call at the same
    // time. The unique_ptr closes the transliterator at program exit.
    static const std::unique_ptr<UTransliterator, TransliteratorClose> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // A length of -1 tells ICU the rule id ends at its terminating null.
        UTransliterator *opened = utrans_openU(u"Hans-Hant", -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
        return std::unique_ptr<UTransliterator, TransliteratorClose>(U_SUCCESS(status) ? opened : nullptr);
    }();
    return transliterator.get();
}

} // namespace

QString GbToBig5(const QString &text)
{
    UTransliterator *transliterator = SimplifiedToTraditional();
    if (!transliterator || text.isEmpty())
        return text;
    // A transliterator is not to be used by two threads at once.
    static QMutex lock;
    const QMutexLocker locked(&lock);
    // Conversion can lengthen the text, so the buffer starts at twice the length plus 16. On an
    // overflow report the capacity doubles and the next pass starts from a fresh copy of the
    // input.
    for (qsizetype capacity = text.size() * 2 + 16;; capacity *= 2) {
        std::vector<UChar> buffer(static_cast<size_t>(capacity));
        std::copy(text.utf16(), text.utf16() + text.size(), buffer.begin());
        auto length = static_cast<int32_t>(text.size());
        int32_t limit = length;
        UErrorCode status = U_ZERO_ERROR;
        // length goes in as the text length and comes back as the result length. The range 0 to
        // limit covers the whole input.
        utrans_transUChars(transliterator, buffer.data(), &length, static_cast<int32_t>(capacity), 0, &limit, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (U_FAILURE(status))
            return text;
        return QString(reinterpret_cast<const QChar *>(buffer.data()), length);
    }
}

} // namespace zk
