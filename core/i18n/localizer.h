#pragma once
// A loaded translation catalogue: translations keyed by (context, source text). An entry under
// the context "*" serves every context that has no entry of its own. The installed localizer
// answers translate(); without one every text translates to itself.

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class Localizer
{
public:
    static inline const QString kAnyContext = QStringLiteral("*");

    // An empty translation counts as "not translated yet" and is not stored.
    void add(const QString& context, const QString& text, const QString& translation);
    std::optional<QString> lookup(const QString& context, const QString& text) const;
    // The translation, else the text itself.
    QString translate(const QString& context, const QString& text) const;

    bool isEmpty() const { return entries_.isEmpty(); }
    // context -> source text -> translation
    const QHash<QString, QHash<QString, QString>>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    QHash<QString, QHash<QString, QString>> entries_; // context -> source text -> translation
};

// Replaces the catalogue that translate() uses; nullptr returns to untranslated texts.
void installLocalizer(std::shared_ptr<const Localizer> localizer);
std::shared_ptr<const Localizer> installedLocalizer();
