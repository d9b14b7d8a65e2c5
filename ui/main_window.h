#pragma once
// The main window: menus and toolbar built from the action tables, the page control with the
// welcome page (instrument pages follow it), and the status bar showing the hints. The rules of
// which action is enabled live in TMainActionState; this window only applies them.

#include "core/model/records.h"
#include "ui/logic/file_opening.h"
#include "ui/logic/main_action_state.h"
#include "ui/logic/save_loop.h"
#include "ui/main_window_services.h"
#include "ui/settings_cache_stores.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <map>
#include <vector>

class QAction;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TInstrumentPage;
class TInstrumentSession;
class TfrmInstrumentList;
class TusersManager;

class TV4Main : public QMainWindow
{
    Q_OBJECT

public:
    // The services must outlive the window.
    explicit TV4Main(const TMainWindowServices& services, QWidget* parent = nullptr);
    ~TV4Main() override;

    // The action of that name (its component name, e.g. "acOpen"); nullptr when there is none.
    QAction* action(const QString& name) const;
    const TMainActionState& actionState() const { return state_; }

    // The access routine's hooks around every instrument operation.
    void DisableDeviceActions();
    void AfterDeviceOperation(const TInstrumentChoice& choice);
    // A choice in the instrument chooser or a state change; no effect during an operation.
    void UpdateDeviceActions(const TInstrumentChoice& choice);

    // Instrument side (only with instrument services). Hooks the instrument list up: client
    // identity, service address, first device list (its question comes before the window
    // shows), refresh timer. Call once, before the window is first shown.
    void initInstrumentList();
    // Refreshes the instrument list at once, then re-evaluates the instrument actions.
    void UpdateDeviceActions();
    // After every change of the instrument list: drop-down width, state of the selection.
    void OnListChange();
    // What the chooser shows now, for the action state.
    TInstrumentChoice instrumentChoice() const;
    // The instrument chooser under the toolbar; nullptr without instrument services.
    TfrmInstrumentList* iLInstrumentListFrame = nullptr;

    // The active page or card changed: Save, Save Copy, Export and Print follow its data set.
    void pgcDevicesChange();

    // A data file from the command line ("--load"); failures are reported.
    void loadFile(const QString& fileName);
    // Every data file of a folder ("--loadDir"); failures are not reported.
    void startDirectory(const QString& folder, bool recursive);
    // Places every data set on the page of its instrument, new pages after the others (not
    // made active). Failures are listed in a message box unless skipError.
    void openData(const std::vector<TTOVR_FileContent>& list, bool skipError);

    // Open and Folder: the chosen data files, or every data file of the chosen folders.
    void OpenFiles(bool folderSelect);
    // Save and Save Copy, and an instrument page's save request: the page's active card is
    // saved under a name the user picks.
    void SaveData(TInstrumentPage& page);
    // The save dialog for a data set (empty when cancelled); also for keeping a read-out file.
    TSaveTargetDialog saveTargetDialog() const;
    // Gives the tracks of a data set read from a file their stored styles.
    TTrackStyler trackStyler() const;
    // The product page that the welcome picture opens.
    const QString& productPageUrl() const { return _Url; }

    // The instrument page at a page index; nullptr for the welcome page.
    TInstrumentPage* instrumentPage(int index) const;
    // The active card's data set of the active instrument page; source fstNone elsewhere.
    TTOVR_FileContent GetActiveData() const;

    QToolBar* acXToolBar = nullptr;
    QTabWidget* pgcDevices = nullptr;
    QWidget* tsWelcome = nullptr;
    QStatusBar* statInfo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolbar();
    void hideActionsWithoutWindow();
    void applyActionState();
    void cyclePage(int step);
    TInstrumentPage* addInstrumentPage(const TTOVR_FileContent& content);
    void openHandbook();
    // File and application actions (main_window_files.cpp).
    void createFileActions();
    void editConfiguration();
    TViewSettingsStore& viewSettings();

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

    TMainWindowServices services_;
    TUnkeptDiagramSettings unkeptSettings_;
    QString _Url;
    QHash<QString, QAction*> actions_;
    TMainActionState state_;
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
