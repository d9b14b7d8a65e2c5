#pragma once
// The main window's live values as a controller: Recent Values opens the recent-values window
// for the instrument chosen in the chooser and scans it; Components reads the selected
// instrument's components with their sensor answers into the component list; an Update button
// of the list reads one value of its instrument. Both windows are created once and reused.
// The instrument work is plain functions (ui/logic/live_values.h); each operation shows its
// failure once.

#include "instrument/instrument_operations.h"
#include "ui/logic/live_values.h"
#include "ui/main_controller.h"

#include <QString>
#include <cstdint>

class QLabel;
class TButtonValueUpdate;
class TInstrumentSession;
class TRecentValues;
class TTOVRComponentList;

class TLiveValueActions : public TMainController
{
    Q_OBJECT

public:
    explicit TLiveValueActions(TMainWindowHost& host);

    TRecentValues& recentValues() const { return *recentValues_; }
    TTOVRComponentList& componentList() const { return *componentList_; }

private:
    void recentValuesAction();
    void componentListAction();
    std::uint8_t componentListCallback(const TInstrumentSession& session);
    void valueRequestSingle(TButtonValueUpdate* Source, const QString& DeviceID,
                            std::uint8_t ComponentID, std::uint8_t SensorID,
                            std::uint8_t MeasurandID, QLabel* valueField);
    // Status texts on the main window's status bar (and the recent-values window's) and the
    // busy cursor.
    TLiveProgress progress(bool recentValuesToo) const;
    std::uint8_t execute(QObject* sender, const TInstrumentAction& action, const QString& devId);

    TRecentValues* recentValues_ = nullptr;
    TTOVRComponentList* componentList_ = nullptr;
};
