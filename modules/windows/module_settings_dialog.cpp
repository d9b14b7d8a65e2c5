/*
 * Puts module settings into widgets for editing, while a model object holds the rules and the
 * accepted values. Load builds a new model, writes its fields into the controls and then sets
 * which controls are visible and enabled. OK collects the controls into one field set and offers
 * it to the model, which either takes it or names the control to correct. Edit runs this modally
 * and copies the result to the caller only after acceptance. The store of last valid texts belongs
 * to one load and has to be seeded after the controls are filled.
 */
#include "modules/windows/module_settings_dialog.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "modules/windows/result_selection_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

constexpr int kNarrowField = 80;
constexpr int kWideField = 200;
constexpr int kSourceField = 110;
// Wider than the number fields: the items ("periodical", "4...20mA") need their arrow's room.
constexpr int kComboField = 100;
constexpr int kButtonWidth = 110;

const QString kContext = QStringLiteral("TModuleSettingsDialog");

// Until a caller loads its own, the dialog shows the settings of an empty configuration.
const TTOVR_Configuration& emptyConfiguration()
{
    // Created at the first call and kept until the program ends, so the reference stays valid for
    // a model that goes on using it after the constructor has returned.
    static const auto configuration = std::make_unique<const TTOVR_Configuration>();
    return *configuration;
}

// Hands the same pointer back, so a widget can be created, named and sized inside a member
// initialiser. The object name is more than a label: okClick looks up the refused control by it. A
// width of 0 leaves the size to the layout.
template <typename Widget> Widget* named(Widget* widget, const char* name, int width = 0)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        widget->setFixedWidth(width);
    return widget;
}

