#pragma once
// The program's command line. Every switch is looked for over all arguments, the program path at
// index 0 included, compared case-sensitively and whole; each scan is independent of the others,
// so an argument taken as the value of one switch is still looked at by the other scans. Unknown
// arguments are ignored.
//
//   --load <file>      open the data file after the main window is shown (repeatable)
//   --loadDir <folder> then open every data file in the folder (repeatable)
//   --recursive        anywhere: every --loadDir also scans the sub-folders
//   --base <folder>    kept when the folder exists; nothing else uses it
//   --help, /?, -h     write the usage line (once per occurrence) and end after the start-up

#include <QString>
#include <QStringList>

struct TCommandLine
{
    QStringList LoadFiles;   // in the order given
    QStringList LoadFolders; // in the order given
    bool Recursive = false;
    QStringList BaseFolders; // every "--base" value, in the order given
    int HelpRequests = 0;    // one usage line for each
};

// A switch that takes a value and stands last has no value and is ignored.
TCommandLine ScanCommandLine(const QStringList& arguments);

// The last "--base" folder that exists; empty when none does.
QString ChooseBaseFolder(const TCommandLine& commandLine);

// The usage line without its line end.
QString UsageLine(const QString& programPath);
