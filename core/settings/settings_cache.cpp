/*
 * Stores diagram settings in one SQLite file through connections that live for a single operation.
 * The read and write methods hand a lambda to runOperation, which opens a Connection, runs the
 * lambda and logs whatever the helpers throw; SetUp and importFile open their own. fileName_ is
 * the switch they share: SetUp fills it once the tables stand, a cache error during an import
 * clears it, and while it is empty nothing is read or written. SetUp therefore comes first, then
 * loadStandardDefaults, whose rows getStyle and getSettings copy into the user's tables on first
 * demand.
 */
#include "core/settings/settings_cache.h"

#include "core/platform/debug_output.h"
#include "core/text/file_paths.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace {

// The only table names that ever reach a statement.
const QString kStyle = QStringLiteral("style_v2");
// Both default tables have the layout of the user's tables. importFile reads a default database
// under the user's table names and writes into these, so an ordinary cache file can itself serve
// as a default database.
const QString kDefaultStyle = QStringLiteral("default_style_v2");
const QString kSettings = QStringLiteral("settings_v1");
const QString kDefaultSettings = QStringLiteral("default_settings_v1");
const QString kGlobal = QStringLiteral("global_settings");

// In milliseconds: a statement that meets another connection's lock waits up to 5 seconds before
// it fails.
const QString kBusyTimeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");

// An error of a statement; `inCache` tells the cache's from a default database's.
class ESqlError : public std::runtime_error
{
public:
    // The text is kept as UTF-8, which is why the handlers read what() back with fromUtf8. The
    // flag decides whether importFile switches the cache off or only skips the file.
    ESqlError(const QString& message, bool inCache)
        : std::runtime_error(message.toStdString()), inCache_(inCache)
    {
    }
    bool inCache() const { return inCache_; }

private:
    bool inCache_;
};

void debug(const QString& text)
{
    DebugOutput(DebugArea::Settings, text);
}

