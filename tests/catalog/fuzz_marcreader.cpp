#include "catalog/MarcReader.h"

#include <cstddef>
#include <cstdint>

// libFuzzer entry: any bytes must read without a crash, a hang or a refusal
// count that disagrees with the messages.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = catalog::MarcReader::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (result.skipped != result.messages.size())
        __builtin_trap();
    return 0;
}
