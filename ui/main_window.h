#pragma once
// The main window: menus, toolbar and shortcuts built from the action tables, the page control
// with the welcome page and one view per page of the workspace, and the status bar showing the
// hints. The features are controllers that register their handlers against the actions; the
// rules of which action is enabled live in TMainActionState, this window only applies them.

#include "core/model/records.h"
#include "ui/logic/main_action_state.h"
#include "ui/logic/workspace.h"
#include "ui/main_controller.h"

#include <QHash>
#include <QMainWindow>
#include <cstdint>

class QAction;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TFileActions;
class TInstrumentActions;
class TInstrumentPage;

class TV4Main : public QMainWindow, public TMainWindowHost
{
    Q_OBJECT

public:
    // The client size the window opens with where the screen has room for it.
    static constexpr QSize DesignSize{1099, 696};

    // The services must outlive the window.
    explicit TV4Main(const TMainWindowContext& services, QWidget* parent = nullptr);
    ~TV4Main() override;

    // The controllers' view of the window.
    QAction* action(const QString& name) const override;
    QMainWindow& window() override { return *this; }
    TWorkspace& workspace() override { return workspace_; }
    const TMainWindowContext& services() const override { return services_; }
    const TMainActionState& actionState() const override { return state_; }
    TDiagramPanel* ActiveDiagram() const override;

    // Opening files and folders, also for the command line.
    TFileActions& files() const { return *files_; }
    // The instrument side (the start-up hooks its list up before the window shows).
    TInstrumentActions& instruments() const { return *instruments_; }
    // The controller of that type (tests, the start-up); nullptr when there is none.
    template <typename Controller> Controller* controller() const
    {
        return findChild<Controller*>(QString(), Qt::FindDirectChildrenOnly);
    }

    void DisableDeviceActions() override;
    void AfterDeviceOperation(const TInstrumentChoice& choice) override;
    void UpdateDeviceActions(const TInstrumentChoice& choice) override;

    // The view of the workspace page at a tab index; nullptr for the welcome page.
    TInstrumentPage* instrumentPage(int index) const override;

    QToolBar* acXToolBar = nullptr;
    QTabWidget* pgcDevices = nullptr;
    QWidget* tsWelcome = nullptr;
    QStatusBar* statInfo = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    template <typename Controller> Controller& addController()
    {
        return *new Controller(static_cast<TMainWindowHost&>(*this));
    }
    void createActions();
    void createMenus();
    void createToolbar();
    // The captions and hints of the actions, menus, toolbar and welcome page in the current
    // language: at creation and after each language change.
    void translateTexts();
    void followWorkspace();
    void applyActionState();
    // The clock action's hint when the registration service sets the clock.
    void applyTimeHint();
    // The active page or card changed: Save, Save Copy, Export and Print follow its data set.
    void activeDataChanged();

    TMainWindowContext services_;
    TWorkspace workspace_;
    QHash<QString, QAction*> actions_;
    QList<QMenu*> menus_; // in the order of the menu table
    TMainActionState state_;
    TFileActions* files_ = nullptr;
    TInstrumentActions* instruments_ = nullptr;
    bool shown_ = false;
};
