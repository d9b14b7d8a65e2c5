/*
 * Builds the application's top-level window from the action, menu and toolbar tables and keeps it
 * in step with the two state objects it owns, workspace_ and state_. Construction runs in a fixed
 * order, since each step looks up what earlier steps stored. Afterwards the workspace's signals
 * insert, remove and select tabs, and a tab click goes back to the workspace as its active page.
 * Changes of the active data or of an instrument operation update state_ first and then pass
 * through applyActionState, which copies the result onto the actions.
 */
#include "ui/main_window.h"

#include "core/i18n/translate.h"
#include "core/platform/debug_output.h"
#include "core/platform/environment.h"
#include "core/text/file_paths.h"
#include "core/text/format.h"
#include "core/widgets/window_size.h"
#include "ui/application_actions.h"
#include "ui/diagram_actions.h"
#include "ui/file_actions.h"
#include "ui/gamma_tools_actions.h"
#include "ui/instrument_actions.h"
#include "ui/instrument_page.h"
#include "ui/instrument_services.h"
#include "ui/live_value_actions.h"
#include "ui/logic/main_actions.h"
#include "ui/logic/shortcuts.h"
#include "ui/map_actions.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("TV4Main");
// The toolbar's captions: a language may give them shorter than the menus' so that every button
// fits at the window's default width.
const QString kToolbarContext = QStringLiteral("TV4Main.Toolbar");

// The design's minimum client size.
constexpr QSize kMinimumSize(828, 512);

// The welcome page: the program's picture with 100 pixels of margin.
QWidget* WelcomePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(100, 100, 100, 100);
    auto* image = new QLabel(page);
    // translateTexts finds the label by this name and uses the result without a null check, so
    // both places must keep the same name.
    image->setObjectName(QStringLiteral("imgWelcome"));
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QIcon(QStringLiteral(":/icons/apps/mkestra.svg")).pixmap(256, 256));
    layout->addWidget(image);
    return page;
}

} // namespace

TV4Main::TV4Main(const TMainWindowContext& services, QWidget* parent)
    : QMainWindow(parent), services_(services)
{
    setObjectName(QStringLiteral("V4Main"));
    setMinimumSize(kMinimumSize);
    ResizeToScreen(*this, DesignSize);
    workspace_.setTemporaryFolder(services_.instruments.temporaryFolder);

    pgcDevices = new QTabWidget(this);
    pgcDevices->setObjectName(QStringLiteral("pgcDevices"));
    tsWelcome = WelcomePage(pgcDevices);
    tsWelcome->setObjectName(QStringLiteral("tsWelcome"));
    // The tab gets no text here; translateTexts fills it in, so that a language change can do the
    // same.
    pgcDevices->addTab(tsWelcome, QString());
    setCentralWidget(pgcDevices);

    statInfo = new QStatusBar(this);
    statInfo->setObjectName(QStringLiteral("statInfo"));
    setStatusBar(statInfo);

    // The order matters: the menus and the toolbar look their actions up in actions_, and
    // translateTexts needs the menus, the toolbar and the welcome page to exist.
    createActions();
    createMenus();
    createToolbar();
    translateTexts();
    followWorkspace();
    // Controllers come last because they attach to actions by name. instruments_ stays null until
    // its controller is built, which is why applyActionState tests it.
    files_ = &addController<TFileActions>();
    addController<TApplicationActions>();
    instruments_ = &addController<TInstrumentActions>();
    addController<TLiveValueActions>();
    addController<TMapActions>();
    addController<TGammaToolsActions>();
    addController<TDiagramActions>();
}

TV4Main::~TV4Main()
{
    // Child objects are deleted by the base class destructor, after members such as workspace_ and
    // state_ are gone. Detaching here happens while those members still exist.
    instruments_->detachFromWindow();
}

QAction* TV4Main::action(const QString& name) const
{
    // An unknown name gives nullptr. The callers in this class use the result directly, so every
    // name they pass must be in the action table.
    return actions_.value(name, nullptr);
}