// One open database for the lifetime of the object, removed from Qt's registry afterwards.
class Connection
{
public:
    Connection(const QString& name, const QString& file, bool readOnly) : name_(name)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db.setDatabaseName(file);
            db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;") + kBusyTimeout
                                          : kBusyTimeout);
            if (!db.open()) {
                // The error text is taken before the handle is let go, and the handle is let go
                // before removeDatabase, which warns about a connection still in use.
                const QString message = db.lastError().text();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name_);
                throw ESqlError(message, !readOnly);
            }
        }
        if (!readOnly) {
            // The encoding only takes effect while the file has no table yet.
            run(QStringLiteral("PRAGMA encoding = \"UTF-16le\""));
            // SQLite does not keep these two settings in the file, so they are set again on each
            // opening.
            run(QStringLiteral("PRAGMA synchronous = FULL"));
            run(QStringLiteral("PRAGMA locking_mode = NORMAL"));
        }
    }
    ~Connection()
    {
        {
            // The local handle must be gone when removeDatabase runs, hence the inner block.
            // Queries must be gone too: callers declare them after the Connection, so they are
            // destroyed before it.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Looks the handle up by name instead of keeping it as a member, which would still be alive
    // when the destructor removes the name. The false stops Qt from reopening a closed connection.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    bool inCache() const { return !db().connectOptions().contains(QStringLiteral("READONLY")); }

    // A prepared statement with its values bound in order.
    QSqlQuery exec(const QString& statement, const QVariantList& values = {}) const
    {
        // Values are bound by position, so their order must follow the question marks. Preparing
        // and running both throw on failure. The returned query stands before its first row and
        // needs next() before a value is read.
        QSqlQuery query(db());
        if (!query.prepare(statement))
            throw ESqlError(query.lastError().text(), inCache());
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw ESqlError(query.lastError().text(), inCache());
        return query;
    }
    void run(const QString& statement) const { exec(statement); }

private:
    QString name_;
};

// device() and track() give the bound values for kSettingsKeyWhere and kStyleKeyWhere; the order
// of their lists must match the columns there.
struct Key
{
    qint64 devicetype = 0;
    qint64 deviceid = 0;
    qint64 componentid = 0;
    qint64 subcomponentid = 0;

    QVariantList device() const { return {devicetype, deviceid}; }
    QVariantList track() const { return {devicetype, deviceid, componentid, subcomponentid}; }
};

// The device type's low byte; the serial number's low 16 bits as 0..65535, whether the 16-bit
// value came widened with its sign or not.
Key makeKey(std::uint32_t deviceType, std::uint32_t deviceNumber, std::uint8_t component = 0,
            std::uint8_t subComponent = 0)
{
    // Example: device number -2 arrives as 0xFFFFFFFE or 0x0000FFFE, and both give deviceid 65534;
    // device type 0x0105 gives devicetype 5. Without the masks one instrument could own two sets
    // of rows.
    return {deviceType & 0xFFu, deviceNumber & 0xFFFFu, component, subComponent};
}

const QString kStyleKeyWhere = QStringLiteral(
    " where devicetype = ? and deviceid = ? and componentid = ? and subcomponentid = ?");
const QString kSettingsKeyWhere = QStringLiteral(" where devicetype = ? and deviceid = ?");

void createStyleTable(const Connection& c, const QString& table)
{
    // This is the layout without SmoothRange and CalculateIntegral. New tables get these two from
    // upgradeStyleTable as well, so it has to run after the creation before writeStyle can name
    // those columns.
    c.run(QStringLiteral(
              "create table if not exists %1 (id integer PRIMARY KEY AUTOINCREMENT, "
              "devicetype integer NOT NULL, deviceid integer, componentid integer, "
              "subcomponentid integer, LineColor integer, LineWidth integer, LineStyle integer, "
              "YAxisPosition integer, AutoScale boolean, ScaleMinimum real, ScaleMaximum real, "
              "Visible boolean)")
              .arg(table));
}

// Adds the columns that older layouts lack.
void upgradeStyleTable(const Connection& c, const QString& table)
{
    QStringList columns;
    QSqlQuery info = c.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (info.next())
        columns << info.value(QStringLiteral("name")).toString();
    if (!columns.contains(QStringLiteral("SmoothRange")))
        c.run(
            QStringLiteral("alter table %1 add column SmoothRange integer Default 0;").arg(table));
    if (!columns.contains(QStringLiteral("CalculateIntegral")))
        c.run(QStringLiteral("alter table %1 add column CalculateIntegral boolean Default FALSE;")
                  .arg(table));
}

void createSettingsTable(const Connection& c, const QString& table)
{
    c.run(QStringLiteral("create table if not exists %1 (id integer PRIMARY KEY AUTOINCREMENT, "
                         "devicetype integer NOT NULL, deviceid integer NOT NULL, "
                         "GridTime boolean, GridValues boolean, BlackSheet boolean)")
              .arg(table));
}

// The value column is declared text: a declared "string" would give it numeric affinity, and
// a stored "0012" would come back as 12.
void createGlobalTable(const Connection& c)
{
    c.run(QStringLiteral("create table if not exists %1 (id integer PRIMARY KEY AUTOINCREMENT, "
                         "settingname text, value text)")
              .arg(kGlobal));
}

// A cache from before the value column was declared text still has "string" columns, whose
// numeric affinity turns a stored "0012" into 12. Its rows move into a table with text columns,
// each value as the program read it so far; the whole move is undone when a step fails.
void upgradeGlobalTable(const Connection& c)
{
    QSqlQuery info = c.exec(QStringLiteral("PRAGMA table_info(%1)").arg(kGlobal));
    bool textColumns = true;
    while (info.next()) {
        // The id column is left out of the test. One other column of another type is enough to
        // start the move: settingname text with value string gives false, while TEXT in capitals
        // still counts as text.
        if (info.value(QStringLiteral("name")).toString() != QStringLiteral("id"))
            textColumns =
                textColumns && info.value(QStringLiteral("type"))
                                       .toString()
                                       .compare(QStringLiteral("text"), Qt::CaseInsensitive) == 0;
    }
    if (textColumns)
        return;
    const QString old = kGlobal + QStringLiteral("_old");
    QSqlDatabase db = c.db();
    if (!db.transaction())
        throw ESqlError(db.lastError().text(), true);
    try {
        c.run(QStringLiteral("alter table %1 rename to %2").arg(kGlobal, old));
        createGlobalTable(c);
        // Rows are read into memory first, and the inner block ends the select before the drop,
        // since SQLite refuses to drop a table that a running statement still reads.
        QList<QVariantList> rows;
        {
            QSqlQuery row = c.exec(
                QStringLiteral("select id, settingname, value from %1 order by id").arg(old));
            // NULL stays NULL rather than becoming an empty text. A number goes over as its text:
            // a 12 that was once 0012 arrives as "12", the zeros being lost already.
            const auto asText = [&row](int column) {
                return row.isNull(column) ? QVariant() : QVariant(row.value(column).toString());
            };
            while (row.next())
                rows << QVariantList{row.value(0), asText(1), asText(2)};
        }
        for (const QVariantList& values : rows)
            c.exec(QStringLiteral("insert into %1 (id, settingname, value) values (?, ?, ?)")
                       .arg(kGlobal),
                   values);
        c.run(QStringLiteral("drop table %1").arg(old));
    } catch (const std::exception&) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw ESqlError(db.lastError().text(), true);
}

TTrackStyle styleOfRow(const QSqlQuery& row)
{
    // Columns are fetched by name because the row may come from a default database with another
    // column order. The byte-sized members keep only the low eight bits: a stored LineWidth of 258
    // reads as 2.
    const QSqlRecord record = row.record();
    TTrackStyle style;
    style.LineStyle = 0;
    style.Valid = true;
    style.LineColor = row.value(QStringLiteral("LineColor")).toInt();
    style.LineWidth = static_cast<std::uint8_t>(row.value(QStringLiteral("LineWidth")).toUInt());
    style.LineStyle = static_cast<std::uint8_t>(row.value(QStringLiteral("LineStyle")).toUInt());
    style.YAxisPosition =
        static_cast<std::uint8_t>(row.value(QStringLiteral("YAxisPosition")).toUInt());
    style.AutoScale = row.value(QStringLiteral("AutoScale")).toBool();
    style.ScaleMinimum = row.value(QStringLiteral("ScaleMinimum")).toDouble();
    style.ScaleMaximum = row.value(QStringLiteral("ScaleMaximum")).toDouble();
    style.Visible = row.value(QStringLiteral("Visible")).toBool();
    // upgradeStyleTable runs on the cache only, so a default database of an older layout may lack
    // these columns. The member then keeps the value TTrackStyle starts with.
    if (record.indexOf(QStringLiteral("SmoothRange")) >= 0)
        style.SmoothRange = row.value(QStringLiteral("SmoothRange")).toInt();
    if (record.indexOf(QStringLiteral("CalculateIntegral")) >= 0)
        style.CalculateIntegral = row.value(QStringLiteral("CalculateIntegral")).toBool();
    return style;
}

std::optional<TTrackStyle> readStyle(const Connection& c, const QString& table, const Key& key)
{
    // Ids grow with each insert, so if a key has several rows the oldest is read. writeStyle
    // updates all rows of a key, so this one is up to date. An empty result means no row; a failed
    // statement throws.
    QSqlQuery row = c.exec(QStringLiteral("select * from %1").arg(table) + kStyleKeyWhere +
                               QStringLiteral(" order by id limit 1"),
                           key.track());
    if (!row.next())
        return std::nullopt;
    return styleOfRow(row);
}

bool rowExists(const Connection& c, const QString& table, const QString& where,
               const QVariantList& key)
{
    QSqlQuery row = c.exec(QStringLiteral("select id from %1").arg(table) + where, key);
    return row.next();
}

// Inserts a row, or updates every row of the key; the update leaves Visible as stored unless
// `withVisible`.
void writeStyle(const Connection& c, const QString& table, const Key& key, const TTrackStyle& s,
                bool withVisible)
{
    // These seven values keep their order in both statements below, but what surrounds them
    // differs. The insert binds the key first, then these, then Visible, SmoothRange and
    // CalculateIntegral, 14 in all. The update binds these, SmoothRange, CalculateIntegral,
    // Visible if asked for, and the key last, 13 or 14 in all.
    const QVariantList values = {s.LineColor, s.LineWidth,    s.LineStyle,   s.YAxisPosition,
                                 s.AutoScale, s.ScaleMinimum, s.ScaleMaximum};
    if (!rowExists(c, table, kStyleKeyWhere, key.track())) {
        c.exec(
            QStringLiteral("insert into %1 (devicetype, deviceid, componentid, subcomponentid, "
                           "LineColor, LineWidth, LineStyle, YAxisPosition, AutoScale, "
                           "ScaleMinimum, ScaleMaximum, Visible, SmoothRange, CalculateIntegral) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table),
            key.track() + values + QVariantList{s.Visible, s.SmoothRange, s.CalculateIntegral});
        return;
    }
    const QString visible = withVisible ? QStringLiteral(", Visible = ?") : QString();
    QVariantList bound = values + QVariantList{s.SmoothRange, s.CalculateIntegral};
    if (withVisible)
        bound << s.Visible;
    c.exec(QStringLiteral("update %1 set LineColor = ?, LineWidth = ?, LineStyle = ?, "
                          "YAxisPosition = ?, AutoScale = ?, ScaleMinimum = ?, ScaleMaximum = ?, "
                          "SmoothRange = ?, CalculateIntegral = ?%2")
                   .arg(table, visible) +
               kStyleKeyWhere,
           bound + key.track());
}

std::optional<RSettings> readSettings(const Connection& c, const QString& table, const Key& key)
{
    QSqlQuery row =
        c.exec(QStringLiteral("select GridTime, GridValues, BlackSheet from %1").arg(table) +
                   kSettingsKeyWhere + QStringLiteral(" order by id limit 1"),
               key.device());
    if (!row.next())
        return std::nullopt;
    // The flags are filled by position, so the select list, these indexes and the member order of
    // RSettings have to agree. All are booleans, so a swap would compile and go unnoticed.
    return RSettings{true, row.value(0).toBool(), row.value(1).toBool(), row.value(2).toBool()};
}

void writeSettings(const Connection& c, const QString& table, const Key& key, const RSettings& s)
{
    const QVariantList flags = {s.GridTime, s.GridValues, s.BlackSheet};
    if (rowExists(c, table, kSettingsKeyWhere, key.device()))
        c.exec(QStringLiteral("update %1 set GridTime = ?, GridValues = ?, BlackSheet = ?")
                       .arg(table) +
                   kSettingsKeyWhere,
               flags + key.device());
    else
        c.exec(QStringLiteral("insert into %1 (devicetype, deviceid, GridTime, GridValues, "
                              "BlackSheet) values (?, ?, ?, ?, ?)")
                   .arg(table),
               key.device() + flags);
}

} // namespace

TSettingsCache::TSettingsCache()
{
    // The object's address in hex keeps the names apart among caches alive at the same time: an
    // object at 0x7f10 gets ConfigSource-7f10. There are two names because importFile holds the
    // cache and a default database open together. No file is touched yet; the cache stays off
    // until SetUp.
    const QString id = QString::number(reinterpret_cast<quintptr>(this), 16);
    connectionName_ = QStringLiteral("ConfigSource-") + id;
    defaultsName_ = QStringLiteral("DefaultSource-") + id;
}

TSettingsCache::~TSettingsCache() = default;

namespace {

// The frame of every operation: nothing without a cache file; any error goes to the debug
// output behind `prefix`.
template <typename Operation>
void runOperation(const QString& file, const QString& connection, const QString& prefix,
                  Operation&& operation)
{
    if (file.isEmpty())
        return;
    try {
        // Opened inside the try, so a file that cannot be opened is logged like a failed
        // statement. The connection closes when the block ends. Operations must not be nested: an
        // inner one would register the same connection name while the outer still uses it. After
        // an error the caller's result keeps what it held before.
        const Connection c(connection, file, false);
        operation(c);
    } catch (const std::exception& e) {
        debug(prefix + QString::fromUtf8(e.what()));
    }
}

} // namespace

bool TSettingsCache::SetUp(const QString& folder)
{
    // The cache is off from here until the last step succeeds, so a failed SetUp also ends the use
    // of a cache that was set up before.
    fileName_.clear();
    if (folder.isEmpty() || !DirectoryExists(folder))
        return false;
    const QString file = PathJoin(ExcludeTrailingPathDelimiter(folder), kFileName);
    try {
        const Connection c(connectionName_, file, false);
        // An upgrade that fails leaves the table usable with the columns it has.
        const auto createAndUpgrade = [&](const QString& table) {
            createStyleTable(c, table);
            try {
                upgradeStyleTable(c, table);
            } catch (const std::exception& e) {
                debug(QStringLiteral("UpdateStyleTable (") + folder + QStringLiteral(")") +
                      QString::fromUtf8(e.what()));
            }
        };
        createAndUpgrade(kStyle);
        createSettingsTable(c, kSettings);
        createGlobalTable(c);
        // A failed move is only logged. Nothing of it is kept, so the old table is still there
        // under the same names and later calls can use it.
        try {
            upgradeGlobalTable(c);
        } catch (const std::exception& e) {
            debug(QStringLiteral("UpdateGlobalTable (") + folder + QStringLiteral(")") +
                  QString::fromUtf8(e.what()));
        }
        createAndUpgrade(kDefaultStyle);
        createSettingsTable(c, kDefaultSettings);
    } catch (const std::exception& e) {
        debug(QStringLiteral("SetConfigPath (") + folder + QStringLiteral(")") +
              QString::fromUtf8(e.what()));
        return false;
    }
    fileName_ = file;
    return true;
}

void TSettingsCache::loadStandardDefaults(const QStringList& folders)
{
    if (!IsOn())
        return;
    QStringList candidates = folders;
    // This opens and closes the cache by itself, before the first import. The folder goes last in
    // the list, so its files win over those of the given folders.
    const QString extra = getGlobalSettings(QStringLiteral("defaultsFolder"));
    if (!extra.isEmpty())
        candidates << extra;
    for (const QString& folder : candidates) {
        if (folder.isEmpty() || !DirectoryExists(folder))
            continue;
        // Sorted, so that which file wins for a key does not depend on the file system.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& name : files) {
            // With a.db and b.db both holding a style for one track, the style from b.db stays.
            // Nothing is cleared beforehand, so a default row whose file has gone remains.
            importFile(QDir(folder).filePath(name));
            if (!IsOn())
                return;
        }
    }
}

