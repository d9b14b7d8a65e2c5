/*
 * Keeps INI text as a list of lines, so that comments, blank lines and the order of entries
 * survive a read, an edit and a write. Lookups go through sectionRange and keyLine, which scan the
 * list on each call; no index has to be kept in step with edits. Names match without regard to
 * case and outer blanks, and the first match wins. The writing methods check names first, so that
 * what they add reads back as the same section or key.
 */
#include "core/text/ini_document.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr QChar kByteOrderMark(0xFEFF);

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A ']' would end the name early on reading: "a]b" would come back as "a". Line breaks at the ends
// pass, since trimming removes them here and again when the name is stored.
void checkSectionName(const QString& section)
{
    const QString name = section.trimmed();
    if (name.isEmpty() || hasLineBreak(name) || name.contains(QLatin1Char(']')))
        throw EIniFileException("Invalid INI section name \"" + section.toStdString() + "\"");
}

// An '=' would move part of the name into the value, and a leading '[' or ';' could make the line
// read as a section or a comment.
void checkKeyName(const QString& key)
{
    const QString name = key.trimmed();
    if (name.isEmpty() || hasLineBreak(name) || name.contains(QLatin1Char('=')) ||
        name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char(';')))
        throw EIniFileException("Invalid INI key name \"" + key.toStdString() + "\"");
}

} // namespace

IniDocument IniDocument::fromText(const QString& text)
{
    IniDocument doc;
    // Exactly one mark: a second one belongs to the first line (which it keeps from being read
    // as a section or key).
    const QStringView content = QStringView(text).mid(text.startsWith(kByteOrderMark) ? 1 : 0);
    // "\r\n" comes first among the alternatives, so a Windows line end counts as one break and not
    // as two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<QStringView> rawLines = content.split(lineEnd);
    // A final line break does not start another line.
    if (!rawLines.isEmpty() && rawLines.back().isEmpty())
        rawLines.removeLast();
    for (const QStringView raw : rawLines) {
        const QString trimmed = raw.trimmed().toString();
        Line line;
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // Section is tested before key, so "[a=b]" is a section. The first '=' splits a key line:
        // "a=b=c" gives name "a" and value "b=c". A line with nothing before its '=' is kept raw.
        if (trimmed.startsWith(QLatin1Char('[')) && close > 0) {
            line.kind = Line::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        } else if (equals > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.kind = Line::Key;
            line.name = trimmed.left(equals).trimmed();
            line.value = trimmed.mid(equals + 1).trimmed();
        } else {
            line.raw = raw.toString();
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

QString IniDocument::toText() const
{
    QString text;
    for (const Line& line : lines_) {
        switch (line.kind) {
        case Line::Section:
            text += QLatin1Char('[') + line.name + QLatin1Char(']');
            break;
        case Line::Key:
            text += line.name + QLatin1Char('=') + line.value;
            break;
        case Line::Other:
            text += line.raw;
            break;
        }
        // Each line gets a break, the last included; fromText drops the empty piece this leaves at
        // the end.
        text += QLatin1String("\r\n");
    }
    // A first line that starts with a mark gets one ahead, the one reading drops.
    if (text.startsWith(kByteOrderMark))
        text.prepend(kByteOrderMark);
    return text;
}

// Returns the header's index and the index just past the section's last line, or npos twice. Only
// the first section of that name is found, and lines ahead of the first header belong to none.
std::pair<std::size_t, std::size_t> IniDocument::sectionRange(const QString& section) const
{
    const QString name = section.trimmed();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section && sameName(lines_[i].name, name)) {
            std::size_t end = i + 1;
            while (end < lines_.size() && lines_[end].kind != Line::Section)
                ++end;
            return {i, end};
        }
    }
    return {npos, npos};
}

std::size_t IniDocument::keyLine(const QString& section, const QString& key) const
{
    const auto [begin, end] = sectionRange(section);
    if (begin == npos)
        return npos;
    const QString name = key.trimmed();
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Key && sameName(lines_[i].name, name))
            return i;
    }
    return npos;
}

bool IniDocument::SectionExists(const QString& section) const
{
    return sectionRange(section).first != npos;
}

