// The instrument chooser: the drop-down shows the list's entries with their state icons and
// hints, a pick marks the entry, and the pop-up menu offers scan, steal and hide remote devices.

#include "instrument/windows/instrument_list_frame.h"
#include "tests/support/scripted_dialog_service.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <map>

namespace {

// Feeds the instrument chooser from a fake Python session and checks what the drop-down, the menu
// and the session texts show. The helpers build nested TPyValue answers. ThreeDevices records each
// text it is given and, for a device-list text, calls the bound "answer" callback before run
// returns. The fixture connects list and session in SetUp; the tests then act on the combo box,
// the menu or timerTimer and compare the widgets and the recorded texts.
TPyValue Text(const QString& text)
{
    TPyValue value;
    value.kind = TPyValue::Kind::Text;
    value.text = text;
    return value;
}

// Fills the text as well as the number, so the value can be read either way.
TPyValue Integer(int number)
{
    TPyValue value;
    value.kind = TPyValue::Kind::Integer;
    value.integer = number;
    value.text = QString::number(number);
    return value;
}

TPyValue List(std::vector<TPyValue> items, TPyValue::Kind kind = TPyValue::Kind::List)
{
    TPyValue value;
    value.kind = kind;
    value.items = std::move(items);
    return value;
}

// A service of three devices: each device-list text answers with the four lists, other texts
// (scan, release) only count.
class ThreeDevices : public TPythonSession
{
public:
    void run(const QStringList& lines) override
    {
        texts << lines.join(QLatin1Char('\n'));
        // Only a device-list text is answered; a scan or another command is recorded and ends here
        // without a callback.
        if (!texts.back().contains(QStringLiteral("get_device_list")))
            return;
        // The four fields are the reserved flag, the program, the computer and the user, as the
        // hint "Occupied by anna @ pc7 with viewer" shows. A free device has empty strings in the
        // last three.
        const TPyValue free =
            List({Text("False"), Text(""), Text(""), Text("")}, TPyValue::Kind::Tuple);
        const TPyValue held =
            List({Text("True"), Text("viewer"), Text("pc7"), Text("anna")}, TPyValue::Kind::Tuple);
        // The lists run in parallel: position 1 of each gives Attic, A.1, the held record and
        // state 2. The lookup with at() throws if "answer" was not bound before the first
        // device-list text.
        bridges.at("answer")(
            List({List({Text("Cellar"), Text("Attic"), Text("Lab")}),
                  List({Text("C.1"), Text("A.1"), Text("L.1")}), List({free, held, free}),
                  List({Integer(1), Integer(2), Integer(6)})},
                 TPyValue::Kind::Tuple));
    }
    void setText(const QString&, const QString&) override {}
    void setInteger(const QString&, std::int64_t) override {}
    void bindVariable(const QString& name, std::function<void(const TPyValue&)> onChange) override
    {
        bridges[name] = std::move(onChange);
    }

    // Callbacks by variable name; binding the same name again replaces the earlier one.
    std::map<QString, std::function<void(const TPyValue&)>> bridges;
    QStringList texts;
};

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before Initialize so that the zero is already in place when the list starts to work
        // with the session.
        frame.list().settleMs = 0;
        frame.list().Initialize(service);
    }

    // Reads the icon name that the frame keeps as user data of each entry, since a QIcon itself
    // cannot be compared by name.
    QStringList iconNames() const
    {
        QStringList names;
        for (int i = 0; i < frame.combo()->count(); ++i)
            names << frame.combo()->itemData(i).toString();
        return names;
    }

    ScriptedDialogService dialogs;
    // Declared before the list and the frame, so it is destroyed after them and stays alive as
    // long as they can use it.
    ThreeDevices service;
    TInstrumentList list;
    TfrmInstrumentList frame{list};
};

TEST_F(FrameTest, ShowsTheEntriesWithStateIconsAndHints)
{
    ASSERT_EQ(frame.combo()->count(), 3);
    EXPECT_EQ(frame.combo()->itemText(1), QStringLiteral("Attic"));
    // The state numbers 1, 2 and 6 from the last answer list come back in the icon names, in entry
    // order.
    EXPECT_EQ(iconNames(), QStringList({"img1Available", "img2Reserved", "img6Unresponsive"}));
    EXPECT_FALSE(frame.combo()->itemIcon(0).isNull());
    EXPECT_EQ(frame.combo()->currentIndex(), 0);
    EXPECT_EQ(frame.combo()->toolTip(), QStringLiteral("Choose a measuring device"));
    EXPECT_EQ(frame.combo()->maxVisibleItems(), 35);

    // Qt emits activated only for a user's pick, not for setCurrentIndex, so the test emits the
    // signal itself to make the frame handle the choice.
    frame.combo()->setCurrentIndex(1);
    Q_EMIT frame.combo()->activated(1);
    EXPECT_EQ(frame.combo()->toolTip(), QStringLiteral("Occupied by anna @ pc7 with viewer"));
    EXPECT_EQ(frame.list().markedIds(), QStringList{"A.1"});

    // The selection survives the next refresh.
    frame.list().timerTimer();
    EXPECT_EQ(frame.combo()->currentIndex(), 1);
}

TEST_F(FrameTest, MenuOffersScanStealAndHideRemoteDevices)
{
    QStringList captions;
    for (const QAction* action : frame.menu()->actions())
        captions << action->text();
    EXPECT_EQ(captions, QStringList({"Scan for local devices", "Steal chosen device",
                                     "Hide remote devices"}));
    EXPECT_EQ(frame.contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(frame.combo()->contextMenuPolicy(), Qt::CustomContextMenu);

    // Position 2 relies on the caption order checked above. trigger() on a checkable action
    // toggles it, just as a click would.
    QAction* hide = frame.menu()->actions().at(2);
    ASSERT_TRUE(hide->isCheckable());
    hide->trigger();
    EXPECT_TRUE(frame.list().HideRemoteDevices);
    frame.list().timerTimer();
    EXPECT_TRUE(service.texts.back().startsWith("app_adapter.hide_remote_devices = True"));

    // The size before the click is the position of the first text the click adds, so at(before) is
    // the scan and back() the device-list request that follows it.
    const qsizetype before = service.texts.size();
    frame.menu()->actions().at(0)->trigger();
    EXPECT_EQ(service.texts.at(before), QStringLiteral("app_adapter.scan()"));
    EXPECT_TRUE(service.texts.back().contains("get_device_list"));
}

TEST_F(FrameTest, NoRefreshWhileTheDropDownIsOpen)
{
    frame.show();
    const qsizetype before = service.texts.size();
    frame.combo()->showPopup();
    // Counted after opening, so the refresh made by opening is included. With 1 text before, this
    // is 2; the timer leaves it at 2 while the list is open and makes it 3 once it is closed.
    const qsizetype texts = service.texts.size();
    EXPECT_EQ(texts, before + 1) << "opening the drop-down refreshes once";
    frame.list().timerTimer();
    EXPECT_EQ(service.texts.size(), texts);
    frame.combo()->hidePopup();
    frame.list().timerTimer();
    EXPECT_EQ(service.texts.size(), texts + 1);
}

} // namespace
