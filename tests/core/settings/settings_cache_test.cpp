// The cache is checked from outside with the sqlite3 command-line tool, and default databases
// and old layouts are made with it, so that the tests do not read back through the code under
// test alone.
#include "core/settings/settings_cache.h"
#include "tests/core/text/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs SQL in the sqlite3 tool; its output with "|" between columns, lines joined by "\n".
QString sqlite(const QString& file, const QString& sql)
{
    // The file and the SQL go to the tool as two separate arguments without a shell, so quotes and
    // semicolons in the SQL need no escaping. A database file that does not exist yet is created
    // by statements that write to it.
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {file, sql});
    // A tool that does not start and one that runs past 20 seconds both make waitForFinished
    // return false. The failure comes back as text instead of failing the test here, so a
    // comparison with the expected rows shows the tool's message, and makeDefaults can look for
    // the prefix.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(tool.readAllStandardError());
    // Trimming removes the newline after the last row. Statements that return no rows therefore
    // give "", which is how the tests recognise a successful create or insert.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// This layout ends before SmoothRange and CalculateIntegral, the two columns the cache adds on an
// upgrade. The closing semicolon lets a test append its insert statements directly.
const QString kOldStyleLayout = QStringLiteral(
    "create table style_v2 (id integer PRIMARY KEY AUTOINCREMENT, devicetype integer NOT NULL, "
    "deviceid integer, componentid integer, subcomponentid integer, LineColor integer, "
    "LineWidth integer, LineStyle integer, YAxisPosition integer, AutoScale boolean, "
    "ScaleMinimum real, ScaleMaximum real, Visible boolean);");
const QString kSettingsLayout = QStringLiteral(
    "create table settings_v1 (id integer PRIMARY KEY AUTOINCREMENT, devicetype integer NOT NULL, "
    "deviceid integer NOT NULL, GridTime boolean, GridValues boolean, BlackSheet boolean);");

// The two scale limits are exact in binary, so they come back as -1.5 and 250.25 without rounding,
// both as text from the tool and as doubles. Colour, visibility and smoothing are parameters
// because the tests follow how they change from one write to the next.
TTrackStyle style(std::int32_t color, bool visible, std::int32_t smooth = 0)
{
    TTrackStyle s;
    s.LineColor = color;
    s.LineWidth = 2;
    s.LineStyle = 3;
    s.YAxisPosition = 1;
    s.AutoScale = true;
    s.ScaleMinimum = -1.5;
    s.ScaleMaximum = 250.25;
    s.Visible = visible;
    s.SmoothRange = smooth;
    s.CalculateIntegral = true;
    return s;
}

// Gives each test an empty configuration folder and a cache that is not set up yet. The tests call
// cache_.SetUp themselves, because several of them must first put an old, default or broken file
// in place.
class SettingsCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        conf_ = dir_.path() + "/conf";
        defaults_ = conf_ + "/defaults";
        // Creating the defaults folder also creates conf above it. The cache needs that folder to
        // exist: SetUp on a missing one fails and does not create it.
        ASSERT_TRUE(QDir().mkpath(defaults_));
    }

    QString file() const { return conf_ + "/settingscache"; }
    QString rows(const QString& sql) const { return sqlite(file(), sql); }

    // A default database made by the tool.
    void makeDefaults(const QString& name, const QString& sql) const
    {
        // A fatal assertion in a helper leaves only the helper. The test that called it is marked
        // as failed but runs on.
        ASSERT_FALSE(sqlite(defaults_ + "/" + name, sql).startsWith("sqlite3 failed"));
    }

    // Declared before cache_, so it is destroyed after it: the cache is gone before its folder is
    // deleted.
    QTemporaryDir dir_;
    QString conf_;
    QString defaults_;
    TSettingsCache cache_;
};

} // namespace

