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
#include <QPointer>
#include <cstdint>
#include <map>

class QAction;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TFileActions;
class TInstrumentPage;
class TInstrumentSession;
class TfrmInstrumentList;
class TusersManager;

class TV4Main : public QMainWindow, public TMainWindowHost
{
    Q_OBJECT

public:
    // The services must outlive the window.
    explicit TV4Main(const TMainWindowContext& services, QWidget* parent = nullptr);
    ~TV4Main() override;

    // The controllers' view of the window.
    QAction* action(const QString& name) const override;
    QMainWindow& window() override { return *this; }
    TWorkspace& workspace() override { return workspace_; }
    const TMainWindowContext& services() const override { return services_; }
    const TMainActionState& actionState() const override { return state_; }

    // Opening files and folders, also for the command line.
    TFileActions& files() const { return *files_; }
    // The controller of that type (tests, the start-up); nullptr when there is none.
    template <typename Controller> Controller* controller() const
    {
        return findChild<Controller*>(QString(), Qt::FindDirectChildrenOnly);
    }

    void DisableDeviceActions() override;
    void AfterDeviceOperation(const TInstrumentChoice& choice) override;
    void UpdateDeviceActions(const TInstrumentChoice& choice) override;

    // Instrument side. Hooks the instrument list up: client identity, service address, first
    // device list (its question comes before the window shows), refresh timer. Call once,
    // before the window is first shown.
    void initInstrumentList();
    // Refreshes the instrument list at once, then re-evaluates the instrument actions.
    void UpdateDeviceActions();
    // After every change of the instrument list: drop-down width, state of the selection.
    void OnListChange();
    // What the chooser shows now, for the action state.
    TInstrumentChoice instrumentChoice() const;
    // The instrument chooser under the toolbar.
    TfrmInstrumentList* iLInstrumentListFrame = nullptr;

    // The view of the workspace page at a tab index; nullptr for the welcome page.
    TInstrumentPage* instrumentPage(int index) const;

    QToolBar* acXToolBar = nullptr;
    QTabWidget* pgcDevices = nullptr;
    QWidget* tsWelcome = nullptr;
    QStatusBar* statInfo = nullptr;

protected:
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
    void hideActionsWithoutWindow();
    void followWorkspace();
    void applyActionState();
    // The active page or card changed: Save, Save Copy, Export and Print follow its data set.
    void activeDataChanged();

    // Instrument side (main_window_instruments.cpp).
    using TInstrumentCallback = void (TV4Main::*)(const TInstrumentSession& session,
                                                  std::uint8_t& Error);
    void createInstrumentList();
    void connectInstrumentActions();
    void executeOnInstrument(QAction* sender, TInstrumentCallback callback);
    void evaluateDeviceActions();
    void applyInstrumentListState();
    void closeCardShowing(const QString& file);
    void getDataCallback(const TInstrumentSession& session, std::uint8_t& Error);
    void deleteCallback(const TInstrumentSession& session, std::uint8_t& Error);
    void startCallback(const TInstrumentSession& session, std::uint8_t& Error);
    void stopCallback(const TInstrumentSession& session, std::uint8_t& Error);
    void timeCallback(const TInstrumentSession& session, std::uint8_t& Error);
    void manageUsersCallback(const TInstrumentSession& session, std::uint8_t& Error);
    void clearLoginCallback(const TInstrumentSession& session, std::uint8_t& Error);

    TMainWindowContext services_;
    TWorkspace workspace_;
    QHash<QString, QAction*> actions_;
    TMainActionState state_;
    TFileActions* files_ = nullptr;
    bool shown_ = false;

    // Instrument side.
    TLocalApplication _App;
    // Full path of the last temporary read-out file; cleared when Get Data starts.
    QString _lastFile;
    // The users window of each instrument id; the windows are children of this window.
    std::map<QString, QPointer<TusersManager>> _userManager;
    int cbbsize = 0;
    int _lastState = 0;
    // The registration-service client started; without it the window has no instruments.
    bool instrumentListReady_ = false;
};