void TSettingsCache::importFile(const QString& filename)
{
    try {
        const Connection source(defaultsName_, filename, true);
        const Connection cache(connectionName_, fileName_, false);
        QStringList tables;
        // SQLite reads the file only with the first statement, so a file that is no database fails
        // here and not on opening. A file of zero bytes counts as an empty database: the list
        // stays empty and the import ends without writing a row.
        QSqlQuery list = source.exec(QStringLiteral(
            "select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"));
        while (list.next())
            tables << list.value(0).toString();
        // One transaction per file: a file is imported whole or not at all.
        if (!cache.db().transaction())
            throw ESqlError(cache.db().lastError().text(), true);
        if (tables.contains(kStyle)) {
            QSqlQuery rows = source.exec(QStringLiteral("select * from %1;").arg(kStyle));
            while (rows.next()) {
                const Key key{rows.value(QStringLiteral("devicetype")).toLongLong(),
                              rows.value(QStringLiteral("deviceid")).toLongLong(),
                              rows.value(QStringLiteral("componentid")).toLongLong(),
                              rows.value(QStringLiteral("subcomponentid")).toLongLong()};
                // The check for an existing row sees what this transaction has already written, so
                // a key that occurs twice in the file ends as one row with the last values.
                // Visible is taken over too, unlike in setStyle.
                writeStyle(cache, kDefaultStyle, key, styleOfRow(rows), true);
            }
            // next() returns false at the end and also on a read error. Without this check a file
            // read halfway would be committed.
            if (rows.lastError().isValid())
                throw ESqlError(rows.lastError().text(), false);
        }
        if (tables.contains(kSettings)) {
            QSqlQuery rows = source.exec(QStringLiteral("select * from %1;").arg(kSettings));
            while (rows.next()) {
                const Key key{rows.value(QStringLiteral("devicetype")).toLongLong(),
                              rows.value(QStringLiteral("deviceid")).toLongLong()};
                writeSettings(cache, kDefaultSettings, key,
                              RSettings{true, rows.value(QStringLiteral("GridTime")).toBool(),
                                        rows.value(QStringLiteral("GridValues")).toBool(),
                                        rows.value(QStringLiteral("BlackSheet")).toBool()});
            }
            if (rows.lastError().isValid())
                throw ESqlError(rows.lastError().text(), false);
        }
        if (!cache.db().commit())
            throw ESqlError(cache.db().lastError().text(), true);
    } catch (const ESqlError& e) {
        debug(QStringLiteral("loadDefaultsFile (") + filename + QStringLiteral(")") +
              QString::fromUtf8(e.what()));
        // A file that is no database is skipped; a cache that cannot be written is off.
        if (e.inCache())
            SwitchOff();
    }
}

