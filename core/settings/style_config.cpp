/*
 * Works out at start-up where the program's folders lie and stores the results as paths that other
 * code reads. The constructor sets the paths beside the program, loads the translations and
 * creates the directory settings before findPaths runs, because the temporary folder can fall back
 * to the data folder those settings name. SetConfigPath comes last and joins the configuration
 * folder to the settings cache. A false from loadPython travels through findPaths and stops the
 * constructor before that last step. Less serious failures are only logged and leave an empty or
 * substitute path.
 */
#include "core/settings/style_config.h"

#include "core/i18n/dm_localizer.h"
#include "core/platform/debug_output.h"
#include "core/platform/dialog_service.h"
#include "core/platform/environment.h"
#include "core/platform/special_folders.h"
#include "core/python/python_runtime.h"
#include "core/settings/service_config.h"
#include "core/text/file_paths.h"

#include <QDir>
#include <cstdlib>

namespace {

// The hook lives in a function-local static, so it is constructed at its first use and does not
// depend on the initialisation order of other source files.
TExitHook& exitHook()
{
    static TExitHook hook;
    return hook;
}

void debug(const QString& text)
{
    DebugOutput(DebugArea::Settings, text);
}

void showError(const QString& text)
{
    MessageRequest request;
    request.caption = QStringLiteral("Error");
    request.text = text;
    request.icon = MessageIcon::Error;
    dialogService().showMessage(request);
}

// An installed hook may return, unlike std::exit, so callers must still leave their own work in
// order afterwards. std::exit does not unwind the stack: local objects of the running functions
// are not destroyed.
void exitProgram(int exitCode)
{
    // An empty std::function tests as false; calling it would throw std::bad_function_call.
    if (exitHook())
        exitHook()(exitCode);
    else
        std::exit(exitCode);
}

// $XDG_STATE_HOME, else ~/.local/state; empty when neither gives one.
QString stateFolder()
{
    const QString state = GetEnvironmentVariable(QStringLiteral("XDG_STATE_HOME"));
    if (!state.isEmpty())
        return ExcludeTrailingPathDelimiter(state);
    const QString home = environment().homeFolder();
    return home.isEmpty()
               ? QString()
               : PathJoin(ExcludeTrailingPathDelimiter(home), QStringLiteral(".local/state"));
}

// Names the last level of the temporary folder, so a program file tool.exe gets a folder called
// tool.
QString programName()
{
    return ChangeFileExt(ExtractFileName(environment().programPath()), QString());
}

} // namespace

TExitHook installExitHook(TExitHook hook)
{
    // After the swap the parameter holds the previous hook, which is returned so that a caller can
    // put it back later.
    std::swap(exitHook(), hook);
    return hook;
}

QStringList PythonSearchPath(const QString& home)
{
    // With home /opt/app/lib/python and a site-packages folder in it, the list is that folder,
    // /opt/app/lib/python/site-packages and /opt/app/lib/python/../app-adapter, in this order.
    // Without site-packages it has one entry.
    QStringList path{home};
    const QString sitePackages = PathJoin(home, QStringLiteral("site-packages"));
    if (DirectoryExists(sitePackages))
        path << sitePackages << PathJoin(home, QStringLiteral("../app-adapter"));
    return path;
}