void TV4Main::createActions()
{
    for (const TMainActionDef& def : MainActions()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(def.Name));
        // A negative Shortcut means the action has none; otherwise it is an index into
        // IO_Shortcuts().
        if (def.Shortcut >= 0)
            action->setShortcut(QKeySequence(IO_Shortcuts().at(std::size_t(def.Shortcut))));
        if (*def.Icon)
            action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(def.Icon)));
        // Actions reached by their key combination alone belong to the window: a hidden action
        // would be disabled, and so would its shortcut.
        if (!*def.Caption)
            addAction(action);
        // The object name doubles as the lookup key, so renaming an action in the table means
        // changing the names used with action() too.
        actions_.insert(action->objectName(), action);
    }
    action(QStringLiteral("acUserClear"))->setEnabled(false);
}

void TV4Main::createMenus()
{
    for (const TMenuDef& def : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(QString());
        // One menu is stored per table row, separators not counted, so that translateTexts can
        // match menus_ to the table by index.
        menus_.append(menu);
        for (const TMenuEntry& entry : def.Entries) {
            if (*entry.Action)
                menu->addAction(action(QString::fromLatin1(entry.Action)));
            else
                menu->addSeparator();
        }
    }
}

void TV4Main::createToolbar()
{
    acXToolBar = addToolBar(QString());
    acXToolBar->setObjectName(QStringLiteral("acXToolBar"));
    acXToolBar->setMovable(false);
    acXToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const TMenuEntry& entry : MainToolbar()) {
        // An empty action name marks a separator, as in the menu table.
        if (!*entry.Action) {
            acXToolBar->addSeparator();
            continue;
        }
        acXToolBar->addAction(action(QString::fromLatin1(entry.Action)));
    }
}

void TV4Main::translateTexts()
{
    // An action's text is set in passes, and the later one wins: first the action table's caption,
    // then the caption of its menu entry. The toolbar's caption goes to the separate icon text and
    // leaves the menu text alone.
    for (const TMainActionDef& def : MainActions()) {
        QAction* target = action(QString::fromLatin1(def.Name));
        if (*def.Caption)
            target->setText(translate(kContext, def.Caption));
        if (*def.Hint) {
            target->setToolTip(translate(kContext, def.Hint));
            target->setStatusTip(translate(kContext, def.Hint));
        }
    }
    const auto& menus = MainMenus();
    for (std::size_t m = 0; m < menus.size(); ++m) {
        menus_.at(qsizetype(m))->setTitle(translate(kContext, menus[m].Caption));
        // The menu's own caption, accelerator included.
        for (const TMenuEntry& entry : menus[m].Entries)
            if (*entry.Action)
                action(QString::fromLatin1(entry.Action))
                    ->setText(translate(kContext, entry.Caption));
    }
    acXToolBar->setWindowTitle(translate(kContext, "Toolbar"));
    // A toolbar button shows the icon text: the toolbar's caption.
    for (const TMenuEntry& entry : MainToolbar())
        if (*entry.Action)
            action(QString::fromLatin1(entry.Action))
                ->setIconText(translate(kToolbarContext, entry.Caption));
    pgcDevices->setTabText(pgcDevices->indexOf(tsWelcome), translate(kContext, "Welcome"));
    // The picture links to the product page (the application actions make it a link).
    tsWelcome->findChild<QLabel*>(QStringLiteral("imgWelcome"))
        ->setToolTip(translate(kContext, "Click to visit mKestra product page!"));
    // This must follow the loop over the action table, which has just put the table's own hint on
    // the clock action.
    applyTimeHint();
}

void TV4Main::DisableDeviceActions()
{
    state_.beforeExecute();
    applyActionState();
}

void TV4Main::AfterDeviceOperation(const TInstrumentChoice& choice)
{
    state_.afterExecute(choice);
    applyActionState();
}

void TV4Main::UpdateDeviceActions(const TInstrumentChoice& choice)
{
    state_.update(choice);
    applyActionState();
}

void TV4Main::applyActionState()
{
    // The instrument actions are switched as a group first. The settings for acTime and
    // acUserClear come afterwards, so they override the group's value if either action belongs to
    // it.
    for (const TMainActionDef& def : MainActions()) {
        if (IsInstrumentCategory(def.Category))
            action(QString::fromLatin1(def.Name))->setEnabled(state_.instrumentActionsEnabled());
    }
    QAction* time = action(QStringLiteral("acTime"));
    time->setEnabled(state_.timeEnabled());
    time->setVisible(state_.timeVisible());
    applyTimeHint();
    action(QStringLiteral("acUserClear"))->setEnabled(state_.userClearEnabled());
    const TFileActionStates& files = state_.fileActions();
    action(QStringLiteral("acSave"))->setEnabled(files.Save);
    action(QStringLiteral("acSaveAs"))->setEnabled(files.SaveCopy);
    action(QStringLiteral("acExport"))->setEnabled(files.Export);
    action(QStringLiteral("acPrint"))->setEnabled(files.Print);
    if (instruments_)
        instruments_->applyChooserState();
}

