#pragma once
// The content of an INI file as Windows profile files hold it: "[Section]" lines, "key=value"
// lines, anything else (comments, blank lines) kept as it stands. Sections and keys compare
// without regard to case and keep their first spelling; where a name occurs twice the first
// occurrence counts. Values are stored verbatim (no escapes), trimmed of blanks; as the profile
// functions do, reading a value drops one pair of quotes ("..." or '...') around it.

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

class EIniFileException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class IniDocument
{
public:
    // Lines end with CR LF, LF or CR; one leading byte-order mark is dropped.
    static IniDocument fromText(const QString& text);
    // Lines end with CR LF. A first line that starts with a byte-order mark gets a mark ahead of
    // it, so that reading the text gives this document again.
    QString toText() const;

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The value, or nothing when the key does not exist.
    std::optional<QString> find(const QString& section, const QString& key) const;

    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;       // key names
    QStringList ReadSectionValues(const QString& section) const; // "key=value" as written

    // A name or value that would break the line structure (line break, "=" in a key, "]" in a
    // section name, empty name) raises EIniFileException and changes nothing.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    void clear() { lines_.clear(); }

private:
    struct Line
    {
        enum Kind { Section, Key, Other } kind = Other;
        QString name;  // section or key name as written
        QString value; // Key only
        QString raw;   // Other only
    };

    // [first, last) of the first section with that name, the header included; npos if none.
    static constexpr std::size_t npos = std::size_t(-1);
    std::pair<std::size_t, std::size_t> sectionRange(const QString& section) const;
    std::size_t keyLine(const QString& section, const QString& key) const;

    std::vector<Line> lines_;
};