TTrackStyle TSettingsCache::getStyle(const TTOVR_ModuleID& Device, const TTrack& Track,
                                     bool loadDefault)
{
    return getStyle(Device.DeviceType, Device.DeviceNumber, Track.ComponentIndex,
                    Track.ComponentSubIndex, loadDefault);
}

TTrackStyle TSettingsCache::getStyle(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                                     std::uint8_t ComponentIndex, std::uint8_t ComponentSubIndex,
                                     bool loadDefault)
{
    TTrackStyle result;
    result.LineStyle = 0;
    const Key key = makeKey(DeviceType, DeviceNumber, ComponentIndex, ComponentSubIndex);
    runOperation(fileName_, connectionName_, QStringLiteral("GetStyle: "),
                 [&](const Connection& c) {
                     // The user's row comes first. Once a default has been copied, a later change
                     // in the default table no longer reaches this track.
                     if (const auto style = readStyle(c, kStyle, key)) {
                         result = *style;
                     } else if (loadDefault) {
                         if (const auto fallback = readStyle(c, kDefaultStyle, key)) {
                             // The copy is stored before the result is set: if storing throws, the
                             // caller gets no style at all, not one that was never saved. No user
                             // row exists at this point, so this is an insert.
                             writeStyle(c, kStyle, key, *fallback, true);
                             result = *fallback;
                         }
                     }
                 });
    return result;
}