bool IniDocument::ValueExists(const QString& section, const QString& key) const
{
    return keyLine(section, key) != npos;
}

std::optional<QString> IniDocument::find(const QString& section, const QString& key) const
{
    const std::size_t at = keyLine(section, key);
    if (at == npos)
        return std::nullopt;
    const QString& value = lines_[at].value;
    // Strips one matching pair of quotes, which lets a value keep outer blanks that parsing would
    // trim. The size check keeps a lone quote from counting as both ends.
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QStringList IniDocument::ReadSections() const
{
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind == Line::Section &&
            std::none_of(names.cbegin(), names.cend(),
                         [&](const QString& n) { return sameName(n, line.name); }))
            names << line.name;
    }
    return names;
}

QStringList IniDocument::ReadSection(const QString& section) const
{
    QStringList keys;
    const auto [begin, end] = sectionRange(section);
    // For a missing section both bounds are npos, so the loop does not run.
    for (std::size_t i = begin == npos ? end : begin + 1; i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Key &&
            std::none_of(keys.cbegin(), keys.cend(),
                         [&](const QString& k) { return sameName(k, line.name); }))
            keys << line.name;
    }
    return keys;
}

QStringList IniDocument::ReadSectionValues(const QString& section) const
{
    QStringList values;
    // Unlike find, this leaves quotes in place. keyLine cannot fail here because the key was just
    // listed from the same section; for a duplicate key it gives the first value.
    for (const QString& key : ReadSection(section))
        values << key + QLatin1Char('=') + lines_[keyLine(section, key)].value;
    return values;
}

void IniDocument::WriteString(const QString& section, const QString& key, const QString& value)
{
    // All checks come before the first change, so a throw leaves the document as it was. The value
    // is tested untrimmed, so even a trailing line break is refused.
    checkSectionName(section);
    checkKeyName(key);
    if (hasLineBreak(value))
        throw EIniFileException("INI value of \"" + key.toStdString() + "\" in [" +
                                section.toStdString() + "] contains a line break");

    const std::size_t existing = keyLine(section, key);
    if (existing != npos) {
        // Only the value changes; the key keeps its place and its spelling.
        lines_[existing].value = value.trimmed();
        return;
    }
    Line line;
    line.kind = Line::Key;
    line.name = key.trimmed();
    line.value = value.trimmed();

    auto [begin, end] = sectionRange(section);
    if (begin == npos) {
        // A new section is set off by one blank line, unless the document is empty or already ends
        // in one.
        if (!lines_.empty() &&
            !(lines_.back().kind == Line::Other && lines_.back().raw.trimmed().isEmpty()))
            lines_.push_back(Line{});
        Line header;
        header.kind = Line::Section;
        header.name = section.trimmed();
        lines_.push_back(std::move(header));
        lines_.push_back(std::move(line));
        return;
    }
    // After the section's last key or comment, before the blank lines that separate it.
    std::size_t at = end;
    // With "[a]", "x=1", a blank line and "[b]", at moves from 3 to 2 and the new key lands right
    // below "x=1". The bound begin + 1 keeps it below the header.
    while (at > begin + 1 && lines_[at - 1].kind == Line::Other &&
           lines_[at - 1].raw.trimmed().isEmpty())
        --at;
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), std::move(line));
}

// Comments and blank lines up to the next header go too. Erasing shifts the indexes, so the range
// is looked up again each time.
void IniDocument::EraseSection(const QString& section)
{
    // Every occurrence: after erasing, the section must not exist any more.
    for (auto [begin, end] = sectionRange(section); begin != npos;
         std::tie(begin, end) = sectionRange(section))
        lines_.erase(lines_.begin() + std::ptrdiff_t(begin), lines_.begin() + std::ptrdiff_t(end));
}

// Repeats until no match is left, since removing only the first of two duplicates would bring the
// second one's value into view.
void IniDocument::DeleteKey(const QString& section, const QString& key)
{
    for (std::size_t at = keyLine(section, key); at != npos; at = keyLine(section, key))
        lines_.erase(lines_.begin() + std::ptrdiff_t(at));
}