TDMStyleConfig::TDMStyleConfig(TDMLocalizer& localizer) : localizer_(localizer)
{
    // An error ends the creation at its step; the later steps do not run.
    try {
        // With the program in /opt/app/bin, libPath becomes /opt/app/lib and docPath /opt/app/doc.
        // loadCatalogue reads docPath and exePath, loadPython reads libPath, so these three come
        // first.
        exePath = ProgramFolder();
        libPath = PathJoin(ParentPath(exePath), QStringLiteral("lib"));
        docPath = PathJoin(ParentPath(exePath), QStringLiteral("doc"));
        // Before the directory settings: the first-run wizard they may show is translated.
        loadCatalogue();
        appConfig_ = std::make_unique<TAppConfig>();
        // On false the exit hook has already run and returned; configpath and tomlPath then stay
        // empty and the cache is not set up.
        if (!findPaths())
            return;
        SetConfigPath(appConfig_->ConfigDirectory());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

TDMStyleConfig::~TDMStyleConfig() = default;

bool TDMStyleConfig::findPaths()
{
    // The temporary folder does not depend on the runtime, so tmpPath is set even when loadPython
    // then fails.
    findTemporaryFolder();
    if (!loadPython())
        return false;
    updatePdfPath();
    return true;
}

void TDMStyleConfig::findTemporaryFolder()
{
    const QString state = stateFolder();
    const QString folder = state.isEmpty()
                               ? QString()
                               : PathJoin(PathJoin(state, QStringLiteral("QUELT")), programName());
    // mkpath also succeeds when the folder already exists, so later starts take this branch too.
    // An empty path is tested first, which keeps mkpath from being called without a name.
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        tmpPath = folder;
        return;
    }
    debug(QStringLiteral("Can not create temporary Directory: %1 [%2] (%3)")
              .arg(folder)
              .arg(0)
              .arg(folder.isEmpty() ? QStringLiteral("no state folder")
                                    : QStringLiteral("the folder cannot be created")));
    // Needs appConfig_, so this method must not run before the directory settings exist.
    tmpPath = appConfig_->DataDirectory();
}

bool TDMStyleConfig::loadPython()
{
    const QString home = PathJoin(libPath, QStringLiteral("python"));
    if (!DirectoryExists(home))
        return true; // no runtime: the registration-service client reports that when used
    // Set before the load is tried, so PythonHome names the folder even when loading or
    // initialising fails.
    pythonHome = home;
    PythonRuntime& python = PythonRuntime::instance();
    PythonLoadError error;
    const QString library = PathJoin(home, PythonRuntime::kLibraryName);
    // A failed load shows the error number here and then falls through to the quit message below.
    // A failed Initialize takes the same way with the interpreter's own text; only a successful
    // Initialize returns from inside the branch.
    if (!python.Load(home, &error)) {
        debug(error.message);
        showError(QStringLiteral("Error %1: Could not open Dll \"%2\"")
                      .arg(error.errorNumber)
                      .arg(library));
    } else {
        try {
            python.Initialize(PythonSearchPath(home));
            return true;
        } catch (const EPythonError& e) {
            showError(e.text());
        }
    }
    showError(QStringLiteral("Dll %1 could not be loaded. We must quit.").arg(library));
    exitProgram(1);
    return false;
}

void TDMStyleConfig::loadCatalogue()
{
    // Without a doc folder the catalogue is looked for two levels above the program: /work/app/bin
    // gives /work/Sprachfiles.
    catalogueFile =
        DirectoryExists(docPath)
            ? PathJoin(docPath, kCatalogueName)
            : PathJoin(PathJoin(ParentPath(ParentPath(exePath)), QStringLiteral("Sprachfiles")),
                       kCatalogueName);
    // A catalogue error does not stop the start-up; it is logged and the cultures the localizer
    // does hold are listed.
    const QString error = localizer_.SetCatalogueFile(catalogueFile);
    if (!error.isEmpty())
        debug(error);
    // The five single arg calls fill %1 to %5. The last call fills %6 to %13 in one pass, so a
    // percent sign inside a culture's name is not taken for a place marker.
    for (const TCultureInfo& c : localizer_.Cultures())
        debug(QStringLiteral("LocaleID: %1, LangID: %2, PrimaryLangID: %3, SubLangID: %4, "
                             "GeoID: %5, Locale: %6, Language2: %7, Language3: %8, "
                             "LocalizedDisplayName: %9, EnglishDisplayName: %10, "
                             "NativeDisplayName: %11, LocalizedLanguageName: %12, "
                             "EnglishLanguageName: %13")
                  .arg(c.LocaleId)
                  .arg(c.LanguageId())
                  .arg(c.PrimaryLanguageId())
                  .arg(c.SubLanguageId())
                  .arg(c.GeoId)
                  .arg(c.Name, c.TwoLetterLanguageName(), c.ThreeLetterLanguageName(),
                       c.EnglishDisplayName(), c.EnglishDisplayName(), c.NativeDisplayName(),
                       c.EnglishLanguageName(), c.EnglishLanguageName()));
}

void TDMStyleConfig::updatePdfPath()
{
    // FindCulture may return null for a culture that is not in the list; the raw culture name then
    // serves instead. The temporary TCultureInfo is there to derive the two-letter code from that
    // name: de gives man-mkestra4-de.pdf.
    const TCultureInfo* culture = localizer_.FindCulture(localizer_.CurrentCulture());
    TCultureInfo current;
    current.Name = culture ? culture->Name : localizer_.CurrentCulture();
    const QString file = PathJoin(
        docPath, QStringLiteral("man-mkestra4-%1.pdf").arg(current.TwoLetterLanguageName()));
    pdfPath = FileExists(file) ? file : QString();
}

void TDMStyleConfig::SetConfigPath(const QString& path)
{
    // The old path and cache are dropped before anything is tried, so a failed change cannot leave
    // the previous configuration in use.
    configpath.clear();
    cache_.SwitchOff();
    if (path.isEmpty()) {
        debug(QStringLiteral("createConfigPath () no folder"));
    } else if (!DirectoryExists(path) && !QDir().mkpath(path)) {
        debug(QStringLiteral("createConfigPath (") + path + QStringLiteral(") cannot be created"));
    } else {
        try {
            // The cache has to be set up on the folder before defaults can be imported into it.
            // Both failures are thrown so that they share the clean-up in the handler.
            if (!cache_.SetUp(path))
                throw std::runtime_error("the settings cache cannot be set up");
            cache_.loadStandardDefaults(
                {appConfig_->DefaultsDirectory(), PathJoin(exePath, QStringLiteral("default"))});
            // The import returns nothing that is read here; whether the cache is still on
            // afterwards decides if it worked.
            if (!cache_.IsOn())
                throw std::runtime_error("the defaults cannot be imported");
            configpath = path;
            // The data folder is a sibling of the configuration folder: /home/u/app/config gives
            // /home/u/app/data. cleanPath resolves the two dots in the text, without looking at
            // the disk.
            const QString data = QDir::cleanPath(PathJoin(path, QStringLiteral("../data")));
            dataPath = DirectoryExists(data) ? data : QString();
            const QString templates = appConfig_->TemplateDirectory();
            templatePath = DirectoryExists(templates) ? templates : QString();
        } catch (const std::exception& e) {
            debug(QStringLiteral("SetConfigPath (") + path + QStringLiteral(")") +
                  QString::fromUtf8(e.what()));
            // The path may already be set when a later step throws, so it is cleared again here
            // together with the cache.
            configpath.clear();
            cache_.SwitchOff();
        }
    }
    // Runs after success and failure alike, because the service's file is located without the
    // configuration folder.
    tomlPath = ServiceConfigPath();
}

bool TDMStyleConfig::GetZfdValues(QString& ZfdIp, QString& ZfdPort,
                                  const QString& f_applicationName) const
{
    // The leading colons pick the free function; without them the method would call itself without
    // end.
    return ::GetZfdValues(ZfdIp, ZfdPort, f_applicationName);
}

bool TDMStyleConfig::IsSetRealtimeClockAutomatic() const
{
    // Uses the path that SetConfigPath stored, which is empty until that has run.
    return ::IsSetRealtimeClockAutomatic(tomlPath);
}
