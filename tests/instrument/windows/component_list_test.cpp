// The component list's Update buttons: a button asks for its value only when it knows its
// instrument, indices and label; and sensors reach only the panel of their component.

#include "instrument/windows/component_list.h"
#include "tests/core/text/qstring_printer.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds the indices as int, wider than the callback's std::uint8_t, so that the default -1 cannot
// be mistaken for an index that was passed.
struct Request
{
    QString device;
    int component = -1;
    int sensor = -1;
    int measurand = -1;
};

} // namespace

TEST(ComponentListButton, AsksOnlyWithEverythingItNeeds)
{
    struct Case
    {
        const char* name;
        QString device;
        std::uint8_t component;
        std::uint8_t sensor;
        std::uint8_t type;
        bool label;
        bool asks;
    };
    // Each case after the first takes away exactly one thing, so a button that asks anyway points
    // to the one check that failed. kNoTOVRIndex stands for an index that is not set.
    const Case cases[] = {
        {"complete", "SIM.1", 3, 1, 2, true, true},
        {"no device id", "", 3, 1, 2, true, false},
        {"no component", "SIM.1", kNoTOVRIndex, 1, 2, true, false},
        {"no sensor", "SIM.1", 3, kNoTOVRIndex, 2, true, false},
        {"no type", "SIM.1", 3, 1, kNoTOVRIndex, true, false},
        {"no label", "SIM.1", 3, 1, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // List, label and button are made anew for every case, so no request or setting carries
        // over. The callback holds references to all three and must not be called after the round.
        std::vector<Request> asked;
        QLabel label;
        TButtonValueUpdate button;
        button._deviceID = c.device;
        button._TOVRComponentIndex = c.component;
        button._TOVRValueIndex = c.sensor;
        button._TOVRValueType = c.type;
        button._ValueField = c.label ? &label : nullptr;
        button._callback = [&](TButtonValueUpdate* source, const QString& device,
                               std::uint8_t component, std::uint8_t sensor, std::uint8_t measurand,
                               QLabel* field) {
            EXPECT_EQ(source, &button);
            EXPECT_EQ(field, &label);
            asked.push_back({device, component, sensor, measurand});
        };

        button.click();

        // The count is read straight after the click, so the callback has to run within click().
        // The assertion also guards the access to the first element below.
        ASSERT_EQ(asked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(asked[0].device, "SIM.1");
            // Component 3, sensor 1 and type 2 are all different, so swapped arguments would be
            // noticed.
            EXPECT_EQ(asked[0].component, 3);
            EXPECT_EQ(asked[0].sensor, 1);
            EXPECT_EQ(asked[0].measurand, 2);
        }
    }
}

TEST(ComponentList, SensorsReachOnlyThePanelOfTheirComponent)
{
    TTOVRComponentList list;
    list.setDeviceID(QStringLiteral("SIM.1"));
    TComponentInformation info;
    info.ComponentType = ctCounter;
    info.ComponentName = QStringLiteral("CNT");
    // 2 and 7 are component indices, not positions: the panels stand at positions 0 and 1. Both
    // get the same information, so only the index can lead a sensor to its panel.
    list.addComponent(2, info);
    list.addComponent(7, info);
    TMsgResponse answer;

    list.addSensor(7, 0, QStringLiteral("Test0"), answer);
    list.addSensor(9, 0, QStringLiteral("Test0"), answer); // no such component: nothing

    const std::vector<TComponentPanel*> panels = list.componentPanels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_TRUE(panels[0]->Empty());
    EXPECT_EQ(panels[0]->valuePanels().size(), 0u);
    EXPECT_FALSE(panels[1]->Empty());
    ASSERT_EQ(panels[1]->valuePanels().size(), 1u);
    // The device ID given to the list before the components were added must reach the buttons, as
    // they do not ask without one.
    EXPECT_EQ(panels[1]->valuePanels()[0]->_btnUpdate[3]->_deviceID, "SIM.1");

    list.chkHideEmpty->setChecked(true);
    // The list is never shown here, so isVisible() would be false for every panel. isHidden()
    // tells whether the panel itself was hidden.
    EXPECT_TRUE(panels[0]->isHidden());
    EXPECT_FALSE(panels[1]->isHidden());
    list.chkHideEmpty->setChecked(false);
    EXPECT_FALSE(panels[0]->isHidden());

    // The local vector still holds the old pointers after this, so the list is asked for its
    // panels again.
    list.clear();
    EXPECT_TRUE(list.componentPanels().empty());
}

// "Hide Empty Components" hides what shows nothing and offers nothing: a component without
// sensors that has an editor stays, or its "Edit configuration..." could not be reached.
TEST(ComponentList, HidingEmptyComponentsKeepsThoseWithAnEditor)
{
    TTOVRComponentList list;
    // The hook answers by component type. An empty opener means that there is no editor; the one
    // for the pulser does nothing, because the test only looks at whether it is offered.
    list.setComponentEditorHook([](std::uint32_t type) {
        return type == ctPulser ? TComponentEditorOpener([](const QString&, std::uint8_t) {})
                                : TComponentEditorOpener();
    });
    TComponentInformation pulser;
    pulser.ComponentType = ctPulser;
    TComponentInformation counter;
    counter.ComponentType = ctCounter;
    list.addComponent(0, pulser);
    list.addComponent(1, counter);

    // Ticked after the components were added, so the filter must act on panels that already exist.
    list.chkHideEmpty->setChecked(true);
    const std::vector<TComponentPanel*> panels = list.componentPanels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_FALSE(panels[0]->isHidden());
    // The panel counts as empty and still stays visible: the editor overrides the filter, it does
    // not change what Empty() reports.
    EXPECT_TRUE(panels[0]->Empty());
    EXPECT_TRUE(panels[1]->isHidden());
    // The caller owns the returned menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(panels[0]->createContextMenu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().value(0)->text(), QStringLiteral("Edit configuration..."));
}