void TV4Main::applyTimeHint()
{
    if (!state_.timeHintAutomatic())
        return;
    const QString hint =
        translate(kContext, "RTC is automatically set by the registration service");
    QAction* time = action(QStringLiteral("acTime"));
    time->setToolTip(hint);
    time->setStatusTip(hint);
}

void TV4Main::followWorkspace()
{
    // Tab 0 is the welcome page; the workspace's pages follow it in order.
    connect(&workspace_, &TWorkspace::pageAdded, this, [this](int page) {
        // The tab widget is the view's parent and so owns it. Page 0 becomes tab 1, page 1 becomes
        // tab 2.
        auto* view = new TInstrumentPage(workspace_, workspace_.page(page).ShortID,
                                         services_.viewSettings, pgcDevices);
        // Adding a page never makes it the active one.
        pgcDevices->insertTab(page + 1, view, view->windowTitle());
    });
    connect(&workspace_, &TWorkspace::pageRemoved, this, [this](int page) {
        // The page's own close button may be what emptied it: delete it once that handler ended.
        QWidget* view = pgcDevices->widget(page + 1);
        // removeTab takes the page out of the tab widget without deleting it. The view was fetched
        // beforehand because the index then belongs to the next tab.
        pgcDevices->removeTab(page + 1);
        view->deleteLater();
    });
    connect(&workspace_, &TWorkspace::activeChanged, this, [this] {
        // The two directions do not loop: a click on tab 2 activates page 1, and the
        // setCurrentIndex(2) that answers it changes nothing and so emits nothing. With no active
        // page the index is -1, which selects the welcome tab.
        pgcDevices->setCurrentIndex(workspace_.activePageIndex() + 1);
        activeDataChanged();
    });
    connect(&workspace_, &TWorkspace::dataSetChanged, this, &TV4Main::activeDataChanged);
    connect(pgcDevices, &QTabWidget::currentChanged, this,
            [this](int index) { workspace_.setActivePage(index - 1); });
}

void TV4Main::activeDataChanged()
{
    // The state must learn the new data source before applyActionState reads the file actions from
    // it.
    state_.activeDataChanged(workspace_.activeDataSet().Source);
    applyActionState();
}

TDiagramPanel* TV4Main::ActiveDiagram() const
{
    // Tab 0 is the welcome page.
    const TInstrumentPage* page = instrumentPage(workspace_.activePageIndex() + 1);
    return page ? page->ActiveDiagram() : nullptr;
}

TInstrumentPage* TV4Main::instrumentPage(int index) const
{
    // The cast gives nullptr for the welcome page, which is a plain QWidget, and for an index out
    // of range, where widget() itself returns nullptr.
    return qobject_cast<TInstrumentPage*>(pgcDevices->widget(index));
}

void TV4Main::changeEvent(QEvent* event)
{
    // Only the texts are set again; the actions, menus and tabs stay the same objects, so their
    // connections survive a language change.
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QMainWindow::changeEvent(event);
}

void TV4Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events also come when a hidden or minimized window returns; the title and the first
    // action state are set only once.
    if (shown_)
        return;
    shown_ = true;
    // The extension is dropped: a program file named "viewer.exe" gives a title starting with
    // "viewer - ".
    const QString program = ChangeFileExt(ExtractFileName(environment().programPath()), QString());
    setWindowTitle(Format(QStringLiteral("%s - %s"), {program, ProgramVersionText()}));
    activeDataChanged();
    DebugOutput(DebugArea::Ui, QStringLiteral("main window shown"));
}

void TV4Main::closeEvent(QCloseEvent* event)
{
    // An instrument operation is still pumping events: closing now would pull the window from
    // under it.
    if (!state_.mayClose()) {
        event->ignore();
        return;
    }
    // The workspace is asked only once no operation is running, and its refusal also keeps the
    // window open.
    if (!workspace_.mayCloseAll()) {
        event->ignore();
        return;
    }
    event->accept();
    // Quitting is requested explicitly, so it does not depend on this being the last open window.
    QCoreApplication::quit();
}
