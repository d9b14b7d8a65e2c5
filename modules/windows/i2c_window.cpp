/*
 * Shows one I2C sensor configuration in text fields, combo boxes and two grids, and moves it to
 * and from files. Filling turns a configuration into a set of display texts and indexes and copies
 * those into the controls; reading collects the same set from the controls and has it converted
 * back, with an error text if that fails. Open ends in the filling path and Save starts with the
 * reading path. The constructor fills in a default configuration, so the grids have their items
 * from the start.
 */
#include "modules/windows/i2c_window.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "modules/i2c_file.h"
#include "modules/windows/edit_validators.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kNameLength = 16;
constexpr int kGridWidth = 420;

// Both ends count as float rows, and the test depends on the order of the row enumerators: one
// placed between i2cCalA0 and i2cUpperAlert is treated as a float.
bool isFloatRow(int row)
{
    return row >= i2cCalA0 && row <= i2cUpperAlert;
}

// Float cells of the channel grid are typed through the real-number validator.
class TFloatCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* widget = QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (edit && isFloatRow(index.row())) {
            // Each float cell editor gets a store of its own. The two lambdas share the raw
            // pointer, and the editor's destroyed signal frees it.
            auto* recent = new TEditRecent;
            QObject::connect(edit, &QObject::destroyed, edit, [recent] { delete recent; });
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             [edit, recent] { ValidateRealEdit(*edit, *recent); });
        }
        return widget;
    }
};

