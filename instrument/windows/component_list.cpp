/*
 * Three levels of widgets are built here: the list holds component panels, a component panel holds
 * value panels, and a value panel holds four rows with an update button each. The device id, the
 * value request and the editor hook are copied downwards as the panels are constructed, so they
 * have to be set on the list before addComponent, and addComponent has to come before addSensor
 * for the same component. The Qt parent and child relation is the only record of which panels
 * exist. A click travels back up through the copied request, which receives the label to fill.
 */
#include "instrument/windows/component_list.h"

#include "core/i18n/translate.h"
#include "core/platform/debug_output.h"
#include "core/text/format.h"
#include "core/widgets/window_size.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

const QString kContext = QStringLiteral("TTOVRComponentList");

// The row number doubles as the value type that a button passes to its request. The panel's member
// arrays are declared with a literal 4, so a change here must be made there too.
constexpr int kValueTypes = 4;
constexpr int kValuePanelHeight = 100;
constexpr int kHeaderPanelHeight = 20;
constexpr int kNoSensorsFontSize = 10;
const char* const kValueRowLabels[kValueTypes] = {"#0: Recent", "#1: Average", "#2: Min",
                                                  "#3: Max"};

QLabel* CenteredLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TButtonValueUpdate::TButtonValueUpdate(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &TButtonValueUpdate::Click);
}

void TButtonValueUpdate::Click()
{
    if (_TOVRValueType == kNoTOVRIndex || _TOVRValueIndex == kNoTOVRIndex ||
        _TOVRComponentIndex == kNoTOVRIndex || _deviceID.isEmpty() || !_ValueField || !_callback)
        return;
    // The value index goes out as the request's SensorID and the value type as its MeasurandID.
    // The button itself is passed as the source.
    _callback(this, _deviceID, _TOVRComponentIndex, _TOVRValueIndex, _TOVRValueType, _ValueField);
}

TcomponentValueHeaderPanel::TcomponentValueHeaderPanel(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeaderPanelHeight);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The last column matches the button and value columns of a value panel together, 5 + 15 = 20,
    // so the titles keep the same proportions as the rows below them.
    const int stretches[] = {40, 20, 20, 20};
    for (int column = 0; column < int(std::size(stretches)); ++column) {
        labels_[column] = CenteredLabel(QString(), this);
        layout->addWidget(labels_[column], 0, column);
        layout->setColumnStretch(column, stretches[column]);
    }
    // The labels are created empty and get their first text here, through the same path as a later
    // language change.
    translateTexts();
}

void TcomponentValueHeaderPanel::translateTexts()
{
    const char* const titles[] = {"Sensor", "Measurand", "Modbus address", "Value"};
    for (int column = 0; column < int(std::size(titles)); ++column)
        labels_[column]->setText(translate(kContext, titles[column]));
}

void TcomponentValueHeaderPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QWidget::changeEvent(event);
}

TComponentValuePanel::TComponentValuePanel(std::uint8_t componentIndex, std::uint8_t valueIndex,
                                           const QString& deviceID,
                                           const TValueRequestSingle& request, QWidget* parent)
    : QWidget(parent), _TOVRValueIndex(valueIndex), _TOVRComponentIndex(componentIndex)
{
    // The name carries only the component index, so the value panels of one component share it.
    setObjectName(QStringLiteral("Test%1").arg(componentIndex));
    setFixedHeight(kValuePanelHeight);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setVerticalSpacing(0);
    _lblName = CenteredLabel(QString(), this);
    _lblName->setWordWrap(true);
    // The sensor name spans all four rows beside the single values.
    layout->addWidget(_lblName, 0, 0, kValueTypes, 1);
    // One address text is expected per row, in row order; value() below yields an empty text for a
    // row the list does not cover.
    const QStringList addresses = ComponentValueAddressTexts(componentIndex, valueIndex);
    for (int type = 0; type < kValueTypes; ++type) {
        _lblType[type] = new QLabel(this);
        layout->addWidget(_lblType[type], type, 1);
        _edtAddress[type] = new QLabel(addresses.value(type), this);
        layout->addWidget(_edtAddress[type], type, 2);
        TButtonValueUpdate* button = new TButtonValueUpdate(this);
        button->_TOVRValueType = static_cast<std::uint8_t>(type);
        button->_TOVRValueIndex = valueIndex;
        button->_TOVRComponentIndex = componentIndex;
        button->_deviceID = deviceID;
        button->_callback = request;
        _btnUpdate[type] = button;
        layout->addWidget(button, type, 3);
        _edtValueText[type] = new QLabel(QStringLiteral("-"), this);
        // The button can only send its request once it has this label, because Click() gives up on
        // a null field. The label shows "-" until something writes a value into it.
        button->_ValueField = _edtValueText[type];
        layout->addWidget(_edtValueText[type], type, 4);
    }
    const int stretches[] = {40, 20, 20, 5, 15};
    for (int column = 0; column < 5; ++column)
        layout->setColumnStretch(column, stretches[column]);
    // This has to follow the loop, since it writes to the row labels and buttons created there.
    translateTexts();
}

