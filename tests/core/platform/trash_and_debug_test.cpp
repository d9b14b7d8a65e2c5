/*
 * Two independent tests run here. One sends a real file through MoveToTrash with XDG_DATA_HOME
 * pointing into a temporary folder, then checks where it landed and that a missing or empty path
 * is refused. The other compares the category names of the debug areas and switches one area on
 * through filter rules. Both change process-wide state, the environment and the logging rules, and
 * undo it at their end.
 */
#include "core/platform/debug_output.h"
#include "core/platform/trash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The data folder does not exist yet, as in a fresh home: the trash must still end up there.
TEST(Trash, MovesAFileIntoTheTrashOfItsDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The desktop trash lives below XDG_DATA_HOME: point it into the temporary folder.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // An unset variable and an empty one both give an empty `previous`, so this flag decides
    // between restoring and removing it.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("home/.local/share").toLocal8Bit());

    const QString file = dir.filePath("old.mkb");
    {
        // The inner scope closes the file, and so flushes its bytes, before it is moved.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    EXPECT_TRUE(MoveToTrash(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(dir.filePath("home/.local/share/Trash/files")).entryList(QDir::Files),
              QStringList{"old.mkb"});
    EXPECT_FALSE(QDir("files").exists()) << "trashed below the working folder";
    // The file has gone by now, so a second attempt must report failure.
    EXPECT_FALSE(MoveToTrash(file));
    EXPECT_FALSE(MoveToTrash(""));

    if (wasSet)
        qputenv("XDG_DATA_HOME", previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

TEST(DebugOutput, AreasAreSilentUntilSwitchedOn)
{
    const DebugArea areas[] = {DebugArea::Model,    DebugArea::Evaluation, DebugArea::Instrument,
                               DebugArea::Settings, DebugArea::Ui,         DebugArea::Platform};
    QStringList names;
    for (const DebugArea area : areas) {
        const QLoggingCategory& category = debugCategory(area);
        names << QString::fromLatin1(category.categoryName());
        // Rules from the environment could switch areas on, so the defaults are checked only
        // without them.
        if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
            EXPECT_FALSE(category.isDebugEnabled()) << category.categoryName();
            EXPECT_TRUE(category.isWarningEnabled()) << category.categoryName();
        }
    }
    EXPECT_EQ(names, QStringList({"mkestra.model", "mkestra.evaluation", "mkestra.instrument",
                                  "mkestra.settings", "mkestra.ui", "mkestra.platform"}));

    QLoggingCategory::setFilterRules("mkestra.evaluation.debug=true");
    EXPECT_TRUE(debugCategory(DebugArea::Evaluation).isDebugEnabled());
    EXPECT_FALSE(debugCategory(DebugArea::Model).isDebugEnabled());
    DebugOutput(DebugArea::Evaluation, "written");
    QLoggingCategory::setFilterRules(QString());
}