TEST_F(SettingsCacheTest, ToolReadsTheCreatedCache)
{
    ASSERT_TRUE(cache_.SetUp(conf_));
    EXPECT_EQ(cache_.FileName(), file());
    cache_.setStyle(1, 1234, 5, 1, style(0x00FF00, true, 7));
    // The first member of RSettings is Valid, followed by GridTime, GridValues and BlackSheet. The
    // stored row is therefore expected to end in 1|0|1.
    cache_.setSettings(2, 99, RSettings{true, true, false, true});
    cache_.setGlobalSettings("exportdir-mkb", "/data/export");

    // SQLite fixes the encoding when it creates a database and cannot change it afterwards, so the
    // cache has to choose UTF-16 before it makes its first table.
    EXPECT_EQ(rows("PRAGMA encoding"), "UTF-16le");
    // Each line holds name, type, not-null flag, default value and primary-key flag. An empty
    // fourth field means that no default is declared; just the last two columns have one, 0 and
    // FALSE.
    const QString styleColumns =
        "id|integer|0||1\ndevicetype|integer|1||0\ndeviceid|integer|0||0\n"
        "componentid|integer|0||0\nsubcomponentid|integer|0||0\nLineColor|integer|0||0\n"
        "LineWidth|integer|0||0\nLineStyle|integer|0||0\nYAxisPosition|integer|0||0\n"
        "AutoScale|boolean|0||0\nScaleMinimum|real|0||0\nScaleMaximum|real|0||0\n"
        "Visible|boolean|0||0\nSmoothRange|integer|0|0|0\nCalculateIntegral|boolean|0|FALSE|0";
    const QString settingsColumns = "id|integer|0||1\ndevicetype|integer|1||0\n"
                                    "deviceid|integer|1||0\nGridTime|boolean|0||0\n"
                                    "GridValues|boolean|0||0\nBlackSheet|boolean|0||0";
    // The name notnull is quoted because it is also an SQL keyword in SQLite. Without the quotes
    // the query would not parse.
    const auto columns = [this](const QString& table) {
        // The tool writes some standard type names in capitals, some as declared.
        return rows("select name, lower(type), \"notnull\", dflt_value, pk from "
                    "pragma_table_info('" +
                    table + "')");
    };
    EXPECT_EQ(columns("style_v2"), styleColumns);
    EXPECT_EQ(columns("default_style_v2"), styleColumns);
    EXPECT_EQ(columns("settings_v1"), settingsColumns);
    EXPECT_EQ(columns("default_settings_v1"), settingsColumns);
    EXPECT_EQ(columns("global_settings"),
              "id|integer|0||1\nsettingname|text|0||0\nvalue|text|0||0");

    // The colour 0x00FF00 appears as decimal 65280, and the booleans appear as 1. Selecting the
    // columns by name keeps the check independent of the generated id.
    EXPECT_EQ(rows("select devicetype, deviceid, componentid, subcomponentid, LineColor, "
                   "LineWidth, LineStyle, YAxisPosition, AutoScale, ScaleMinimum, ScaleMaximum, "
                   "Visible, SmoothRange, CalculateIntegral from style_v2"),
              "1|1234|5|1|65280|2|3|1|1|-1.5|250.25|1|7|1");
    EXPECT_EQ(
        rows("select devicetype, deviceid, GridTime, GridValues, BlackSheet from settings_v1"),
        "2|99|1|0|1");
    EXPECT_EQ(rows("select settingname, value from global_settings"), "exportdir-mkb|/data/export");
}

TEST_F(SettingsCacheTest, OldLayoutIsUpgradedInPlace)
{
    // The old table must be in the cache file before SetUp opens it. The insert leaves LineStyle,
    // YAxisPosition and the scale columns NULL, so reading the style below also covers a row with
    // gaps.
    ASSERT_EQ(sqlite(file(), kOldStyleLayout + "insert into style_v2 (devicetype, deviceid, "
                                               "componentid, subcomponentid, LineColor, LineWidth, "
                                               "Visible) values (3, 7, 2, 0, 255, 4, 1);"),
              "");
    ASSERT_TRUE(cache_.SetUp(conf_));
    // The old values 255, 4 and 1 survive, and the added columns read as 0 rather than NULL in a
    // row written before they existed.
    EXPECT_EQ(rows("select LineColor, LineWidth, Visible, SmoothRange, CalculateIntegral from "
                   "style_v2"),
              "255|4|1|0|0");
    // Starting from a file with one table, the set-up must also create the other four.
    EXPECT_EQ(rows("select count(*) from sqlite_master where type = 'table' and name in "
                   "('style_v2', 'default_style_v2', 'settings_v1', 'default_settings_v1', "
                   "'global_settings')"),
              "5");
    // The last argument switches off the fallback to the default tables, so a valid result can
    // only come from the upgraded user row.
    const TTrackStyle read = cache_.getStyle(3, 7, 2, 0, false);
    EXPECT_TRUE(read.Valid);
    EXPECT_EQ(read.LineColor, 255);
    EXPECT_EQ(read.SmoothRange, 0);
    EXPECT_FALSE(read.CalculateIntegral);
    // A second start finds nothing to upgrade.
    TSettingsCache again;
    // The first cache still has the file open here, so this also shows that a second connection
    // can be set up beside it.
    EXPECT_TRUE(again.SetUp(conf_));
}

