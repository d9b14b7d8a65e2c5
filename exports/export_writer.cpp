#include "exports/export_writer.h"

#include "core/text/cp1252.h"

namespace {

// Bytes gathered before they go to the device.
constexpr qsizetype kBlockSize = 1 << 20;

} // namespace

TExportWriter::TExportWriter(QIODevice& device, TExportEncoding encoding, TExportProgress* progress,
                             std::int64_t total)
    : device_(device), encoding_(encoding), progress_(progress), total_(total)
{
    block_.reserve(kBlockSize + kBlockSize / 4);
    if (encoding_ == TExportEncoding::Utf8WithBom)
        block_.append("\xEF\xBB\xBF");
    report(0);
}

void TExportWriter::WriteLine(const QString& line)
{
    if (encoding_ == TExportEncoding::Utf8WithBom)
        block_.append(line.toUtf8());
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
