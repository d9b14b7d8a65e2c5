#pragma once
// A feature of the main window (files, instruments, exports, ...): it registers handlers for the
// actions of the action table by their names and works on the workspace and the services. The
// window creates each controller once, as its child, and owns nothing else of the feature.

#include "ui/main_window_context.h"

#include <QObject>
#include <functional>

class QAction;
class QMainWindow;
class TDiagramPanel;
class TFileCard;
class TInstrumentPage;
class TMainActionState;
class TWorkspace;
struct TInstrumentChoice;

// What the main window gives its controllers.
class TMainWindowHost
{
public:
    virtual ~TMainWindowHost() = default;
    // The action of that name (e.g. "acOpen"); nullptr for a name the action table lacks.
    virtual QAction* action(const QString& name) const = 0;
    virtual QMainWindow& window() = 0;
    virtual TWorkspace& workspace() = 0;
    virtual const TMainWindowContext& services() const = 0;
    virtual const TMainActionState& actionState() const = 0;
    // The view of the page at a tab index (the workspace's page + 1); nullptr for the welcome
    // page. The window makes it before its controllers hear of a new page.
    virtual TInstrumentPage* instrumentPage(int index) const = 0;
    // The diagram of the active page's active card; nullptr without one.
    virtual TDiagramPanel* ActiveDiagram() const = 0;
    // The access routine's hooks around every instrument operation, and a choice in the
    // instrument chooser (no effect during an operation): the window applies the action state.
    virtual void DisableDeviceActions() = 0;
    virtual void AfterDeviceOperation(const TInstrumentChoice& choice) = 0;
    virtual void UpdateDeviceActions(const TInstrumentChoice& choice) = 0;
};

class TMainController : public QObject
{
    Q_OBJECT

public:
    explicit TMainController(TMainWindowHost& host);

protected:
    // Runs `handler` whenever the action of that name is triggered.
    void onAction(const char* name, std::function<void()> handler);
    QAction* action(const char* name) const;
    // Runs `onCard` for every file card of every page, those there now and those added later.
    void followCards(std::function<void(TFileCard* card)> onCard);

    TMainWindowHost& host() const { return host_; }
    TWorkspace& workspace() const { return host_.workspace(); }
    const TMainWindowContext& services() const { return host_.services(); }

private:
    TMainWindowHost& host_;
};
