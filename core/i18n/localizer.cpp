/*
 * Stores translations by context and source text, and holds the one shared localizer that the free
 * translate() functions ask.
 */
#include "core/i18n/localizer.h"

#include "core/i18n/translate.h"

namespace {

std::shared_ptr<const Localizer>& installed()
{
    // Created on first use, so it does not depend on the initialization order of other statics.
    static std::shared_ptr<const Localizer> localizer;
    return localizer;
}

} // namespace

void Localizer::add(const QString& context, const QString& text, const QString& translation)
{
    if (translation.isEmpty())
        return;
    // Creates the context on demand; as empty translations have returned above, isEmpty() holds
    // until a real translation is added.
    entries_[context].insert(text, translation);
}

std::optional<QString> Localizer::lookup(const QString& context, const QString& text) const
{
    // The exact context wins over "*": an "Open" stored only under "*" is still found for any
    // other context.
    for (const QString& c : {context, kAnyContext}) {
        const auto inContext = entries_.constFind(c);
        if (inContext == entries_.cend())
            continue;
        const auto entry = inContext->constFind(text);
        if (entry != inContext->cend())
            return *entry;
    }
    return std::nullopt;
}

QString Localizer::translate(const QString& context, const QString& text) const
{
    return lookup(context, text).value_or(text);
}

void installLocalizer(std::shared_ptr<const Localizer> localizer)
{
    installed() = std::move(localizer);
}

std::shared_ptr<const Localizer> installedLocalizer()
{
    return installed();
}

QString translate(const QString& context, const QString& text)
{
    const std::shared_ptr<const Localizer>& localizer = installed();
    return localizer ? localizer->translate(context, text) : text;
}

QString translate(const QString& context, const char* text)
{
    return translate(context, QString::fromUtf8(text));
}
