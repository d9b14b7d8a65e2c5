// Feeds arbitrary bytes to the "*.i2c" and "*.calc" decoders. Whatever the bytes, a decoder gives a
// configuration or nothing, and a configuration it gave writes bytes that read and write again to
// the same bytes.

#include "modules/calculator_file.h"
#include "modules/i2c_file.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

template <typename Decode, typename Encode>
void checkRoundTrip(const QByteArray& bytes, int fileSize, Decode decode, Encode encode)
{
    const auto read = decode(bytes);
    if (!read) {
        if (bytes.size() >= fileSize)
            __builtin_trap();
        return;
    }
    const QByteArray written = encode(*read);
    if (written.size() != fileSize)
        __builtin_trap();
    const auto again = decode(written);
    if (!again || encode(*again) != written)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkRoundTrip(bytes, kI2cFileSize, DecodeI2cFile, EncodeI2cFile);
    checkRoundTrip(bytes, kCalculatorFileSize, DecodeCalculatorFile, EncodeCalculatorFile);
    return 0;
}