void TSettingsCache::setStyle(const TTOVR_ModuleID& Device, const TTrack& Track,
                              const TTrackStyle& style)
{
    setStyle(Device.DeviceType, Device.DeviceNumber, Track.ComponentIndex, Track.ComponentSubIndex,
             style);
}

void TSettingsCache::setStyle(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                              std::uint8_t ComponentIndex, std::uint8_t ComponentSubIndex,
                              const TTrackStyle& style)
{
    const Key key = makeKey(DeviceType, DeviceNumber, ComponentIndex, ComponentSubIndex);
    runOperation(fileName_, connectionName_, QStringLiteral("setStyle: "),
                 [&](const Connection& c) { writeStyle(c, kStyle, key, style, false); });
}

void TSettingsCache::updateStyle(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                                 std::uint8_t ComponentIndex, std::uint8_t ComponentSubIndex,
                                 const TTrackStyle& style)
{
    const Key key = makeKey(DeviceType, DeviceNumber, ComponentIndex, ComponentSubIndex);
    runOperation(fileName_, connectionName_, QStringLiteral("updateStyle: "),
                 [&](const Connection& c) {
                     // writeStyle would insert a missing row, so this check is what makes the call
                     // an update only.
                     if (rowExists(c, kStyle, kStyleKeyWhere, key.track()))
                         writeStyle(c, kStyle, key, style, false);
                 });
}