// The fixed height is the sum of rows, header and both frame edges: 5 rows of 30, a header of 24
// and a frame of 1 give 150 + 24 + 2 = 176. That is why the vertical scroll bar can be switched
// off.
QTableWidget* grid(QWidget* owner, const char* name, int rows, const QString& head,
                   const QStringList& captions)
{
    auto* table = new QTableWidget(rows, 2, owner);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels({head + QStringLiteral("0"), head + QStringLiteral("1")});
    table->setVerticalHeaderLabels(captions);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setMinimumWidth(kGridWidth);
    // Every row in sight: the grids are short.
    table->setFixedHeight(table->verticalHeader()->defaultSectionSize() * rows +
                          table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth());
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

QString cell(const QTableWidget* table, int row, int column)
{
    // A cell that was never given an item yields null, which is read as empty text.
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

QComboBox* box(QWidget* owner, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(owner);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

QPushButton* button(QWidget* owner, const char* name, const char* caption)
{
    auto* push = new QPushButton(translate(QStringLiteral("*"), caption), owner);
    push->setObjectName(QString::fromLatin1(name));
    return push;
}

} // namespace

TI2C_ConfigurationWindow::TI2C_ConfigurationWindow(QWidget* parent)
    : QDialog(parent), SensorNameEdit(new QLineEdit(this)), AddressEdit(new QLineEdit(this)),
      AddressModeComboBox(box(this, "AddressModeComboBox", {"7 Bit", "10 Bit"})),
      ClockModeComboBox(box(this, "ClockModeComboBox", {"Standard", "Fast", "Fast Plus"})),
      NumberOfInitBytesComboBox(
          box(this, "NumberOfInitBytesComboBox", {"0", "1", "2", "3", "4", "5"})),
      InitSequenceEdit(new QLineEdit(this)),
      channels_(grid(this, "I2cChannelStringGrid", i2cChannelRowCount, QStringLiteral("Channel "),
                     I2cChannelRowCaptions())),
      steps_(grid(this, "I2cStepStringGrid", i2cStepRowCount, QStringLiteral("Step "),
                  I2cStepRowCaptions())),
      OpenButton(button(this, "OpenButton", "Open")),
      SaveButton(button(this, "SaveButton", "Save")), OkButton(button(this, "OkButton", "OK")),
      CancelButton(button(this, "CancelButton", "Cancel"))
{
    setObjectName(QStringLiteral("TI2C_ConfigurationWindow"));
    setWindowTitle(QStringLiteral("I2C"));
    SensorNameEdit->setObjectName(QStringLiteral("SensorNameEdit"));
    SensorNameEdit->setMaxLength(kNameLength);
    AddressEdit->setObjectName(QStringLiteral("AddressEdit"));
    InitSequenceEdit->setObjectName(QStringLiteral("InitSequenceEdit"));
    // The delegate goes to the channel grid alone, as isFloatRow tests channel rows; the step grid
    // keeps the default editors.
    channels_->setItemDelegate(new TFloatCellDelegate(channels_));

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Sensor name"), SensorNameEdit);
    top->addRow(QStringLiteral("Address"), AddressEdit);
    top->addRow(QStringLiteral("Address mode"), AddressModeComboBox);
    top->addRow(QStringLiteral("Clock mode"), ClockModeComboBox);
    top->addRow(QStringLiteral("Number of init bytes"), NumberOfInitBytesComboBox);
    top->addRow(QStringLiteral("Init sequence"), InitSequenceEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OpenButton);
    buttons->addWidget(SaveButton);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    buttons->addWidget(OkButton);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(channels_);
    main->addWidget(steps_);
    main->addLayout(buttons);

    // This store lives as long as the window, whose destroyed signal frees it; nothing else may
    // delete it.
    auto* recent = new TEditRecent;
    connect(this, &QObject::destroyed, this, [recent] { delete recent; });
    // The number returned is not used. The call is made for its effect on the field, which gets
    // its last valid text back after a refused keystroke.
    connect(AddressEdit, &QLineEdit::textEdited, this,
            [this, recent] { ValidateIntegerEdit(*AddressEdit, *recent); });
    connect(OpenButton, &QPushButton::clicked, this, &TI2C_ConfigurationWindow::OpenButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TI2C_ConfigurationWindow::SaveButtonClick);
    // OK only closes the dialog as accepted. Converting the controls into a configuration takes a
    // separate call to ReadI2cConfigurationDialog.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FillI2cConfigurationDialog(TI2cSensorConfiguration{});
}

void TI2C_ConfigurationWindow::FillI2cConfigurationDialog(
    const TI2cSensorConfiguration& configuration)
{
    const TI2cDialogFields shown = FillI2cConfigurationFields(configuration);
    SensorNameEdit->setText(shown.SensorName);
    // setText does not emit textEdited, so the address validator does not run on values filled in
    // here.
    AddressEdit->setText(shown.Address);
    AddressModeComboBox->setCurrentIndex(shown.AddressMode);
    ClockModeComboBox->setCurrentIndex(shown.ClockMode);
    NumberOfInitBytesComboBox->setCurrentIndex(shown.InitCount);
    InitSequenceEdit->setText(shown.InitSequence);
    // grid() makes two columns, so kI2cChannels must not be above 2. The arrays are indexed column
    // first, the table row first. setItem takes ownership of the new item and deletes the one it
    // replaces, so the dialog can be filled again and again.
    for (int k = 0; k < kI2cChannels; ++k)
        for (int row = 0; row < i2cChannelRowCount; ++row)
            channels_->setItem(
                row, k, new QTableWidgetItem(shown.Channels[std::size_t(k)][std::size_t(row)]));
    for (int s = 0; s < 2; ++s)
        for (int row = 0; row < i2cStepRowCount; ++row)
            steps_->setItem(row, s,
                            new QTableWidgetItem(shown.Steps[std::size_t(s)][std::size_t(row)]));
}

TI2cDialogFields TI2C_ConfigurationWindow::fields() const
{
    // This mirrors FillI2cConfigurationDialog: a field added to one has to be added to the other,
    // or it is lost between opening and saving.
    TI2cDialogFields read;
    read.SensorName = SensorNameEdit->text();
    read.Address = AddressEdit->text();
    read.AddressMode = AddressModeComboBox->currentIndex();
    read.ClockMode = ClockModeComboBox->currentIndex();
    read.InitCount = NumberOfInitBytesComboBox->currentIndex();
    read.InitSequence = InitSequenceEdit->text();
    for (int k = 0; k < kI2cChannels; ++k)
        for (int row = 0; row < i2cChannelRowCount; ++row)
            read.Channels[std::size_t(k)][std::size_t(row)] = cell(channels_, row, k);
    for (int s = 0; s < 2; ++s)
        for (int row = 0; row < i2cStepRowCount; ++row)
            read.Steps[std::size_t(s)][std::size_t(row)] = cell(steps_, row, s);
    return read;
}

QString
TI2C_ConfigurationWindow::ReadI2cConfigurationDialog(TI2cSensorConfiguration& configuration) const
{
    // An empty result means success, which is what SaveButtonClick tests; otherwise it is the
    // message to show.
    return ReadI2cConfigurationFields(fields(), configuration);
}

std::optional<QString> TI2C_ConfigurationWindow::chooseFile(bool save)
{
    return AskRecordFileName(save, windowTitle(),
                             QStringLiteral("I2C configuration files (*.i2c)|*.i2c"),
                             QStringLiteral(".i2c"));
}

void TI2C_ConfigurationWindow::SaveButtonClick()
{
    TI2cSensorConfiguration configuration;
    // The input is converted before a file name is asked for, so the user does not choose a file
    // for values that cannot be saved.
    const QString error = ReadI2cConfigurationDialog(configuration);
    if (!error.isEmpty()) {
        showMessageText(QStringLiteral("Not saved! ") + error, MessageIcon::Warning, windowTitle());
        return;
    }
    const std::optional<QString> fileName = chooseFile(true);
    if (!fileName)
        return;
    const TRecordFileError saved = SaveI2cFile(*fileName, configuration);
    if (saved != TRecordFileError::None)
        showMessageText(RecordFileErrorText(saved), MessageIcon::Error, windowTitle());
}

void TI2C_ConfigurationWindow::OpenButtonClick()
{
    const std::optional<QString> fileName = chooseFile(false);
    if (!fileName)
        return;
    // Loading goes into a local configuration, so a failed load leaves the controls as they were.
    TI2cSensorConfiguration configuration;
    const TRecordFileError loaded = LoadI2cFile(*fileName, configuration);
    if (loaded != TRecordFileError::None) {
        showMessageText(RecordFileErrorText(loaded), MessageIcon::Error, windowTitle());
        return;
    }
    FillI2cConfigurationDialog(configuration);
}