TEST_F(SettingsCacheTest, StylesKeepOneRowPerTrackAndTheirVisibleFlag)
{
    ASSERT_TRUE(cache_.SetUp(conf_));
    // The device reduces to type 4 and number 40000: 0x104 keeps 0x04, and 0xFFFF9C40 keeps its
    // low 16 bits, 0x9C40. The test mixes calls that take the device and track with calls that
    // take these plain numbers, and both must reach the same row.
    TTOVR_ModuleID device;
    device.DeviceType = 0x104;        // only the low byte counts
    device.DeviceNumber = 0xFFFF9C40; // 40000 widened with its sign
    TTrack track;
    track.ComponentIndex = 6;
    track.ComponentSubIndex = 2;

    EXPECT_FALSE(cache_.getStyle(device, track, false).Valid);
    cache_.updateVisible(device, track, true); // no row: nothing stored
    // Both update methods change existing rows only. The set methods insert a row when there is
    // none.
    cache_.updateStyle(4, 40000, 6, 2, style(1, true));
    EXPECT_EQ(rows("select count(*) from style_v2"), "0");

    cache_.setStyle(device, track, style(10, true));
    // The second write finds the row of the first. It replaces the colour 10 with 20 and the
    // smoothing 0 with 3, but the Visible flag stays 1 although the new style says false.
    cache_.setStyle(device, track, style(20, false, 3));
    EXPECT_EQ(rows("select devicetype, deviceid, LineColor, Visible, SmoothRange from style_v2"),
              "4|40000|20|1|3");
    const TTrackStyle kept = cache_.getStyle(4, 40000, 6, 2, false);
    EXPECT_EQ(kept.LineColor, 20);
    EXPECT_TRUE(kept.Visible);
    EXPECT_EQ(kept.LineWidth, 2);
    EXPECT_DOUBLE_EQ(kept.ScaleMaximum, 250.25);

    // An existing row's flag is changed through updateVisible. The updateStyle call that follows
    // passes a visible style, yet the row must stay hidden, ending as 30|0.
    cache_.updateVisible(device, track, false);
    EXPECT_FALSE(cache_.getStyle(device, track, false).Visible);
    cache_.updateStyle(4, 40000, 6, 2, style(30, true));
    EXPECT_EQ(rows("select LineColor, Visible from style_v2"), "30|0");
}

TEST_F(SettingsCacheTest, ViewSettingsAndDefaultsFallBack)
{
    // The default file uses the layout without SmoothRange and CalculateIntegral, so the import
    // must cope with a source that lacks these columns.
    makeDefaults("a.db", kOldStyleLayout + kSettingsLayout +
                             "insert into style_v2 (devicetype, deviceid, componentid, "
                             "subcomponentid, LineColor, Visible) values (1, 5, 0, 0, 111, 0);"
                             "insert into settings_v1 (devicetype, deviceid, GridTime, GridValues, "
                             "BlackSheet) values (1, 5, 1, 1, 0);");
    ASSERT_TRUE(cache_.SetUp(conf_));
    cache_.loadStandardDefaults({defaults_});
    TTOVR_ModuleID device;
    device.DeviceType = 1;
    device.DeviceNumber = 5;

    // The import fills the default tables and leaves the user's tables empty, so a lookup without
    // fallback still finds nothing.
    EXPECT_FALSE(cache_.getStyle(1, 5, 0, 0, false).Valid);
    // Reading with the fallback also writes: the default row is copied into style_v2. That is why
    // the same lookup without fallback succeeds a few lines further on.
    const TTrackStyle fallback = cache_.getStyle(1, 5, 0, 0, true);
    EXPECT_TRUE(fallback.Valid);
    EXPECT_EQ(fallback.LineColor, 111);
    EXPECT_EQ(rows("select LineColor from style_v2"), "111") << "copied into the user's table";
    EXPECT_TRUE(cache_.getStyle(1, 5, 0, 0, false).Valid);

    // The default row for this device does not count as a row to update. Only a row in the user's
    // own table can be changed.
    cache_.updateGridTime(device, false); // no row yet: nothing stored
    EXPECT_EQ(rows("select count(*) from settings_v1"), "0");
    EXPECT_FALSE(cache_.getSettings(device, false).Valid);
    const RSettings settings = cache_.getSettings(device, true);
    EXPECT_TRUE(settings.Valid);
    EXPECT_TRUE(settings.GridTime);
    EXPECT_TRUE(settings.GridValues);
    EXPECT_FALSE(settings.BlackSheet);

    // The read with fallback has left a row in settings_v1, so the updates now take effect. Each
    // changes one column, taking GridTime, GridValues and BlackSheet from 1, 1, 0 to 0, 0, 1.
    cache_.updateGridTime(device, false);
    cache_.updateBlackSheet(device, true);
    cache_.updateGridValues(device, false);
    EXPECT_EQ(rows("select GridTime, GridValues, BlackSheet from settings_v1"), "0|0|1");
    cache_.updateSettings(1, 5, RSettings{true, true, true, true});
    cache_.updateSettings(1, 6, RSettings{true, true, true, true}); // no row: nothing stored
    // After the Valid member the values are false, true, false, stored as 0|1|0. The single row in
    // the result also shows that the update for device 6 added nothing.
    cache_.setSettings(1, 5, RSettings{true, false, true, false});
    EXPECT_EQ(rows("select deviceid, GridTime, GridValues, BlackSheet from settings_v1"),
              "5|0|1|0");
}

