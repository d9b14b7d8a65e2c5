/*
 * Stores a tree of keys with typed values on disk: a key is a folder, and its values sit in an INI
 * file inside it, with one section per storage type. The root folder is fixed at construction.
 * OpenKey or OpenKeyReadOnly then selects the current key, on which the value methods work, each
 * building its own IniFile. Booleans are stored as integers, and floats and dates as binary data.
 * Failed reads and writes of values throw ERegistryException, while key operations report failure
 * through their result.
 */
#include "core/platform/registry.h"

#include "core/platform/environment.h"
#include "core/platform/special_folders.h"
#include "core/text/file_paths.h"
#include "core/text/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace {

const QString kValuesFile = QStringLiteral(".values.ini");
const QString kStringSection = QStringLiteral("String");
const QString kIntegerSection = QStringLiteral("Integer");
const QString kBinarySection = QStringLiteral("Binary");
// Used where a name has to be found or removed whatever its type is.
const QString kSections[] = {kStringSection, kIntegerSection, kBinarySection};
// The unnamed default value; an INI key cannot be empty.
const QString kDefaultValueKey = QStringLiteral("@");

QString iniKey(const QString& name)
{
    return name.isEmpty() ? kDefaultValueKey : name;
}

// Undoes iniKey for listings, so the default value is reported under an empty name.
QString valueName(const QString& key)
{
    return key == kDefaultValueKey ? QString() : key;
}

std::string quoted(const QString& name)
{
    return "'" + name.toStdString() + "'";
}

