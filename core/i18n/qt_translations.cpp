#include "core/i18n/qt_translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <optional>

namespace {

// The user's default locale and the translations that changed it.
struct TUserDefault
{
    std::optional<QLocale> Locale;
    const TQtTranslations* ChangedBy = nullptr;
};

TUserDefault& userDefault()
{
    static TUserDefault record;
    return record;
}

} // namespace

TQtTranslations::~TQtTranslations()
{
    remove();
    TUserDefault& record = userDefault();
    if (record.ChangedBy == this) {
        QLocale::setDefault(*record.Locale);
        record = {};
    }
}

QLocale UserDefaultLocale()
{
    return userDefault().Locale.value_or(QLocale());
}

QString TQtTranslations::apply(const QString& culture)
{
    const QLocale::Language language = QLocale(culture).language();
    TUserDefault& record = userDefault();
    if (!record.Locale)
        record = {QLocale(), this};
    // The language of the culture; the user's territory where such a locale exists.
    QLocale::setDefault(QLocale(language, record.Locale->territory()));
    remove();
    if (language == QLocale::English || language == QLocale::C)
        return {};
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qt_<language> gathers the translations of Qt's modules.
    const QString name = QStringLiteral("qt_") + QLocale::languageToCode(language);
    if (!translator_.load(name, folder))
        return QStringLiteral("Qt's translation %1 is not in %2").arg(name, folder);
    installed_ = QCoreApplication::instance() && QCoreApplication::installTranslator(&translator_);
    return {};
}

void TQtTranslations::remove()
{
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
}

void AnnounceLanguageChange()
{
    // The application passes the event on to every top-level window, and each window to its
    // children.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(application, &event);
    }
}