TEST_F(SettingsCacheTest, DefaultsImportInNameOrderAndSkipFilesThatAreNoDatabase)
{
    // Builds a default file with one row for the same track each time, so that the files compete
    // and the final colour tells which one was imported last.
    const auto styleRow = [](int color, int visible) {
        return kOldStyleLayout + QString("insert into style_v2 (devicetype, deviceid, "
                                         "componentid, subcomponentid, LineColor, Visible) "
                                         "values (2, 9, 1, 0, %1, %2);")
                                     .arg(color)
                                     .arg(visible);
    };
    // The files are created in reverse order, so an import in order of creation would end with
    // colour 1 from a.db instead of 2 from b.db.
    makeDefaults("b.db", styleRow(2, 0));
    makeDefaults("a.db", styleRow(1, 1));
    // This name sorts before b.db. That b.db's values arrive shows that the import continues after
    // a file it cannot read.
    QFile text(defaults_ + "/aa-readme.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database\n");
    text.close();
    const QString program = dir_.path() + "/bin/default";
    ASSERT_TRUE(QDir().mkpath(program));
    // This file has no style table at all. Its settings must be imported all the same.
    ASSERT_EQ(sqlite(program + "/settings-only.db",
                     kSettingsLayout + "insert into settings_v1 (devicetype, deviceid, GridTime, "
                                       "GridValues, BlackSheet) values (2, 9, 0, 1, 1);"),
              "");
    const QString extra = dir_.path() + "/extra";
    ASSERT_TRUE(QDir().mkpath(extra));
    ASSERT_EQ(sqlite(extra + "/z.db", styleRow(3, 1)), "");

    ASSERT_TRUE(cache_.SetUp(conf_));
    EXPECT_EQ(cache_.getGlobalSettings("defaultsFolder"), "");
    // The list also names a folder that does not exist. It must neither stop the import nor switch
    // the cache off.
    cache_.loadStandardDefaults({defaults_, program, dir_.path() + "/missing"});
    EXPECT_TRUE(cache_.IsOn()) << "a text file among the defaults is skipped";
    EXPECT_EQ(rows("select LineColor, Visible, SmoothRange from default_style_v2"), "2|0|0")
        << "the later file wins, its Visible flag included";
    EXPECT_EQ(rows("select GridTime, GridValues, BlackSheet from default_settings_v1"), "0|1|1");

    // The folder named by the global setting comes last, at the next start.
    cache_.setGlobalSettings("defaultsFolder", extra);
    // The extra folder is not in the list passed to this cache. It is known only from the global
    // setting stored in the file, and its z.db replaces the row left by the first import, giving
    // 3|1 and still one row.
    TSettingsCache next;
    ASSERT_TRUE(next.SetUp(conf_));
    next.loadStandardDefaults({defaults_, program});
    EXPECT_EQ(rows("select LineColor, Visible from default_style_v2"), "3|1");
    EXPECT_EQ(rows("select count(*) from default_style_v2"), "1");
}