void TSettingsCache::updateVisible(const TTOVR_ModuleID& Device, const TTrack& Track, bool visible)
{
    const Key key = makeKey(Device.DeviceType, Device.DeviceNumber, Track.ComponentIndex,
                            Track.ComponentSubIndex);
    runOperation(
        fileName_, connectionName_, QStringLiteral("updateVisible: "), [&](const Connection& c) {
            // A track without a row matches nothing, which SQLite does not count as an error, so
            // no check is needed first.
            c.exec(QStringLiteral("update %1 set Visible = ?").arg(kStyle) + kStyleKeyWhere,
                   QVariantList{visible} + key.track());
        });
}

RSettings TSettingsCache::getSettings(const TTOVR_ModuleID& Device, bool loadDefault)
{
    return getSettings(Device.DeviceType, Device.DeviceNumber, loadDefault);
}

RSettings TSettingsCache::getSettings(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                                      bool loadDefault)
{
    RSettings result;
    const Key key = makeKey(DeviceType, DeviceNumber);
    runOperation(fileName_, connectionName_, QStringLiteral("GetStyle: "),
                 [&](const Connection& c) {
                     // Works like getStyle: the user's row, else a default that is stored first
                     // and then returned. With loadDefault false this only reads.
                     if (const auto settings = readSettings(c, kSettings, key)) {
                         result = *settings;
                     } else if (loadDefault) {
                         if (const auto fallback = readSettings(c, kDefaultSettings, key)) {
                             writeSettings(c, kSettings, key, *fallback);
                             result = *fallback;
                         }
                     }
                 });
    return result;
}

void TSettingsCache::setSettings(const TTOVR_ModuleID& Device, const RSettings& settings)
{
    setSettings(Device.DeviceType, Device.DeviceNumber, settings);
}

