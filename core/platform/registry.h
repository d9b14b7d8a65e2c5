#pragma once
// A small stand-in for the registry: keys are folders, the values of a key live in one INI
// file inside its folder. The roots:
//   current user   $MKESTRA_REGISTRY_DIR/HKCU, else $XDG_CONFIG_HOME/QUELT/registry
//                  (~/.config/QUELT/registry)
//   local machine  $MKESTRA_REGISTRY_DIR/HKLM, else /etc/QUELT/registry, read-only where the
//                  process may not write
// Key paths use "\" (or "/") between names, which compare without regard to case as registry
// keys do; "." and ".." are not key names. Values are strings, 32-bit integers (Booleans too)
// or binary data (floats and date-times as their 8 bytes); the unnamed default value has the
// empty name.

#include "core/text/datetime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

class ERegistryException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class RegistryRoot { CurrentUser, LocalMachine };

// The folder of a root, as the environment gives it; empty when there is none.
QString RegistryRootFolder(RegistryRoot root);

class Registry
{
public:
    explicit Registry(RegistryRoot root, bool readOnly = false);

    // A path starting with "\" counts from the root, any other from the open key (the root
    // when none is open). False when the key does not exist and may not or cannot be created.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool HasCurrentKey() const { return !currentFolder_.isEmpty(); }
    // The open key's path from the root, e.g. "Software\QUELT\mKestra".
    const QString& CurrentPath() const { return currentPath_; }

    bool KeyExists(const QString& key) const;
    // The key with all its subkeys and values; false when it did not exist or could not go.
    bool DeleteKey(const QString& key);

    // Values of the open key. A missing string reads as empty; a missing integer, a value of
    // the other type, a write without an open key or to a read-only one raise
    // ERegistryException.
    QString ReadString(const QString& name) const;
    std::int32_t ReadInteger(const QString& name) const;
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, std::int32_t value);
    bool ReadBool(const QString& name) const;
    void WriteBool(const QString& name, bool value);
    QByteArray ReadBinaryData(const QString& name) const;
    void WriteBinaryData(const QString& name, const QByteArray& data);
    // 8 binary bytes; anything else raises ERegistryException.
    double ReadFloat(const QString& name) const;
    void WriteFloat(const QString& name, double value);
    TDateTime ReadDateTime(const QString& name) const;
    void WriteDateTime(const QString& name, TDateTime value);
    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;

private:
    // The folder of a key path, matching existing folders without regard to case; empty when
    // the path is not valid. `missing` receives the names from the first one not found.
    QString resolve(const QString& key, QStringList* missing) const;
    QString valuesFile() const;
    void requireWritableKey(const QString& name) const;
    // The stored text of a value of that type; raises ERegistryException when the value is
    // missing or of another type.
    QString readTyped(const QString& name, const QString& section) const;
    void writeTyped(const QString& name, const QString& section, const QString& text);

    bool readOnly_;
    bool keyReadOnly_ = false;
    QString rootFolder_;
    QString currentFolder_;
    QString currentPath_;
};
