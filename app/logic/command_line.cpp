#include "app/logic/command_line.h"

#include "core/text/file_paths.h"
#include "core/text/format.h"

namespace {

// The values that follow each occurrence of `name` (an occurrence standing last has none).
QStringList ValuesOf(const QStringList& arguments, const QString& name)
{
    QStringList values;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == name)
            values << arguments[i + 1];
    }
    return values;
}

} // namespace

TCommandLine ScanCommandLine(const QStringList& arguments)
{
    TCommandLine result;
    result.LoadFiles = ValuesOf(arguments, QStringLiteral("--load"));
    result.LoadFolders = ValuesOf(arguments, QStringLiteral("--loadDir"));
    result.BaseFolders = ValuesOf(arguments, QStringLiteral("--base"));
    result.Recursive = arguments.contains(QStringLiteral("--recursive"));
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("/?") ||
            argument == QLatin1String("-h"))
            ++result.HelpRequests;
    }
    return result;
}

QString ChooseBaseFolder(const TCommandLine& commandLine)
{
    QString chosen;
    for (const QString& folder : commandLine.BaseFolders) {
        if (DirectoryExists(folder))
            chosen = folder;
    }
    return chosen;
}

QString UsageLine(const QString& programPath)
{
    // The usage names "<file.mbd>" although only "*.mkb" files open; the text stays as it is.
    return Format(QStringLiteral("%s [--load <file.mbd>] [--base <base path>] [--help]"),
                  {programPath});
}