void TComponentValuePanel::translateTexts()
{
    for (int type = 0; type < kValueTypes; ++type) {
        _lblType[type]->setText(translate(kContext, kValueRowLabels[type]));
        _btnUpdate[type]->setText(translate(kContext, "Update"));
    }
}

void TComponentValuePanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QWidget::changeEvent(event);
}

// Only the name column is updated from the answer; the four value labels stay as they are. An
// answer that yields no label leaves the earlier name in place.
void TComponentValuePanel::setValueResult(const TMsgResponse& answer)
{
    _ValueResult = answer;
    const QString label = ComponentValueLabel(_TOVRValueIndex, answer);
    if (!label.isEmpty())
        _labeltext = label;
    _lblName->setText(_labeltext);
}

TComponentPanel::TComponentPanel(std::uint8_t index, const TComponentInformation& information,
                                 const QString& deviceID, const TValueRequestSingle& request,
                                 const TComponentEditorHook& editorHook, QWidget* parent)
    : QWidget(parent), _information(information), _TOVRComponentIndex(index), _deviceID(deviceID),
      _ValueRequest(request), editorHook_(editorHook)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new QToolButton(this);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setCheckable(true);
    // The panel starts open. The state is set before the signal is connected, so setCollapsed does
    // not run while the stack is still incomplete.
    header_->setChecked(true);
    header_->setArrowType(Qt::DownArrow);
    header_->setAutoRaise(true);
    layout->addWidget(header_);
    _pnlStackValues = new QWidget(this);
    stack_ = new QVBoxLayout(_pnlStackValues);
    stack_->setContentsMargins(16, 0, 0, 4);
    stack_->setSpacing(0);
    layout->addWidget(_pnlStackValues);
    // A click on the header and a direct call to setCollapsed end in the same function, which
    // keeps button, arrow and contents in step.
    connect(header_, &QToolButton::toggled, this, [this](bool open) { setCollapsed(!open); });

    // This label stands in for the value panels until addValue receives the first one and deletes
    // it.
    noSensors_ = new QLabel(_pnlStackValues);
    QFont font = noSensors_->font();
    font.setPointSize(kNoSensorsFontSize);
    noSensors_->setFont(font);
    stack_->addWidget(noSensors_);
    // The caption counts the value panels, so the stack widget must exist by now; a new panel
    // reports 0 sensors.
    translateTexts();

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        // popup() returns at once, so the menu has to outlive this handler and deletes itself when
        // it closes. Without an editor there is no menu and nothing appears.
        if (QMenu* menu = createContextMenu()) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(mapToGlobal(position));
        }
    });
}

// The hook is asked again on each call, so its current answer counts. A missing hook gives an
// empty opener, which callers must test because calling an empty std::function throws.
TComponentEditorOpener TComponentPanel::editorOpener() const
{
    return editorHook_ ? editorHook_(_information.ComponentType) : TComponentEditorOpener();
}

bool TComponentPanel::Editable() const
{
    return bool(editorOpener());
}

QMenu* TComponentPanel::createContextMenu()
{
    const TComponentEditorOpener open = editorOpener();
    if (!open)
        return nullptr;
    // The panel is the menu's parent, so a menu that is never shown goes with the panel at the
    // latest.
    auto* menu = new QMenu(this);
    QAction* edit = menu->addAction(translate(kContext, "Edit configuration..."));
    // The lambda keeps copies of the opener, the id and the index, so it reads nothing from the
    // panel when it runs.
    connect(edit, &QAction::triggered, this,
            [open, id = _deviceID, index = _TOVRComponentIndex] { open(id, index); });
    return menu;
}