void TSettingsCache::setSettings(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                                 const RSettings& settings)
{
    const Key key = makeKey(DeviceType, DeviceNumber);
    runOperation(fileName_, connectionName_, QStringLiteral("setSettings:"),
                 [&](const Connection& c) { writeSettings(c, kSettings, key, settings); });
}

void TSettingsCache::updateSettings(std::uint32_t DeviceType, std::uint32_t DeviceNumber,
                                    const RSettings& settings)
{
    const Key key = makeKey(DeviceType, DeviceNumber);
    runOperation(fileName_, connectionName_, QStringLiteral("updateGridTime"),
                 [&](const Connection& c) {
                     if (rowExists(c, kSettings, kSettingsKeyWhere, key.device()))
                         writeSettings(c, kSettings, key, settings);
                 });
}

namespace {

// Updates one flag column of an instrument's stored view settings.
void updateFlag(const QString& file, const QString& connection, const QString& prefix,
                const QString& column, const TTOVR_ModuleID& device, bool enabled)
{
    const Key key = makeKey(device.DeviceType, device.DeviceNumber);
    runOperation(file, connection, prefix, [&](const Connection& c) {
        // A column name cannot be bound, so it is put into the text; the callers pass fixed names
        // only. The new flag is bound before the key.
        c.exec(QStringLiteral("update %1 set %2 = ?").arg(kSettings, column) + kSettingsKeyWhere,
               QVariantList{enabled} + key.device());
    });
}

} // namespace

void TSettingsCache::updateGridTime(const TTOVR_ModuleID& Device, bool enabled)
{
    // Changes one column and leaves the other two as stored, whereas setSettings and
    // updateSettings write all three.
    updateFlag(fileName_, connectionName_, QStringLiteral("updateGridTime"),
               QStringLiteral("GridTime"), Device, enabled);
}

void TSettingsCache::updateGridValues(const TTOVR_ModuleID& Device, bool enabled)
{
    updateFlag(fileName_, connectionName_, QStringLiteral("updateGridValues"),
               QStringLiteral("GridValues"), Device, enabled);
}

void TSettingsCache::updateBlackSheet(const TTOVR_ModuleID& Device, bool enabled)
{
    updateFlag(fileName_, connectionName_, QStringLiteral("updateBlackSheet"),
               QStringLiteral("BlackSheet"), Device, enabled);
}

QString TSettingsCache::getGlobalSettings(const QString& settingname)
{
    // An absent name, a stored empty text and a failed read all give an empty string; callers
    // cannot tell them apart.
    QString result;
    runOperation(fileName_, connectionName_, QStringLiteral("getGlobalSettings: "),
                 [&](const Connection& c) {
                     QSqlQuery row =
                         c.exec(QStringLiteral("select value from %1 where settingname = ? "
                                               "order by id limit 1")
                                    .arg(kGlobal),
                                {settingname});
                     if (row.next())
                         result = row.value(0).toString();
                     debug(QStringLiteral("Get: %1 -> %2 ").arg(settingname, result));
                 });
    return result;
}

void TSettingsCache::setGlobalSettings(const QString& settingname, const QString& value)
{
    // One row per name, also when the stored value is empty.
    bool present = false;
    runOperation(fileName_, connectionName_, QStringLiteral("setGlobalSettings: "),
                 [&](const Connection& c) {
                     present = rowExists(c, kGlobal, QStringLiteral(" where settingname = ?"),
                                         {settingname});
                     if (!present) {
                         c.exec(QStringLiteral("insert into %1 (settingname, value) values (?, ?)")
                                    .arg(kGlobal),
                                {settingname, value});
                         debug(QStringLiteral("Set: %1 -> %2 ").arg(settingname, value));
                     }
                 });
    // Done after runOperation has returned, because updateGlobalSettings opens a connection under
    // the same name. When the cache is off or the check failed, `present` is still false and
    // nothing more happens.
    if (present)
        updateGlobalSettings(settingname, value);
}

void TSettingsCache::updateGlobalSettings(const QString& settingname, const QString& value)
{
    runOperation(
        fileName_, connectionName_, QStringLiteral("updateGlobalSettings"),
        [&](const Connection& c) {
            // Every row with the name gets the value, so duplicates cannot disagree; an unknown
            // name changes nothing.
            c.exec(QStringLiteral("update %1 set value = ? where settingname = ?").arg(kGlobal),
                   {value, settingname});
        });
}
