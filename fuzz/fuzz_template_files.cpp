// Feeds arbitrary bytes to the INI reader and, as a component template, to the status input and
// pulser editors. Whatever the bytes: the INI text read and written once reads back to the same
// text; a template loads, is refused or is filled up with placeholders, and what a load filled in
// saves and loads again completely.

#include "core/text/ini_file.h"
#include "modules/pulser_editor.h"
#include "modules/status_input_editor.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kStatusInputSlot = 0;
constexpr int kPulserSlot = 1;

TTOVR_Configuration& configuration()
{
    static TTOVR_Configuration module = [] {
        TTOVR_Configuration made;
        made.TOVR_ModuleID.DeviceType = 4;
        made.TOVR_ModuleID.ByteOrder = 1;
        made.TOVR_ModuleID.ComponentCount = 2;
        made.TOVR_ModuleInfo.ModuleName = QStringLiteral("Fuzz");
        const std::pair<int, std::uint32_t> slots[] = {{kStatusInputSlot, ctStatusInputs},
                                                       {kPulserSlot, ctPulser}};
        for (const auto& [slot, type] : slots) {
            TComponentInformation& component = made.TOVR_Components[std::size_t(slot)];
            component.ComponentIndex = std::uint32_t(slot);
            component.ComponentType = type;
            component.ComponentName = QStringLiteral("C%1").arg(slot + 1);
            component.ComponentConfigurationBlockSize = 125;
        }
        return made;
    }();
    return module;
}

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort(); // the fuzzer's own folder, not the input
}

void checkIniRoundTrip(const QByteArray& bytes)
{
    const QString written = IniDocument::fromText(DecodeIniBytes(bytes)).toText();
    if (IniDocument::fromText(written).toText() != written)
        __builtin_trap();
    if (IniDocument::fromText(DecodeIniBytes(written.toUtf8())).toText() != written)
        __builtin_trap();
}

// Loads the template into the editor, saves what it filled in and loads that again.
template <typename Editor> void checkTemplate(Editor& editor, const QString& input)
{
    QString message;
    if (editor.LoadTemplate(input, message) == TTemplateLoad::Failed)
        __builtin_trap(); // the file exists and is readable
    const QString saved = folder().filePath(QStringLiteral("saved.tovrcc"));
    QFile::remove(saved);
    if (!editor.SaveTemplate(saved, message))
        __builtin_trap();
    if (editor.LoadTemplate(saved, message) != TTemplateLoad::Loaded)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkIniRoundTrip(bytes);

    const QString input = folder().filePath(QStringLiteral("input.tovrcc"));
    writeFile(input, bytes);
    // Loading and saving templates leaves the configuration as it is: one serves every input.
    TDinEditor statusInput;
    if (!statusInput.Open(configuration(), kStatusInputSlot))
        std::abort();
    checkTemplate(statusInput, input);
    TPulserEditor pulser;
    if (!pulser.Open(configuration(), kPulserSlot))
        std::abort();
    checkTemplate(pulser, input);
    return 0;
}
