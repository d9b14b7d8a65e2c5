// The windows in German: every visible text that the catalogue translates must show its
// translation. A text still equal to its English catalogue key bypassed translate(), or was not
// re-translated after a language change.
#include "basicdata/windows/basic_data_window.h"
#include "core/i18n/dm_localizer.h"
#include "diagram/windows/track_style_dialog.h"
#include "exports/windows/export_progress_dialog.h"
#include "exports/windows/text_export_dialog.h"
#include "instrument/windows/communication_window.h"
#include "instrument/windows/component_list.h"
#include "instrument/windows/gamma_calibration_form.h"
#include "instrument/windows/login_window.h"
#include "instrument/windows/period_selection_form.h"
#include "instrument/windows/recent_values.h"
#include "instrument/windows/start_sampling_dialog.h"
#include "instrument/windows/users_create_dialog.h"
#include "instrument/windows/users_manager.h"
#include "modules/windows/analogue_input_window.h"
#include "modules/windows/calculator_window.h"
#include "modules/windows/i2c_window.h"
#include "modules/windows/module_settings_dialog.h"
#include "modules/windows/pulser_window.h"
#include "modules/windows/regulator_window.h"
#include "modules/windows/result_selection_form.h"
#include "modules/windows/status_input_window.h"
#include "modules/windows/transmitter_window.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/ui/main/window_services.h"
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// In a file of their own: their headers and the component editors' name different types alike.
std::unique_ptr<QWidget> MakeCalibrationToolForm();
std::unique_ptr<QWidget> MakeEfficiencyForm();

namespace {

// The English source texts that the German catalogue translates into something else.
QSet<QString> TranslatedKeys()
{
    QSet<QString> keys;
    QFile list(QStringLiteral(MKESTRA_GERMAN_LIST));
    // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns void. If
    // the list cannot be opened, the test is marked as failed here and the set stays empty.
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // A usable line has exactly four tab-separated fields, so the empty piece after a final
        // newline (one field) drops out. With "de-DE", some second field, "Open" and "Öffnen" the
        // key "Open" is kept. With "Name" in both text fields the line is skipped, because a text
        // that is the same in both languages cannot show whether it was translated.
        if (fields.size() == 4 && fields[0] == "de-DE" && !fields[3].isEmpty() &&
            fields[2] != fields[3])
            keys.insert(fields[2]);
    }
    return keys;
}

void addText(QStringList& texts, const QString& text)
{
    if (!text.isEmpty())
        texts << text;
}

