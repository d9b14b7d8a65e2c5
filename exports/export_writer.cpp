/*
 * Collects encoded lines in one buffer and passes it to the device once it reaches 1 MiB. The
 * cancel and failure flags stay set once raised, and the caller learns of them through Step and
 * Finish. Finish must come last, since lines below the threshold wait in memory until then.
 */
#include "exports/export_writer.h"

#include "core/text/cp1252.h"

namespace {

// Bytes gathered before they go to the device.
constexpr qsizetype kBlockSize = 1 << 20;

// Rows are mostly digits: plain ASCII is copied byte for byte, anything else goes through the
// UTF-8 codec.
void appendUtf8(QByteArray& block, const QString& line)
{
    const qsizetype start = block.size();
    block.resize(start + line.size());
    char* out = block.data() + start;
    for (const QChar c : line) {
        if (c.unicode() >= 0x80) {
            // Drops the ASCII characters copied so far, so the line is not partly doubled when it
            // is encoded whole.
            block.resize(start);
            block.append(line.toUtf8());
            return;
        }
        *out++ = static_cast<char>(c.unicode());
    }
}

} // namespace

TExportWriter::TExportWriter(QIODevice& device, TExportEncoding encoding, TExportProgress* progress,
                             std::int64_t total)
    : device_(device), encoding_(encoding), progress_(progress), total_(total)
{
    // The extra quarter leaves room for the line that crosses the threshold.
    block_.reserve(kBlockSize + kBlockSize / 4);
    if (encoding_ == TExportEncoding::Utf8WithBom)
        block_.append("\xEF\xBB\xBF");
    // Starts the interval timer and may already cancel.
    report(0);
}

void TExportWriter::WriteLine(const QString& line)
{
    if (encoding_ == TExportEncoding::Utf8WithBom)
        appendUtf8(block_, line);
    else
        block_.append(StringToCp1252(line));
    block_.append("\r\n");
    if (block_.size() >= kBlockSize)
        flush();
}

bool TExportWriter::Step(std::int64_t done)
{
    if (!cancelled_ && !failed_ && sinceReport_.elapsed() >= kProgressIntervalMs)
        report(done);
    return !cancelled_ && !failed_;
}

bool TExportWriter::Finish()
{
    // A cancelled export drops the gathered rest, though earlier blocks may have reached the
    // device.
    if (!cancelled_)
        flush();
    if (!failed_ && !cancelled_)
        report(total_);
    return !failed_ && !cancelled_;
}

void TExportWriter::flush()
{
    if (failed_ || block_.isEmpty())
        return;
    // A short write counts as a failure too.
    if (device_.write(block_) != block_.size())
        failed_ = true;
    block_.resize(0); // keeps the capacity for the next block
}

bool TExportWriter::report(std::int64_t done)
{
    sinceReport_.start();
    if (progress_ && !progress_->Progress(done, total_))
        cancelled_ = true;
    return !cancelled_;
}