TEST_F(SettingsCacheTest, GlobalSettingsComeBackAsStoredWithOneRowPerName)
{
    ASSERT_TRUE(cache_.SetUp(conf_));
    // The first two values look like numbers: a column with numeric affinity would turn 0012 into
    // 12 and 1e3 into 1000. The others cover leading blanks, an empty text, a path and letters
    // outside ASCII.
    const QString values[] = {"0012", "1e3", "  7", "", "/home/user/QUELT/data", "Grüße"};
    for (const QString& value : values) {
        cache_.setGlobalSettings("name", value);
        EXPECT_EQ(cache_.getGlobalSettings("name"), value);
    }
    EXPECT_EQ(rows("select count(*) from global_settings"), "1");
    // The type is checked on the stored value itself, because SQLite can hold a different type
    // than the column declares.
    EXPECT_EQ(rows("select typeof(value) from global_settings"), "text");
    cache_.updateGlobalSettings("other", "x"); // no row: nothing stored
    EXPECT_EQ(cache_.getGlobalSettings("other"), "");
    // A name that looks like SQL is a value like any other.
    cache_.setGlobalSettings("x'); drop table style_v2; --", "v");
    EXPECT_EQ(cache_.getGlobalSettings("x'); drop table style_v2; --"), "v");
    // If the name had been run as SQL, the table would be gone and the tool would return an error
    // text instead of 0.
    EXPECT_EQ(rows("select count(*) from style_v2"), "0");
}

// In SQLite a column declared as string has numeric affinity, so '0012' is stored as the integer
// 12 already when the old table is filled. The upgrade can turn that into the text 12 but cannot
// bring the zeros back.
TEST_F(SettingsCacheTest, GlobalSettingsOfAnOlderLayoutKeepTheirText)
{
    // The layout of caches made before the value column was declared text.
    ASSERT_EQ(sqlite(file(), "create table global_settings (id integer PRIMARY KEY AUTOINCREMENT, "
                             "settingname string, value string);"
                             "insert into global_settings (settingname, value) values "
                             "('defaultsFolder', '/srv/defaults'), ('digits', '0012'), "
                             "('empty', NULL);"),
              "");
    // The set-up changes the column types while the rows keep their ids, and a NULL stays NULL
    // instead of becoming an empty text.
    ASSERT_TRUE(cache_.SetUp(conf_));
    EXPECT_EQ(rows("select name, lower(type) from pragma_table_info('global_settings')"),
              "id|integer\nsettingname|text\nvalue|text");
    // What the program read before stays what it reads; the digits were lost on storing.
    EXPECT_EQ(rows("select id, settingname, value, typeof(value) from global_settings"),
              "1|defaultsFolder|/srv/defaults|text\n2|digits|12|text\n3|empty||null");
    EXPECT_EQ(cache_.getGlobalSettings("defaultsFolder"), "/srv/defaults");
    for (const QString& value : {QStringLiteral("0012"), QStringLiteral("1e3")}) {
        cache_.setGlobalSettings("digits", value);
        EXPECT_EQ(cache_.getGlobalSettings("digits"), value);
    }
    cache_.setGlobalSettings("new", "0.50");
    EXPECT_EQ(cache_.getGlobalSettings("new"), "0.50");
    // The pattern would also match a helper table whose name begins with global_settings, so a
    // count of 1 shows that the conversion leaves no such table behind.
    EXPECT_EQ(rows("select count(*) from sqlite_master where name like 'global_settings%'"), "1");
    // A second start finds nothing to upgrade.
    TSettingsCache again;
    ASSERT_TRUE(again.SetUp(conf_));
    EXPECT_EQ(again.getGlobalSettings("digits"), "1e3");
}

TEST_F(SettingsCacheTest, WithoutAFolderEveryOperationDoesNothing)
{
    const QString missing = dir_.path() + "/missing";
    // A null path and a path to a missing folder must behave alike: the set-up reports false,
    // writes are dropped, and reads give invalid or empty results.
    for (const QString& folder : {QString(), missing}) {
        TSettingsCache cache;
        EXPECT_FALSE(cache.SetUp(folder));
        EXPECT_FALSE(cache.IsOn());
        cache.setStyle(1, 1, 1, 1, style(1, true));
        cache.setGlobalSettings("a", "b");
        cache.loadStandardDefaults({defaults_});
        EXPECT_FALSE(cache.getStyle(1, 1, 1, 1, true).Valid);
        EXPECT_FALSE(cache.getSettings(1, 1, true).Valid);
        EXPECT_EQ(cache.getGlobalSettings("a"), "");
    }
    EXPECT_FALSE(QFile::exists(missing));
    // A cache file that is no database: the set-up fails and the cache stays off.
    QFile broken(file());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The content matters, because SQLite accepts an empty file as a new database. A block of x
    // has no valid database header and is refused.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    EXPECT_FALSE(cache_.SetUp(conf_));
    EXPECT_FALSE(cache_.IsOn());
}