// What a user reads in a window: captions, titles, tab texts, column titles, actions and hints.
QStringList VisibleTexts(QWidget& window)
{
    QStringList texts;
    // findChildren() searches the whole tree below the window but leaves out the window itself,
    // which is why it is put in front: its own title and actions count too.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        addText(texts, widget->windowTitle());
        addText(texts, widget->toolTip());
        // An action placed in a menu and in a toolbar is met once for each, and Qt derives an
        // unset icon text or tooltip from the action's text. One missed translation can therefore
        // appear several times in the result.
        for (QAction* action : widget->actions()) {
            addText(texts, action->text());
            addText(texts, action->iconText());
            addText(texts, action->toolTip());
        }
        if (auto* label = qobject_cast<QLabel*>(widget))
            addText(texts, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            addText(texts, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            addText(texts, group->title());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            addText(texts, menu->title());
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                addText(texts, tabs->tabText(i));
        // A column that was given no header item returns null and is skipped; the number Qt draws
        // in its place is no catalogue text.
        if (auto* table = qobject_cast<QTableWidget*>(widget))
            for (int i = 0; i < table->columnCount(); ++i)
                if (table->horizontalHeaderItem(i))
                    addText(texts, table->horizontalHeaderItem(i)->text());
        if (auto* tree = qobject_cast<QTreeWidget*>(widget); tree && tree->headerItem())
            for (int i = 0; i < tree->columnCount(); ++i)
                addText(texts, tree->headerItem()->text(i));
    }
    return texts;
}

using WindowFactory = std::function<std::unique_ptr<QWidget>(WindowServices&)>;

template <typename Window> WindowFactory make()
{
    return [](WindowServices&) { return std::make_unique<Window>(); };
}

// A component list showing one component with one sensor: its panels carry texts too.
std::unique_ptr<QWidget> MakeComponentList(WindowServices&)
{
    auto list = std::make_unique<TTOVRComponentList>();
    list->addComponent(0, TComponentInformation());
    list->addComponent(1, TComponentInformation());
    list->addSensor(1, 0, QStringLiteral("Radon"), TMsgResponse());
    return list;
}

// Each test gets its own localizer, key set and services. A test picks the culture with
// setCulture(), builds windows before or after that, and passes them to untranslated(). An empty
// result means that no collected text equals an English key with a different German translation.
class GermanTexts : public testing::Test
{
protected:
    void SetUp() override
    {
        // The call returns an error text, empty on success. A fatal failure in SetUp() makes
        // googletest skip the test body, so no window is examined without a catalogue.
        ASSERT_EQ(localizer_.SetCatalogueFile(QStringLiteral(MKESTRA_CATALOGUE)), QString());
    }

    // An ASSERT in this helper leaves only the helper: after a failed switch the calling test goes
    // on, already marked as failed.
    void setCulture(const char* culture)
    {
        ASSERT_TRUE(localizer_.SetCurrentCulture(QString::fromLatin1(culture)));
        // The windows re-translate on the posted language-change events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    // The window's texts that are English catalogue keys, each with the window's name.
    QStringList untranslated(const char* name, QWidget& window) const
    {
        QStringList found;
        // The whole text must equal a key, mnemonic ampersand included; a key that is only part of
        // a longer text is not reported.
        for (const QString& text : VisibleTexts(window))
            if (keys_.contains(text))
                found << QStringLiteral("%1: \"%2\"").arg(QLatin1String(name), text);
        return found;
    }

    TDMLocalizer localizer_;
    const QSet<QString> keys_ = TranslatedKeys();
    WindowServices services_;
};

struct WindowCase
{
    const char* name;
    WindowFactory factory;
    // The program keeps the window and shows it again, so a language change may find it open or
    // hidden; the others are made for one modal use each.
    bool kept;
};

// The table holds factories and not windows, because it is initialised before main() runs, when no
// QApplication exists and no widget may be made.
const WindowCase kWindows[] = {
    {"basic data", make<TBasicDataWindow>(), true},
    {"text export", make<TTextExportDialog>(), true},
    {"calibration tool", [](WindowServices&) { return MakeCalibrationToolForm(); }, true},
    {"efficiency", [](WindowServices&) { return MakeEfficiencyForm(); }, true},
    {"recent values",
     [](WindowServices& services) {
         return std::make_unique<TRecentValues>(services.instruments.operations);
     },
     true},
    {"component list", MakeComponentList, true},
    {"track style",
     [](WindowServices& services) { return std::make_unique<TTrackStyleDialog>(services.views); },
     true},
    {"users manager",
     [](WindowServices& services) {
         return std::make_unique<TusersManager>(services.instruments.exchange, QString(), 0, 1);
     },
     true},
    {"communication", make<TDataAccessForm>(), true},
    {"gamma calibration", make<TGammaCalibrationForm>(), true},
    {"period selection", make<TPeriodSelectionForm>(), false},
    {"start sampling", make<TStartSamplingDialog>(), false},
    {"users create", make<TUsersCreate>(), false},
    {"analogue input", make<TAIN_ConfigurationWindow>(), false},
    {"calculator", make<TCALC_ConfigurationWindow>(), false},
    {"i2c", make<TI2C_ConfigurationWindow>(), false},
    {"module settings", make<TModuleSettingsDialog>(), false},
    {"pulser", make<TPULSER_ConfigurationWindow>(), false},
    {"regulator", make<TVREG_ConfigurationWindow>(), false},
    {"result selection", make<TResultSelectionForm>(), false},
    {"status input", make<TDIN_ConfigurationWindow>(), false},
    {"transmitter", make<TTRMT_ConfigurationWindow>(), false},
};

} // namespace

// The culture is set before the first window is made, so this checks the texts set during
// construction. The leftovers of every window go into one list, which lets a single failure name
// them all.
TEST_F(GermanTexts, WindowsOpenedInGermanShowNoEnglishCatalogueText)
{
    setCulture("de-DE");
    QStringList found;
    for (const WindowCase& shown : kWindows) {
        const std::unique_ptr<QWidget> window = shown.factory(services_);
        found << untranslated(shown.name, *window);
    }
    TExportProgressDialog progress;
    found << untranslated("export progress", progress.dialog());
    TV4Main main(services_.context());
    found << untranslated("main window", main);
    EXPECT_EQ(found, QStringList());
}

// QToolBar moves the buttons that do not fit behind its extension arrow, where they are no longer
// visible. Captions differ in length between the languages, so both are measured, each in a new
// window.
TEST_F(GermanTexts, EveryToolbarButtonFitsAtTheDefaultSize)
{
    // The buttons' width depends on their icons, as in the program.
    Q_INIT_RESOURCE(icons);
    for (const char* culture : {"en-US", "de-DE"}) {
        SCOPED_TRACE(culture);
        setCulture(culture);
        TV4Main main(services_.context());
        main.show();
        // The test screen is smaller than a desktop's: give the window the size it opens with.
        main.resize(TV4Main::DesignSize);
        // The new size reaches the buttons only when the layout events have run; reading their
        // visibility earlier would test the old layout.
        QCoreApplication::processEvents();
        QStringList hidden;
        for (QAction* action : main.acXToolBar->actions()) {
            QWidget* button = main.acXToolBar->widgetForAction(action);
            // Separators and actions that are themselves invisible do not count. An action without
            // a button is reported just like one whose button is out of sight.
            if (!action->isSeparator() && action->isVisible() && !(button && button->isVisible()))
                hidden << action->iconText();
        }
        EXPECT_EQ(hidden, QStringList());
    }
}

// The reverse order of the first test: the windows exist before the culture changes, so only their
// reaction to the language-change event can turn the texts German. Those built for one modal use
// are left out.
TEST_F(GermanTexts, OpenWindowsFollowALanguageChange)
{
    TV4Main main(services_.context());
    std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> windows;
    for (const WindowCase& kept : kWindows)
        if (kept.kept)
            windows.emplace_back(kept.name, kept.factory(services_));
    // The switch proves something only if the start was English; anything else ends the test here.
    ASSERT_EQ(main.action("acOpen")->iconText(), "&Open");

    setCulture("de-DE");
    EXPECT_EQ(main.action("acOpen")->iconText(), "Ö&ffnen");
    EXPECT_EQ(main.pgcDevices->tabText(0), "Willkommen");
    QStringList found = untranslated("main window", main);
    for (const auto& [name, window] : windows)
        found << untranslated(name, *window);
    EXPECT_EQ(found, QStringList());

    // Switching back shows that a translated window still finds its English texts and does not
    // look up the German ones it displays.
    setCulture("en-US");
    EXPECT_EQ(main.action("acOpen")->iconText(), "&Open");
    EXPECT_EQ(main.pgcDevices->tabText(0), "Welcome");
}