void TComponentPanel::translateTexts()
{
    // The placeholder is gone once the component has a sensor, and its pointer is null from then
    // on.
    if (noSensors_)
        noSensors_->setText(translate(kContext, "No sensors detected"));
    updateCaption();
}

void TComponentPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QWidget::changeEvent(event);
}

// The sensor count comes from the child panels, so this must run again after a panel is added. Two
// value panels under index 3 give a caption that starts with "#3:" and ends with "Sensors: 2".
void TComponentPanel::updateCaption()
{
    header_->setText(
        Format(translate(kContext, "#%d: %s - %s - Sensors: %d"),
               {int(_TOVRComponentIndex), _information.ComponentName,
                ComponentTypeName(static_cast<std::uint8_t>(_information.ComponentType)),
                int(valuePanels().size())}));
}

QString TComponentPanel::caption() const
{
    return header_->text();
}

bool TComponentPanel::collapsed() const
{
    // Visibility is asked relative to this panel, so the answer is right even while the whole
    // window is hidden.
    return !_pnlStackValues->isVisibleTo(this);
}

void TComponentPanel::setCollapsed(bool collapsed)
{
    // A change of state emits toggled, which calls this function once more with the same argument.
    // That inner call finds the button already set, no further signal follows, and the recursion
    // ends there.
    header_->setChecked(!collapsed);
    header_->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    _pnlStackValues->setVisible(!collapsed);
}

std::vector<TComponentValuePanel*> TComponentPanel::valuePanels() const
{
    // Only direct children of the right type count, which leaves out the title row and the
    // placeholder label in the same stack.
    const QList<TComponentValuePanel*> panels =
        _pnlStackValues->findChildren<TComponentValuePanel*>(QString(), Qt::FindDirectChildrenOnly);
    return {panels.begin(), panels.end()};
}

void TComponentPanel::addValue(std::uint8_t ATOVRComponentIndex, std::uint8_t ATOVRValueIndex,
                               const QString& Value, const TMsgResponse& AValueResult)
{
    DebugOutput(DebugArea::Instrument, Format(QStringLiteral("Component %0:d, Sensor %1:s"),
                                              {int(ATOVRComponentIndex), Value}));
    // Each new panel is shown at once rather than by the layout's queued show: the list is
    // filled inside an operation, and a panel shown late would first appear empty.
    if (_empty) {
        // Deleting the label also takes it out of the layout. The null pointer keeps
        // translateTexts from touching it afterwards, and the cleared flag makes the title row
        // appear only once, above the first value panel.
        delete noSensors_;
        noSensors_ = nullptr;
        _empty = false;
        auto* header = new TcomponentValueHeaderPanel(_pnlStackValues);
        stack_->addWidget(header);
        header->show();
    }
    auto* panel = new TComponentValuePanel(ATOVRComponentIndex, ATOVRValueIndex, _deviceID,
                                           _ValueRequest, _pnlStackValues);
    // The name is filled in before the panel is shown, so it does not first appear blank.
    panel->setValueResult(AValueResult);
    stack_->addWidget(panel);
    panel->show();
    // The new panel is already a child of the stack here and is therefore included in the count.
    updateCaption();
}

