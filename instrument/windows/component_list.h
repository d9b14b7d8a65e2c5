#pragma once
// The component list: one collapsible panel per component of an instrument and, inside it, one
// value panel per sensor with the Modbus addresses of its current, average, minimum and maximum
// values and an Update button for each. A button asks the main window (through the single-value
// request) to read that value into the label of its row. The window is reused: each fill starts
// from an empty list.

#include "core/model/records.h"
#include "instrument/component_values.h"

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TButtonValueUpdate;

using TValueRequestSingle = std::function<void(TButtonValueUpdate* Source, const QString& DeviceID,
                                               std::uint8_t ComponentID, std::uint8_t SensorID,
                                               std::uint8_t MeasurandID, QLabel* valueField)>;

// Whether a module editor exists for a component type: the function that opens it for (device
// id, component index), or none.
using TComponentEditorOpener =
    std::function<void(const QString& deviceID, std::uint8_t componentIndex)>;
using TComponentEditorHook = std::function<TComponentEditorOpener(std::uint32_t componentType)>;

class TButtonValueUpdate : public QPushButton
{
    Q_OBJECT

public:
    explicit TButtonValueUpdate(QWidget* parent = nullptr);

    // Calls the request when every index, the device id, the label and the request are given.
    void Click();

    std::uint8_t _TOVRValueType = kNoTOVRIndex;
    std::uint8_t _TOVRValueIndex = kNoTOVRIndex;
    std::uint8_t _TOVRComponentIndex = kNoTOVRIndex;
    QString _deviceID;
    TValueRequestSingle _callback;
    QLabel* _ValueField = nullptr;
};

// The column titles above a component's value panels.
class TcomponentValueHeaderPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TcomponentValueHeaderPanel(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();

    QLabel* labels_[4] = {};
};

class TComponentValuePanel : public QWidget
{
    Q_OBJECT

public:
    TComponentValuePanel(std::uint8_t componentIndex, std::uint8_t valueIndex,
                         const QString& deviceID, const TValueRequestSingle& request,
                         QWidget* parent = nullptr);

    void setValueResult(const TMsgResponse& answer);
    const TMsgResponse& ValueResult() const { return _ValueResult; }
    std::uint8_t TOVRValueIndex() const { return _TOVRValueIndex; }
    std::uint8_t TOVRComponentIndex() const { return _TOVRComponentIndex; }

    QLabel* _lblName = nullptr;
    QLabel* _edtAddress[4] = {};
    TButtonValueUpdate* _btnUpdate[4] = {};
    QLabel* _edtValueText[4] = {};

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();

    QLabel* _lblType[4] = {};
    TMsgResponse _ValueResult;
    std::uint8_t _TOVRValueIndex;
    std::uint8_t _TOVRComponentIndex;
    QString _labeltext;
};

class TComponentPanel : public QWidget
{
    Q_OBJECT

public:
    TComponentPanel(std::uint8_t index, const TComponentInformation& information,
                    const QString& deviceID, const TValueRequestSingle& request,
                    const TComponentEditorHook& editorHook, QWidget* parent = nullptr);

    void addValue(std::uint8_t ATOVRComponentIndex, std::uint8_t ATOVRValueIndex,
                  const QString& Value, const TMsgResponse& AValueResult);

    const TComponentInformation& Information() const { return _information; }
    bool Empty() const { return _empty; }
    // A module editor opens the component ("Edit configuration...").
    bool Editable() const;
    std::uint8_t TOVRComponentIndex() const { return _TOVRComponentIndex; }
    QString caption() const;
    bool collapsed() const;
    void setCollapsed(bool collapsed);
    std::vector<TComponentValuePanel*> valuePanels() const;
    // The panel's context menu (the caller owns it); nullptr when it would be empty.
    QMenu* createContextMenu();

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    void updateCaption();
    TComponentEditorOpener editorOpener() const;

    TComponentInformation _information;
    std::uint8_t _TOVRComponentIndex;
    bool _empty = true;
    QString _deviceID;
    TValueRequestSingle _ValueRequest;
    TComponentEditorHook editorHook_;
    QToolButton* header_ = nullptr;
    QWidget* _pnlStackValues = nullptr;
    QVBoxLayout* stack_ = nullptr;
    QLabel* noSensors_ = nullptr;
};

class TTOVRComponentList : public QWidget
{
    Q_OBJECT

public:
    explicit TTOVRComponentList(QWidget* parent = nullptr);

    // Removes every component panel: each fill shows one instrument's components.
    void clear();
    void addComponent(std::uint8_t TOVRComponentIndex,
                      const TComponentInformation& ComponentInformation);
    // Nothing happens when no panel of that component exists.
    void addSensor(std::uint8_t TOVRComponentIndex, std::uint8_t TOVRSensorIndex,
                   const QString& Sensor, const TMsgResponse& SensorResult);
    // Hides the panels without sensors while "Hide Empty Components" is ticked; a component that
    // an editor opens stays, so that its "Edit configuration..." is always at hand.
    void applyHideEmpty();

    QString DeviceID() const { return _deviceID; }
    void setDeviceID(const QString& id) { _deviceID = id; }
    void setValueRequestSingle(const TValueRequestSingle& request)
    {
        _ValueRequestSingle = request;
    }
    // Installed by the main window once module editors exist.
    void setComponentEditorHook(const TComponentEditorHook& hook) { editorHook_ = hook; }

    std::vector<TComponentPanel*> componentPanels() const;

    QWidget* pnlMain = nullptr;
    QWidget* pnlFooder = nullptr;
    QCheckBox* chkHideEmpty = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void translateTexts();

    QScrollArea* scroll_ = nullptr;
    QWidget* _pnlGroupCategory = nullptr;
    QVBoxLayout* group_ = nullptr;
    QString _deviceID;
    TValueRequestSingle _ValueRequestSingle;
    TComponentEditorHook editorHook_;
};
