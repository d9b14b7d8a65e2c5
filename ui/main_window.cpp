#include "ui/main_window.h"

#include "core/i18n/translate.h"
#include "core/platform/debug_output.h"
#include "core/platform/dialog_service.h"
#include "core/platform/environment.h"
#include "core/text/file_paths.h"
#include "core/text/format.h"
#include "ui/instrument_page.h"
#include "ui/logic/card_closing.h"
#include "ui/logic/file_opening.h"
#include "ui/logic/file_placing.h"
#include "ui/logic/main_actions.h"
#include "ui/logic/shortcuts.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString kContext = QStringLiteral("TV4Main");

QString Tr(const char* text)
{
    return translate(kContext, QString::fromUtf8(text));
}

// The design's client size and its minimum.
constexpr QSize kDesignSize(1099, 696);
constexpr QSize kMinimumSize(828, 512);

// The welcome page: the program's picture with 100 pixels of margin.
QWidget* WelcomePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(100, 100, 100, 100);
    auto* image = new QLabel(page);
    image->setObjectName(QStringLiteral("imgWelcome"));
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QIcon(QStringLiteral(":/icons/apps/mkestra.svg")).pixmap(256, 256));
    layout->addWidget(image);
    return page;
}

// The instrument pages as the placing sees them.
class PagePlacing : public TPlacingTarget
{
public:
    PagePlacing(TV4Main& window, std::function<void(const TTOVR_FileContent&)> addPage)
        : window_(window), addPage_(std::move(addPage))
    {
    }
    int pageCount() const override { return window_.pgcDevices->count(); }
    bool offerDataSet(int index, const TTOVR_FileContent& content) override
    {
        TInstrumentPage* page = window_.instrumentPage(index);
        return page && page->loadData(content);
    }
    void addPage(const TTOVR_FileContent& content) override { addPage_(content); }

private:
    TV4Main& window_;
    std::function<void(const TTOVR_FileContent&)> addPage_;
};

// The cards of every instrument page, for the questions before the program closes.
class PageCards : public TCardCollection
{
public:
    explicit PageCards(TV4Main& window) : window_(window) {}
    int pageCount() const override { return window_.pgcDevices->count(); }
    int cardCount(int page) const override
    {
        const TInstrumentPage* p = window_.instrumentPage(page);
        return p ? p->cardCount() : 0;
    }
    bool notSaved(int page, int card) const override
    {
        return window_.instrumentPage(page)->card(card)->notSaved();
    }
    bool skip(int page, int card) const override
    {
        return window_.instrumentPage(page)->card(card)->Skip();
    }
    void showCard(int page, int card) override
    {
        window_.pgcDevices->setCurrentIndex(page);
        window_.instrumentPage(page)->setActiveCard(card);
    }
    bool saveCard(int page, int card) override
    {
        TInstrumentPage* p = window_.instrumentPage(page);
        if (p->onSaveRequest)
            p->onSaveRequest(*p);
        return !p->card(card)->notSaved();
    }

private:
    TV4Main& window_;
};

} // namespace

TV4Main::TV4Main(const TMainWindowServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services)
{
    setObjectName(QStringLiteral("V4Main"));
    resize(kDesignSize);
    setMinimumSize(kMinimumSize);

    pgcDevices = new QTabWidget(this);
    pgcDevices->setObjectName(QStringLiteral("pgcDevices"));
    tsWelcome = WelcomePage(pgcDevices);
    tsWelcome->setObjectName(QStringLiteral("tsWelcome"));
    pgcDevices->addTab(tsWelcome, Tr("Welcome"));
    setCentralWidget(pgcDevices);
    connect(pgcDevices, &QTabWidget::currentChanged, this, [this] { pgcDevicesChange(); });

    statInfo = new QStatusBar(this);
    statInfo->setObjectName(QStringLiteral("statInfo"));
    setStatusBar(statInfo);

    createActions();
    createMenus();
    createToolbar();
    createFileActions();
    createInstrumentList();
    connectInstrumentActions();
}

QAction* TV4Main::action(const QString& name) const
{
    return actions_.value(name, nullptr);
}

void TV4Main::createActions()
{
    for (const TMainActionDef& def : MainActions()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(def.Name));
        if (*def.Caption)
            action->setText(Tr(def.Caption));
        if (*def.Hint) {
            action->setToolTip(Tr(def.Hint));
            action->setStatusTip(Tr(def.Hint));
        }
        if (def.Shortcut >= 0)
            action->setShortcut(QKeySequence(IO_Shortcuts().at(std::size_t(def.Shortcut))));
        if (*def.Icon)
            action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(def.Icon)));
        // Actions reached by their key combination alone belong to the window: a hidden action
        // would be disabled, and so would its shortcut.
        if (!*def.Caption)
            addAction(action);
        actions_.insert(action->objectName(), action);
    }
    action(QStringLiteral("acUserClear"))->setEnabled(false);
    connect(action(QStringLiteral("acNextTab")), &QAction::triggered, this,
            [this] { cyclePage(1); });
    connect(action(QStringLiteral("acPrevTab")), &QAction::triggered, this,
            [this] { cyclePage(-1); });
    connect(action(QStringLiteral("acHandbook")), &QAction::triggered, this,
            [this] { openHandbook(); });
    // Next and previous file act on the active instrument page only.
    connect(action(QStringLiteral("acNextFile")), &QAction::triggered, this, [this] {
        if (TInstrumentPage* page = instrumentPage(pgcDevices->currentIndex()))
            page->NextFile();
    });
    connect(action(QStringLiteral("acPrevfile")), &QAction::triggered, this, [this] {
        if (TInstrumentPage* page = instrumentPage(pgcDevices->currentIndex()))
            page->PreviousFile();
    });
}