QLabel* groupCaption(const char* source, QWidget* parent)
{
    auto* label = new QLabel(translate(kContext, source), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The position of an item is its meaning: Load selects by index and fields() returns the index,
// while the translated text is only shown. In the range boxes "4...20mA" is therefore 1 in every
// language, and reordering the list would change what stored settings mean.
QComboBox* comboBox(const char* name, std::initializer_list<const char*> items, QWidget* parent)
{
    auto* box = named(new QComboBox(parent), name, kComboField);
    for (const char* item : items)
        box->addItem(translate(kContext, item));
    return box;
}

QTimeEdit* timePicker(const char* name, QWidget* parent)
{
    auto* picker = named(new QTimeEdit(parent), name, kNarrowField);
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    return picker;
}

// setText leaves the cursor at the end, which scrolls a long text so that its beginning is cut
// off. Moving the cursor to 0 shows the text from its first character.
void setLineText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

// A source caption is longer than its field: the tip shows all of it.
void showSource(QLineEdit* edit, const QString& text)
{
    setLineText(edit, text);
    edit->setToolTip(text);
}

} // namespace

// The model is created ahead of the controls, so the methods can use model_ without a null check
// even before a caller loads anything. The widgets get the dialog as parent and Qt deletes them
// with it.
TModuleSettingsDialog::TModuleSettingsDialog(QWidget* parent)
    : QDialog(parent), model_(std::make_unique<TModuleSettingsModel>(
                           emptyConfiguration(), TModuleSettings{}, TWiFiAccess{})),
      AutoStartCheckBox(
          named(new QCheckBox(translate(kContext, "Automatic start"), this), "AutoStartCheckBox")),
      SynchronStartTimePicker(timePicker("SynchronStartTimePicker", this)),
      DisplayOffEdit(named(new QLineEdit(this), "DisplayOffEdit", kNarrowField)),
      ClockSwitchModeComboBox(
          comboBox("ClockSwitchModeComboBox", {"deactivated", "Clockswitch", "periodical"}, this)),
      ClockSwitchLabel1(named(new QLabel(this), "ClockSwitchLabel1")),
      ClockSwitchLabel2(named(new QLabel(this), "ClockSwitchLabel2")),
      ClockSwitchLabel3(named(new QLabel(this), "ClockSwitchLabel3")),
      ClockSwitchOnTimePicker(timePicker("ClockSwitchOnTimePicker", this)),
      ClockSwitchOffTimePicker(timePicker("ClockSwitchOffTimePicker", this)),
      ClockSwitchDelayEdit(named(new QLineEdit(this), "ClockSwitchDelayEdit", kNarrowField)),
      ClockSwitchOnTimeEdit(named(new QLineEdit(this), "ClockSwitchOnTimeEdit", kNarrowField)),
      ClockSwitchOffTimeEdit(named(new QLineEdit(this), "ClockSwitchOffTimeEdit", kNarrowField)),
      PortModeComboBox(named(new QComboBox(this), "PortModeComboBox", kWideField)),
      BusAddressEdit(named(new QLineEdit(this), "BusAddressEdit", kNarrowField)),
      WiFiSSIDEdit(named(new QLineEdit(this), "WiFiSSIDEdit", kWideField)),
      WiFiPasswordEdit(named(new QLineEdit(this), "WiFiPasswordEdit", kWideField)),
      ServerNameEdit(named(new QLineEdit(this), "ServerNameEdit", kWideField)),
      PortNumberEdit(named(new QLineEdit(this), "PortNumberEdit", kNarrowField)),
      ChangeWiFiSettingsCheckBox(
          named(new QCheckBox(translate(kContext, "Change WiFi Settings"), this),
                "ChangeWiFiSettingsCheckBox")),
      Loop1SourceEdit(named(new QLineEdit(this), "Loop1SourceEdit", kSourceField)),
      Loop2SourceEdit(named(new QLineEdit(this), "Loop2SourceEdit", kSourceField)),
      Loop1SourceSelectButton(
          named(new QPushButton(QStringLiteral("..."), this), "Loop1SourceSelectButton", 25)),
      Loop2SourceSelectButton(
          named(new QPushButton(QStringLiteral("..."), this), "Loop2SourceSelectButton", 25)),
      Loop1MinEdit(named(new QLineEdit(this), "Loop1MinEdit", kNarrowField)),
      Loop2MinEdit(named(new QLineEdit(this), "Loop2MinEdit", kNarrowField)),
      Loop1MaxEdit(named(new QLineEdit(this), "Loop1MaxEdit", kNarrowField)),
      Loop2MaxEdit(named(new QLineEdit(this), "Loop2MaxEdit", kNarrowField)),
      Loop1RangeComboBox(
          comboBox("Loop1RangeComboBox", {"0...20mA", "4...20mA", "0...24mA"}, this)),
      Loop2RangeComboBox(
          comboBox("Loop2RangeComboBox", {"0...20mA", "4...20mA", "0...24mA"}, this)),
      CancelButton(named(new QPushButton(translate(kContext, "Cancel"), this), "CancelButton",
                         kButtonWidth)),
      OkButton(named(new QPushButton(translate(kContext, "OK"), this), "OkButton", kButtonWidth))
{
    setObjectName(QStringLiteral("ModuleSettingsDialog"));
    setWindowTitle(translate(kContext, "Module Settings"));
    WiFiPasswordEdit->setEchoMode(QLineEdit::Password);
    // The source captions come from the model, at Load or after a pick, so they can be read here
    // but not typed.
    Loop1SourceEdit->setReadOnly(true);
    Loop2SourceEdit->setReadOnly(true);
    OkButton->setDefault(true);

    // Two blocks side by side: module and COM2 settings left, clock switch and current loops
    // right; the clock switch's time pickers and second counts share their rows.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    // Column 3 holds no widget. It is the gap of 20 pixels between the left block in columns 0 to
    // 2 and the right block in columns 4 to 6.
    grid->setColumnMinimumWidth(3, 20);
    auto label = [this](const char* source) {
        return new QLabel(translate(kContext, source), this);
    };
    // Joins an edit and its "..." button without a gap, and the stretch keeps the pair at the left
    // of its cell. The row has no parent yet; addLayout passes it to the grid.
    auto source = [](QLineEdit* edit, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(edit);
        row->addWidget(button);
        row->addStretch();
        return row;
    };
    grid->addWidget(groupCaption("Module settings", this), 0, 0, 1, 3);
    grid->addWidget(AutoStartCheckBox, 1, 0, 1, 3);
    grid->addWidget(label("Synchronised start at:"), 2, 0);
    grid->addWidget(SynchronStartTimePicker, 2, 1);
    grid->addWidget(label("Display off [sec.]"), 3, 0);
    grid->addWidget(DisplayOffEdit, 3, 1);
    grid->setRowMinimumHeight(4, 20);
    grid->addWidget(groupCaption("COM2 Port Settings", this), 5, 0, 1, 3);
    grid->addWidget(label("Port mode"), 6, 0);
    grid->addWidget(PortModeComboBox, 6, 1, 1, 2);
    grid->addWidget(label("Bus address"), 7, 0);
    grid->addWidget(BusAddressEdit, 7, 1);
    grid->addWidget(label("WiFi SSID"), 8, 0);
    grid->addWidget(WiFiSSIDEdit, 8, 1, 1, 2);
    grid->addWidget(label("WiFi Password"), 9, 0);
    grid->addWidget(WiFiPasswordEdit, 9, 1, 1, 2);
    grid->addWidget(label("Server name/IP address"), 10, 0);
    grid->addWidget(ServerNameEdit, 10, 1, 1, 2);
    grid->addWidget(label("Port number"), 11, 0);
    grid->addWidget(PortNumberEdit, 11, 1);
    grid->addWidget(ChangeWiFiSettingsCheckBox, 11, 2);

    grid->addWidget(groupCaption("Clock switch settings", this), 0, 4, 1, 3);
    grid->addWidget(label("Clock switch mode"), 1, 4);
    grid->addWidget(ClockSwitchModeComboBox, 1, 5);
    grid->addWidget(ClockSwitchLabel1, 2, 4);
    grid->addWidget(ClockSwitchOnTimePicker, 2, 5);
    // Lies in the same cell as the time picker added just before, so the two must not be visible
    // together. ClockSwitchModeComboBoxSelect decides which one shows. Row 3 is shared in the same
    // way, while the edit in row 4 has its cell to itself.
    grid->addWidget(ClockSwitchDelayEdit, 2, 5);
    grid->addWidget(ClockSwitchLabel2, 3, 4);
    grid->addWidget(ClockSwitchOffTimePicker, 3, 5);
    grid->addWidget(ClockSwitchOnTimeEdit, 3, 5);
    grid->addWidget(ClockSwitchLabel3, 4, 4);
    grid->addWidget(ClockSwitchOffTimeEdit, 4, 5);
    grid->addWidget(groupCaption("Current loop settings", this), 5, 4, 1, 3);
    grid->addWidget(label("Current loop 1"), 6, 5);
    grid->addWidget(label("Current loop 2"), 6, 6);
    grid->addWidget(label("Data source"), 7, 4);
    grid->addLayout(source(Loop1SourceEdit, Loop1SourceSelectButton), 7, 5);
    grid->addLayout(source(Loop2SourceEdit, Loop2SourceSelectButton), 7, 6);
    grid->addWidget(label("Lower range limit"), 8, 4);
    grid->addWidget(Loop1MinEdit, 8, 5);
    grid->addWidget(Loop2MinEdit, 8, 6);
    grid->addWidget(label("Upper range limit"), 9, 4);
    grid->addWidget(Loop1MaxEdit, 9, 5);
    grid->addWidget(Loop2MaxEdit, 9, 6);
    grid->addWidget(label("Current range"), 10, 4);
    grid->addWidget(Loop1RangeComboBox, 10, 5);
    grid->addWidget(Loop2RangeComboBox, 10, 6);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CancelButton);
    buttons->addWidget(OkButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint: it adapts when the clock switch mode shows or hides
    // controls, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // textEdited reports the user's typing but not setText. IntegerChange can therefore rewrite
    // the text of the edit without calling itself again.
    for (QLineEdit* edit :
         {DisplayOffEdit, ClockSwitchDelayEdit, ClockSwitchOnTimeEdit, ClockSwitchOffTimeEdit})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { IntegerChange(edit); });
    connect(ClockSwitchModeComboBox, &QComboBox::activated, this,
            [this] { ClockSwitchModeComboBoxSelect(); });
    connect(Loop1SourceSelectButton, &QPushButton::clicked, this,
            [this] { LoopSourceSelectButtonClick(1); });
    connect(Loop2SourceSelectButton, &QPushButton::clicked, this,
            [this] { LoopSourceSelectButtonClick(2); });
    connect(ChangeWiFiSettingsCheckBox, &QCheckBox::toggled, this, [this] { enableWiFiEdits(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { okClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // This is only the default. The member is public and is read at each click, so a caller may
    // put another picker in its place after construction, but not an empty function, because
    // calling that throws.
    SelectResultSource = [this](const TTOVR_Configuration& configuration, std::uint8_t mask) {
        return pickWithForm(configuration, mask);
    };
    // Has to stay last: Load writes to all the controls and sets their visibility, so they must
    // exist by then.
    Load(emptyConfiguration(), TModuleSettings{}, TWiFiAccess{});
}

TModuleSettingsDialog::~TModuleSettingsDialog() = default;

void TModuleSettingsDialog::Load(const TTOVR_Configuration& TOVR, const TModuleSettings& Settings,
                                 const TWiFiAccess& WiFiAccess)
{
    // The previous model goes away here, together with picks and entries that were not taken over
    // by OK. The dialog can thus be reused without traces of an earlier, cancelled run.
    model_ = std::make_unique<TModuleSettingsModel>(TOVR, Settings, WiFiAccess);
    const TModuleSettingsFields shown = model_->Fields();
    {
        // The fill reaches no handler: the edits react to textEdited, the boxes to activated.
        const QSignalBlocker blocker(ChangeWiFiSettingsCheckBox);
        AutoStartCheckBox->setChecked(shown.AutoStart);
        SynchronStartTimePicker->setTime(shown.SynchronStart);
        setLineText(DisplayOffEdit, shown.DisplayOff);
        // A mode above 2 has no entry in the box. A stored 5, for example, is shown as entry 0,
        // "deactivated", and fields() then reports 0 when OK is pressed.
        ClockSwitchModeComboBox->setCurrentIndex(shown.ClockSwitchMode <= 2 ? shown.ClockSwitchMode
                                                                            : 0);
        ClockSwitchOnTimePicker->setTime(shown.ClockSwitchOn);
        ClockSwitchOffTimePicker->setTime(shown.ClockSwitchOff);
        setLineText(ClockSwitchDelayEdit, shown.ClockSwitchDelay);
        setLineText(ClockSwitchOnTimeEdit, shown.ClockSwitchOnTime);
        setLineText(ClockSwitchOffTimeEdit, shown.ClockSwitchOffTime);
        // The protocols of the COM2 port are not listed anywhere: the box offers the stored
        // one, so OK keeps it.
        PortModeComboBox->clear();
        // The number is kept as item data because the index is 0 whatever the mode is. A stored 7
        // gives the text "7" at index 0 with data 7, and fields() reads the 7 back from the data.
        PortModeComboBox->addItem(QString::number(shown.PortMode), shown.PortMode);
        setLineText(BusAddressEdit, shown.BusAddress);
        setLineText(WiFiSSIDEdit, shown.SSID);
        setLineText(WiFiPasswordEdit, shown.Password);
        setLineText(ServerNameEdit, shown.ServerName);
        setLineText(PortNumberEdit, shown.PortNumber);
        ChangeWiFiSettingsCheckBox->setChecked(shown.ChangeWiFi);
        // The first pass fills the controls of loop 1 and the second those of loop 2. A range
        // above 2 falls back to the first entry, as the clock switch mode does.
        for (const bool first : {true, false}) {
            const TCurrentLoopFields& loop = first ? shown.Loop1 : shown.Loop2;
            showSource(first ? Loop1SourceEdit : Loop2SourceEdit, loop.Source);
            setLineText(first ? Loop1MinEdit : Loop2MinEdit, loop.Min);
            setLineText(first ? Loop1MaxEdit : Loop2MaxEdit, loop.Max);
            (first ? Loop1RangeComboBox : Loop2RangeComboBox)
                ->setCurrentIndex(loop.Range <= 2 ? loop.Range : 0);
        }
    }
    // A fresh store forgets the last valid texts of the previous load, which must not return in
    // the new one. Seeding comes after the fill, when the four edits already hold the loaded
    // texts.
    EditRecent = TEditRecent();
    EditRecent.Seed(
        {DisplayOffEdit, ClockSwitchDelayEdit, ClockSwitchOnTimeEdit, ClockSwitchOffTimeEdit});
    // Filling the controls triggered neither this handler nor the one below, so both are called by
    // hand. Without them the visible time fields and the enabled WiFi edits would still match the
    // previous load.
    ClockSwitchModeComboBoxSelect();
    enableWiFiEdits();
}

// The caller's settings and WiFi access stay untouched on Cancel, since they are written only
// after acceptance. The configuration must stay alive while the dialog is open, because the source
// picker uses it.
bool TModuleSettingsDialog::Edit(const TTOVR_Configuration& TOVR, TModuleSettings& Settings,
                                 TWiFiAccess& WiFiAccess)
{
    Load(TOVR, Settings, WiFiAccess);
    if (exec() != QDialog::Accepted)
        return false;
    Settings = model_->Settings();
    WiFiAccess = model_->WiFiAccess();
    return true;
}

// The reference leads into the current model and the next Load replaces that model, so a caller
// who needs the values for longer has to copy them.
const TModuleSettings& TModuleSettingsDialog::Settings() const
{
    return model_->Settings();
}

const TWiFiAccess& TModuleSettingsDialog::WiFiAccess() const
{
    return model_->WiFiAccess();
}

// Runs after each typed change and turns a negative number into its positive counterpart, so -15
// becomes 15 at once. The value is widened to 64 bits before the sign changes, because -2147483648
// has no positive counterpart in 32 bits.
void TModuleSettingsDialog::IntegerChange(QLineEdit* edit)
{
    const std::int32_t value = ValidateIntegerEdit(*edit, EditRecent);
    if (value >= 0)
        return;
    // The four fields count seconds and hold no negative numbers.
    const QString text = QString::number(-qint64(value));
    edit->setText(text);
    // Records the text without its sign, so that the store and the edit agree on the last valid
    // entry.
    EditRecent.SetLastValid(*edit, text);
}

// Turns the mode index into visibility and three captions by way of ClockSwitchModeView. Hidden
// controls keep their contents and fields() still reads them, so switching the mode back and forth
// loses no entry.
void TModuleSettingsDialog::ClockSwitchModeComboBoxSelect()
{
    const TClockSwitchView view = ClockSwitchModeView(ClockSwitchModeComboBox->currentIndex());
    ClockSwitchOnTimePicker->setVisible(view.TimePickersVisible);
    ClockSwitchOffTimePicker->setVisible(view.TimePickersVisible);
    ClockSwitchDelayEdit->setVisible(view.SecondEditsVisible);
    ClockSwitchOnTimeEdit->setVisible(view.SecondEditsVisible);
    ClockSwitchOffTimeEdit->setVisible(view.SecondEditsVisible);
    ClockSwitchLabel1->setText(view.Labels[0]);
    ClockSwitchLabel2->setText(view.Labels[1]);
    ClockSwitchLabel3->setText(view.Labels[2]);
}

// Takes 1 for the first loop, and the caption of another number would go to the second. A
// cancelled pick is passed on as an empty value too, and the text that PickLoopSource returns is
// shown in both cases.
void TModuleSettingsDialog::LoopSourceSelectButtonClick(int loop)
{
    const std::optional<TResultSource> pick =
        SelectResultSource(model_->Configuration(), kCurrentLoopSourceMask);
    showSource(loop == 1 ? Loop1SourceEdit : Loop2SourceEdit, model_->PickLoopSource(loop, pick));
}

// Only blocks typing. The disabled edits keep their texts, and fields() hands these to the model
// along with the state of the check box.
void TModuleSettingsDialog::enableWiFiEdits()
{
    const bool enabled = ChangeWiFiSettingsCheckBox->isChecked();
    for (QLineEdit* edit : {WiFiSSIDEdit, WiFiPasswordEdit, ServerNameEdit, PortNumberEdit})
        edit->setEnabled(enabled);
}

// The dialog closes only if the model accepts all the fields together. After a refusal it stays
// open with the entries as typed, shows the message and moves the focus to the control concerned.
void TModuleSettingsDialog::okClick()
{
    const std::optional<TRefusedField> refused = model_->Apply(fields());
    if (!refused) {
        accept();
        return;
    }
    showMessageText(refused->Message, MessageIcon::Warning, windowTitle());
    // The model knows the control only by its object name, so the names given in the constructor
    // must match those it reports. An unknown name merely leaves the focus where it was.
    if (auto* control = findChild<QWidget*>(refused->Control))
        control->setFocus();
}

// The counterpart of the fill in Load: a field added there has to be read here as well, or OK
// would pass its default value to the model.
TModuleSettingsFields TModuleSettingsDialog::fields() const
{
    TModuleSettingsFields shown;
    shown.AutoStart = AutoStartCheckBox->isChecked();
    shown.SynchronStart = SynchronStartTimePicker->time();
    shown.DisplayOff = DisplayOffEdit->text();
    // currentIndex is -1 when nothing is selected, and this turns it into entry 0. The two range
    // boxes below are treated alike.
    shown.ClockSwitchMode = std::max(ClockSwitchModeComboBox->currentIndex(), 0);
    shown.ClockSwitchOn = ClockSwitchOnTimePicker->time();
    shown.ClockSwitchOff = ClockSwitchOffTimePicker->time();
    shown.ClockSwitchDelay = ClockSwitchDelayEdit->text();
    shown.ClockSwitchOnTime = ClockSwitchOnTimeEdit->text();
    shown.ClockSwitchOffTime = ClockSwitchOffTimeEdit->text();
    shown.PortMode = PortModeComboBox->currentData().toInt();
    shown.BusAddress = BusAddressEdit->text();
    shown.SSID = WiFiSSIDEdit->text();
    shown.Password = WiFiPasswordEdit->text();
    shown.ServerName = ServerNameEdit->text();
    shown.PortNumber = PortNumberEdit->text();
    shown.ChangeWiFi = ChangeWiFiSettingsCheckBox->isChecked();
    // The values are assigned by position, not by name. The lower and upper limits are both texts,
    // so swapping them would still compile.
    shown.Loop1 = {Loop1SourceEdit->text(), Loop1MinEdit->text(), Loop1MaxEdit->text(),
                   std::max(Loop1RangeComboBox->currentIndex(), 0)};
    shown.Loop2 = {Loop2SourceEdit->text(), Loop2MinEdit->text(), Loop2MaxEdit->text(),
                   std::max(Loop2RangeComboBox->currentIndex(), 0)};
    return shown;
}

// The form is created at the first pick and then reused for both loops. As a child of the dialog
// it is deleted with it.
std::optional<TResultSource>
TModuleSettingsDialog::pickWithForm(const TTOVR_Configuration& configuration, std::uint8_t mask)
{
    if (!picker_)
        picker_ = new TResultSelectionForm(this);
    return picker_->SelectResultSource(configuration, mask);
}
