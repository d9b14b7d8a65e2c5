/*
 * Turns component templates into Windows-1252 INI text and back. SaveTemplateFile() builds the
 * whole text in memory, starting from the existing file if there is one, and hands it to
 * ReplaceFileContents() only after every value was accepted. On failure the save and the read put
 * a message for the user in error; on success they leave it alone.
 */
#include "modules/component_templates.h"

#include "core/i18n/translate.h"
#include "core/platform/replacing_file.h"
#include "core/text/cp1252.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kOriginSection = QStringLiteral("@TOVR");

QString shared(const char* source)
{
    return translate(QStringLiteral("*"), source);
}

} // namespace

bool SaveTemplateFile(const QString& fileName, const TTOVR_ModuleID& module,
                      const std::function<void(CustomIniFile& ini)>& write, QString& error)
{
    // Starts empty and is replaced by the existing file's contents, so that keys nobody writes
    // here survive. If that file cannot be read the save ends, rather than replacing it with a
    // template that lacks those keys.
    std::optional<MemIniFile> ini = MemIniFile();
    if (QFileInfo::exists(fileName) && !(ini = ReadTemplateFile(fileName, error)))
        return false;
    const QString name = QFileInfo(fileName).fileName();
    // Only the copy in memory changes inside this block, so a refused value leaves the file on
    // disk untouched.
    try {
        ini->WriteString(kOriginSection, QStringLiteral("DeviceTypeText"),
                         DeviceGenerationName(std::uint8_t(module.DeviceType)));
        ini->WriteInteger(kOriginSection, QStringLiteral("DeviceType"), module.DeviceType);
        ini->WriteInteger(kOriginSection, QStringLiteral("Language"), module.Language);
        ini->WriteInteger(kOriginSection, QStringLiteral("ByteOrder"), module.ByteOrder);
        write(*ini);
    } catch (const EIniFileException&) {
        // Every key is the editor's own: only a value can be refused, for its line break.
        error = shared("The template \"%1\" was not saved: one of its texts holds a line break, "
                       "which a template cannot keep. Remove the line break and save again.")
                    .arg(name);
        return false;
    }
    QString reason;
    if (ReplaceFileContents(fileName, StringToCp1252(ini->text()), reason))
        return true;
    // Both texts go into one arg() call: with two calls, a "%2" within the file name would be
    // taken for the second placeholder.
    error = shared("The template \"%1\" could not be saved: %2").arg(name, reason);
    return false;
}

std::optional<MemIniFile> ReadTemplateFile(const QString& fileName, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = shared("The template \"%1\" could not be read: %2")
                    .arg(QFileInfo(fileName).fileName(), file.errorString());
        return std::nullopt;
    }
    return MemIniFile(Cp1252ToString(file.readAll()));
}

QString IncompleteTemplateText(const QString& fileName, const QStringList& missingKeys)
{
    return shared("The template \"%1\" lacks these entries: %2. They were filled with "
                  "placeholders; check them before you press OK.")
        .arg(QFileInfo(fileName).fileName(), missingKeys.join(QStringLiteral(", ")));
}