TTOVRComponentList::TTOVRComponentList(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TOVRComponentList"));
    setWindowTitle(QStringLiteral("TOVRComponentList"));
    ResizeToScreen(*this, {720, 560});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(this);
    header->setVisible(false);
    layout->addWidget(header);

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* mainLayout = new QVBoxLayout(pnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(pnlMain);
    // The contents follow the width of the viewport instead of keeping their own size.
    scroll_->setWidgetResizable(true);
    _pnlGroupCategory = new QWidget(scroll_);
    group_ = new QVBoxLayout(_pnlGroupCategory);
    group_->setSpacing(2);
    // The stretch stays the last item of the layout; addComponent relies on that when it inserts
    // at count() - 1.
    group_->addStretch();
    scroll_->setWidget(_pnlGroupCategory);
    mainLayout->addWidget(scroll_);
    // The stretch factor gives the extra height to the list, while the footer keeps its own.
    layout->addWidget(pnlMain, 1);

    pnlFooder = new QWidget(this);
    pnlFooder->setObjectName(QStringLiteral("pnlFooder"));
    auto* footer = new QHBoxLayout(pnlFooder);
    chkHideEmpty = new QCheckBox(pnlFooder);
    chkHideEmpty->setObjectName(QStringLiteral("chkHideEmpty"));
    footer->addWidget(chkHideEmpty);
    footer->addStretch();
    layout->addWidget(pnlFooder);
    connect(chkHideEmpty, &QCheckBox::toggled, this, &TTOVRComponentList::applyHideEmpty);
    translateTexts();
}

void TTOVRComponentList::translateTexts()
{
    chkHideEmpty->setText(translate(kContext, "Hide Empty Components"));
    chkHideEmpty->setToolTip(translate(
        kContext,
        "Hides Components which did not produce an value in the last measurement cycle."));
}

void TTOVRComponentList::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        translateTexts();
    QWidget::changeEvent(event);
}

void TTOVRComponentList::clear()
{
    // A panel may be where the current event came from: it goes once that event is done, out of
    // the list at once, and with the window at the latest.
    for (TComponentPanel* panel : componentPanels()) {
        // The loop runs over a copy of the panel list, so changing parents does not disturb it.
        // With the new parent, componentPanels() no longer finds the old panel, and a refill with
        // the same component index cannot add sensors to one that is waiting to be deleted.
        panel->hide();
        panel->setParent(this);
        panel->deleteLater();
    }
}

void TTOVRComponentList::addComponent(std::uint8_t TOVRComponentIndex,
                                      const TComponentInformation& ComponentInformation)
{
    DebugOutput(DebugArea::Instrument,
                Format(QStringLiteral("Creating Component %d -> %s"),
                       {int(TOVRComponentIndex), ComponentInformation.ComponentName}));
    // The panel takes the id, request and hook as they are now; setting others on the list later
    // does not reach it.
    auto* panel = new TComponentPanel(TOVRComponentIndex, ComponentInformation, _deviceID,
                                      _ValueRequestSingle, editorHook_, _pnlGroupCategory);
    // Before the stretch that keeps the panels at the top; shown at once, not by the layout's
    // queued show, so that hiding the empty ones right after the fill holds.
    group_->insertWidget(group_->count() - 1, panel);
    panel->show();
}

void TTOVRComponentList::addSensor(std::uint8_t TOVRComponentIndex, std::uint8_t TOVRSensorIndex,
                                   const QString& Sensor, const TMsgResponse& SensorResult)
{
    for (TComponentPanel* panel : componentPanels()) {
        // The first panel with the index takes the sensor and the search ends.
        if (panel->TOVRComponentIndex() == TOVRComponentIndex) {
            panel->addValue(TOVRComponentIndex, TOVRSensorIndex, Sensor, SensorResult);
            return;
        }
    }
}

// Only panels that are empty and have no editor are touched, and clearing the box shows them
// again. Adding a component does not call this, so after a fill it must be called for a box that
// is already ticked.
void TTOVRComponentList::applyHideEmpty()
{
    const bool hide = chkHideEmpty->isChecked();
    for (TComponentPanel* panel : componentPanels())
        if (panel->Empty() && !panel->Editable())
            panel->setVisible(!hide);
}

std::vector<TComponentPanel*> TTOVRComponentList::componentPanels() const
{
    // Restricting the search to direct children of the group leaves out panels that clear() has
    // moved to the window.
    const QList<TComponentPanel*> panels =
        _pnlGroupCategory->findChildren<TComponentPanel*>(QString(), Qt::FindDirectChildrenOnly);
    return {panels.begin(), panels.end()};
}

// Each show event puts the list back to the top with all its panels collapsed. A panel added while
// the window is already visible stays open, as it was constructed.
void TTOVRComponentList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    scroll_->verticalScrollBar()->setValue(0);
    for (TComponentPanel* panel : componentPanels())
        panel->setCollapsed(true);
}