void TV4Main::createMenus()
{
    for (const TMenuDef& def : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(Tr(def.Caption));
        for (const TMenuEntry& entry : def.Entries) {
            if (!*entry.Action) {
                menu->addSeparator();
                continue;
            }
            QAction* target = action(QString::fromLatin1(entry.Action));
            // The menu's own caption, accelerator included.
            target->setText(Tr(entry.Caption));
            menu->addAction(target);
        }
    }
}

void TV4Main::createToolbar()
{
    acXToolBar = addToolBar(Tr("Toolbar"));
    acXToolBar->setObjectName(QStringLiteral("acXToolBar"));
    acXToolBar->setMovable(false);
    acXToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const TMenuEntry& entry : MainToolbar()) {
        if (!*entry.Action) {
            acXToolBar->addSeparator();
            continue;
        }
        QAction* target = action(QString::fromLatin1(entry.Action));
        // A toolbar button shows the icon text: the toolbar's caption.
        target->setIconText(Tr(entry.Caption));
        acXToolBar->addAction(target);
    }
    hideActionsWithoutWindow();
}

void TV4Main::hideActionsWithoutWindow()
{
    // The diagram's text export and print, the recent values and the component list have no
    // window yet: rather no buttons than buttons that do nothing. Their enabled state still
    // follows the rules, so they work once shown.
    for (const char* name : {"acExport", "acPrint", "acRecentValues", "acComponentList"})
        action(QString::fromLatin1(name))->setVisible(false);
    // A separator whose group is all hidden goes too.
    QAction* separator = nullptr;
    bool groupShown = false;
    for (QAction* item : acXToolBar->actions()) {
        if (!item->isSeparator()) {
            groupShown = groupShown || item->isVisible();
            continue;
        }
        if (separator && !groupShown)
            separator->setVisible(false);
        separator = item;
        groupShown = false;
    }
    if (separator && !groupShown)
        separator->setVisible(false);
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
    for (const TMainActionDef& def : MainActions()) {
        if (IsInstrumentCategory(def.Category))
            action(QString::fromLatin1(def.Name))->setEnabled(state_.instrumentActionsEnabled());
    }
    QAction* time = action(QStringLiteral("acTime"));
    time->setEnabled(state_.timeEnabled());
    time->setVisible(state_.timeVisible());
    if (state_.timeHintAutomatic()) {
        const QString hint = Tr("RTC is automatically set by the registration service");
        time->setToolTip(hint);
        time->setStatusTip(hint);
    }
    action(QStringLiteral("acUserClear"))->setEnabled(state_.userClearEnabled());
    const TFileActionStates& files = state_.fileActions();
    action(QStringLiteral("acSave"))->setEnabled(files.Save);
    action(QStringLiteral("acSaveAs"))->setEnabled(files.SaveCopy);
    action(QStringLiteral("acExport"))->setEnabled(files.Export);
    action(QStringLiteral("acPrint"))->setEnabled(files.Print);
    applyInstrumentListState();
}

void TV4Main::pgcDevicesChange()
{
    state_.activeDataChanged(GetActiveData().Source);
    applyActionState();
}

TInstrumentPage* TV4Main::instrumentPage(int index) const
{
    return qobject_cast<TInstrumentPage*>(pgcDevices->widget(index));
}

TTOVR_FileContent TV4Main::GetActiveData() const
{
    const TInstrumentPage* page = instrumentPage(pgcDevices->currentIndex());
    return page ? page->ActiveData() : TTOVR_FileContent();
}

void TV4Main::loadFile(const QString& fileName)
{
    openData({OpenMkbFileByName(fileName, fstDisk, trackStyler())}, false);
}

void TV4Main::startDirectory(const QString& folder, bool recursive)
{
    openData(loadDirectory(folder, recursive, trackStyler()), true);
}

void TV4Main::openData(const std::vector<TTOVR_FileContent>& list, bool skipError)
{
    PagePlacing placing(*this,
                        [this](const TTOVR_FileContent& content) { addInstrumentPage(content); });
    const QString failures = PlaceDataSets(list, placing);
    if (!failures.isEmpty() && !skipError)
        showMessageText(LoadFailureMessage(failures));
}

TInstrumentPage* TV4Main::addInstrumentPage(const TTOVR_FileContent& content)
{
    auto* page = new TInstrumentPage(viewSettings(), pgcDevices);
    page->onCardChange = [this](TInstrumentPage&) { pgcDevicesChange(); };
    page->onSaveRequest = [this](TInstrumentPage& asking) { SaveData(asking); };
    page->onEmptied = [this](TInstrumentPage& emptied) {
        pgcDevices->setTabVisible(pgcDevices->indexOf(&emptied), false);
    };
    page->loadData(content);
    // Adding a page never makes it the active one.
    pgcDevices->addTab(page, page->windowTitle());
    return page;
}

void TV4Main::cyclePage(int step)
{
    const int index = CycleIndex(pgcDevices->currentIndex(), pgcDevices->count(), step);
    if (index >= 0)
        pgcDevices->setCurrentIndex(index);
}

void TV4Main::openHandbook()
{
    if (FileExists(services_.manualPath))
        QDesktopServices::openUrl(QUrl::fromLocalFile(services_.manualPath));
    else
        action(QStringLiteral("acHandbook"))->setVisible(false);
}

void TV4Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    const QString program = ChangeFileExt(ExtractFileName(environment().programPath()), QString());
    setWindowTitle(Format(QStringLiteral("%s - %s"), {program, ProgramVersionText()}));
    pgcDevicesChange();
    action(QStringLiteral("acHandbook"))->setVisible(FileExists(services_.manualPath));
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
    PageCards cards(*this);
    if (!MayCloseAllCards(cards)) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}