// Accepts both separators and drops empty parts, so "/A//B" and "A\B" both give A and B.
QStringList splitKeyPath(const QString& key)
{
    QString path = key;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Finds a subfolder regardless of case and returns its path as spelled on disk. Without this,
// opening "software" next to an existing "Software" would create a second folder on a
// case-sensitive file system.
QString existingChild(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

} // namespace

QString RegistryRootFolder(RegistryRoot root)
{
    // The variable moves both roots: with "/tmp/reg" the current user's keys lie in
    // "/tmp/reg/HKCU" and the machine's in "/tmp/reg/HKLM".
    const QString overridden = GetEnvironmentVariable(QStringLiteral("MKESTRA_REGISTRY_DIR"));
    if (!overridden.isEmpty())
        return PathJoin(overridden, root == RegistryRoot::CurrentUser ? QStringLiteral("HKCU")
                                                                      : QStringLiteral("HKLM"));
    if (root == RegistryRoot::LocalMachine)
        return QStringLiteral("/etc/QUELT/registry");
    const QString roaming = RoamingAppDataFolder();
    // An empty root makes resolve return an empty path, so no key can be opened or found.
    return roaming.isEmpty() ? QString() : PathJoin(roaming, QStringLiteral("QUELT/registry"));
}

Registry::Registry(RegistryRoot root, bool readOnly)
    : readOnly_(readOnly), rootFolder_(RegistryRootFolder(root))
{
}

// Walks down as far as folders exist and returns the deepest one, leaving the remaining names in
// missing. If only A exists, "A\B\C" returns A's folder with B and C missing. An empty result
// means the path is unusable, so callers have to check both outputs.
QString Registry::resolve(const QString& key, QStringList* missing) const
{
    if (rootFolder_.isEmpty())
        return QString();
    // A leading separator starts at the root; other paths are relative to the open key, or to the
    // root when no key is open.
    const bool absolute = key.startsWith(QLatin1Char('\\')) || key.startsWith(QLatin1Char('/'));
    QString folder = absolute || currentFolder_.isEmpty() ? rootFolder_ : currentFolder_;
    const QStringList names = splitKeyPath(key);
    for (const QString& name : names) {
        // OpenKey joins missing names to the path, so a ".." let through here would lead out of
        // the key's folder.
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return QString();
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // The root folder itself may not exist yet; then the whole path counts as missing.
        const QString child = QFileInfo(folder).isDir() ? existingChild(folder, name) : QString();
        if (child.isEmpty()) {
            if (missing)
                *missing = names.mid(i);
            return folder;
        }
        folder = child;
    }
    if (missing)
        missing->clear();
    return folder;
}

bool Registry::OpenKey(const QString& key, bool canCreate)
{
    QStringList missing;
    QString folder = resolve(key, &missing);
    if (folder.isEmpty())
        return false;
    if (!missing.isEmpty()) {
        // Members are assigned only after all checks have passed, so a failed call leaves the
        // previous key open.
        if (!canCreate || readOnly_)
            return false;
        for (const QString& name : missing)
            folder = PathJoin(folder, name);
        if (!QDir().mkpath(folder))
            return false;
    }
    // Needed for an empty path: resolve then returns the root with nothing missing, even if that
    // folder does not exist.
    if (!QFileInfo(folder).isDir())
        return false;
    currentFolder_ = folder;
    keyReadOnly_ = readOnly_;
    currentPath_ = QDir(rootFolder_).relativeFilePath(folder);
    currentPath_.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // relativeFilePath yields "." for the root itself, which is shown as an empty path.
    if (currentPath_ == QLatin1String("."))
        currentPath_.clear();
    return true;
}

bool Registry::OpenKeyReadOnly(const QString& key)
{
    const bool wasReadOnly = readOnly_;
    // OpenKey copies this flag into keyReadOnly_, so it is raised for one call and then put back;
    // later OpenKey calls follow the constructor's setting again.
    readOnly_ = true;
    const bool opened = OpenKey(key, false);
    readOnly_ = wasReadOnly;
    return opened;
}

void Registry::CloseKey()
{
    currentFolder_.clear();
    currentPath_.clear();
    keyReadOnly_ = false;
}

bool Registry::KeyExists(const QString& key) const
{
    QStringList missing;
    const QString folder = resolve(key, &missing);
    // The folder alone proves nothing, since resolve also returns the nearest existing parent.
    return !folder.isEmpty() && missing.isEmpty() && QFileInfo(folder).isDir();
}

bool Registry::DeleteKey(const QString& key)
{
    // An empty path would resolve to the open key or the root, so it is refused.
    if (readOnly_ || splitKeyPath(key).isEmpty())
        return false;
    QStringList missing;
    const QString folder = resolve(key, &missing);
    if (folder.isEmpty() || !missing.isEmpty() || QDir(folder) == QDir(rootFolder_))
        return false;
    // The closing slash limits the prefix test to whole names: deleting "/r/A" also closes an open
    // "/r/A/B" but leaves "/r/AB" open.
    const QString deleted = QDir(folder).absolutePath() + QLatin1Char('/');
    if ((QDir(currentFolder_).absolutePath() + QLatin1Char('/')).startsWith(deleted))
        CloseKey();
    return QDir(folder).removeRecursively();
}

QString Registry::valuesFile() const
{
    return PathJoin(currentFolder_, kValuesFile);
}

void Registry::requireWritableKey(const QString& name) const
{
    if (!HasCurrentKey())
        throw ERegistryException("Failed to set data for " + quoted(name) + ": no key is open");
    if (keyReadOnly_)
        throw ERegistryException("Failed to set data for " + quoted(name) +
                                 ": the key is open read-only");
}

QString Registry::readTyped(const QString& name, const QString& section) const
{
    // Only the section of the requested type is searched, so a value stored as an integer and read
    // as binary fails just like a missing one.
    if (HasCurrentKey()) {
        const IniFile values(valuesFile());
        if (values.ValueExists(section, iniKey(name)))
            return values.ReadString(section, iniKey(name), QString());
    }
    throw ERegistryException("Invalid data type for " + quoted(name));
}

void Registry::writeTyped(const QString& name, const QString& section, const QString& text)
{
    requireWritableKey(name);
    try {
        IniFile values(valuesFile());
        // A name holds one type at a time. Writing a string over an integer removes the integer
        // first; otherwise both would remain and the name would be listed twice.
        for (const QString& other : kSections) {
            if (other != section)
                values.DeleteKey(other, iniKey(name));
        }
        values.WriteString(section, iniKey(name), text);
    } catch (const EIniFileException& e) {
        // Converted so that callers deal with one exception type for failed writes.
        throw ERegistryException("Failed to set data for " + quoted(name) + ": " + e.what());
    }
}

QString Registry::ReadString(const QString& name) const
{
    // A missing string reads as empty, as the registry object does.
    if (!ValueExists(name))
        return QString();
    // A value that exists under another type throws here; only a missing one reads as empty.
    return readTyped(name, kStringSection);
}

void Registry::WriteString(const QString& name, const QString& value)
{
    // Quoted, so that blanks around the text and quotes of its own survive reading.
    writeTyped(name, kStringSection, QLatin1Char('"') + value + QLatin1Char('"'));
}

std::int32_t Registry::ReadInteger(const QString& name) const
{
    bool ok = false;
    const int value = readTyped(name, kIntegerSection).toInt(&ok);
    // Catches text that is no number as well as numbers beyond the range of int.
    if (!ok)
        throw ERegistryException("Invalid data type for " + quoted(name));
    return value;
}

void Registry::WriteInteger(const QString& name, std::int32_t value)
{
    writeTyped(name, kIntegerSection, QString::number(value));
}

bool Registry::ReadBool(const QString& name) const
{
    return ReadInteger(name) != 0;
}

void Registry::WriteBool(const QString& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

QByteArray Registry::ReadBinaryData(const QString& name) const
{
    const QByteArray hex = readTyped(name, kBinarySection).toLatin1();
    const QByteArray data = QByteArray::fromHex(hex);
    // fromHex skips invalid characters, so the bytes are converted back and compared: "0g1"
    // decodes to 01, which does not match and is rejected. Upper-case digits are accepted.
    if (data.toHex() != hex.toLower())
        throw ERegistryException("Invalid data type for " + quoted(name));
    return data;
}

void Registry::WriteBinaryData(const QString& name, const QByteArray& data)
{
    writeTyped(name, kBinarySection, QString::fromLatin1(data.toHex()));
}

double Registry::ReadFloat(const QString& name) const
{
    const QByteArray data = ReadBinaryData(name);
    double value = 0;
    // Has to precede the copy, which would read past the end of shorter data.
    if (data.size() != qsizetype(sizeof value))
        throw ERegistryException("Invalid data type for " + quoted(name));
    std::memcpy(&value, data.constData(), sizeof value);
    return value;
}

void Registry::WriteFloat(const QString& name, double value)
{
    // Stores the bytes in the machine's own order; on a little-endian machine 1.0 becomes
    // "000000000000f03f". ReadFloat expects the same order.
    WriteBinaryData(name, QByteArray(reinterpret_cast<const char*>(&value), sizeof value));
}

TDateTime Registry::ReadDateTime(const QString& name) const
{
    return ReadFloat(name);
}

void Registry::WriteDateTime(const QString& name, TDateTime value)
{
    WriteFloat(name, value);
}

bool Registry::ValueExists(const QString& name) const
{
    if (!HasCurrentKey())
        return false;
    const IniFile values(valuesFile());
    for (const QString& section : kSections) {
        if (values.ValueExists(section, iniKey(name)))
            return true;
    }
    return false;
}

bool Registry::DeleteValue(const QString& name)
{
    if (!HasCurrentKey() || keyReadOnly_ || !ValueExists(name))
        return false;
    try {
        IniFile values(valuesFile());
        for (const QString& section : kSections)
            values.DeleteKey(section, iniKey(name));
        return true;
    } catch (const EIniFileException&) {
        // A failed deletion is reported as false, unlike a failed write, which throws.
        return false;
    }
}

QStringList Registry::GetValueNames() const
{
    QStringList names;
    if (!HasCurrentKey())
        return names;
    const IniFile values(valuesFile());
    // Names come grouped by type, strings first, then integers, then binary data, and are not
    // sorted across the groups.
    for (const QString& section : kSections) {
        for (const QString& key : values.ReadSection(section))
            names << valueName(key);
    }
    return names;
}

QStringList Registry::GetKeyNames() const
{
    if (!HasCurrentKey())
        return {};
    // Hidden folders are listed because existingChild finds them too. The values file is no folder
    // and so does not appear as a key.
    return QDir(currentFolder_)
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}
