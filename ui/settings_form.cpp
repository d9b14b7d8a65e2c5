/*
 * Shows the settings dialog and moves values between its controls, the user INI and the localizer.
 * The constructor builds and wires the controls once; prepare reloads them from the INI for each
 * opening. Edits go through small handlers into rules_, which decides the icon states, hints and
 * whether OK is enabled, and showIcon and updateButtons then copy those results to the widgets.
 * Nothing is written to the INI before btnOKClick.
 */
#include "ui/settings_form.h"

#include "core/i18n/dm_localizer.h"
#include "core/i18n/translate.h"
#include "core/model/records.h"
#include "core/platform/dialog_service.h"
#include "core/platform/shell_open.h"
#include "core/settings/user_ini.h"
#include "core/text/format.h"
#include "core/text/ini_file.h"
#include "ui/logic/locale_list.h"
#include "ui/regional_format_combo_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kContext = QStringLiteral("TmKestraSettingsForm");

// The label owns the opacity effect, and showIcon later finds it through graphicsEffect() to dim
// or light the icon. The fixed 16 by 16 size keeps the grid column steady even if the theme has no
// such icon.
QLabel* iconLabel(const QString& themeName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QIcon::fromTheme(themeName).pixmap(16, 16));
    label->setFixedSize(16, 16);
    label->setGraphicsEffect(new QGraphicsOpacityEffect(label));
    return label;
}

// Empty text counts as no folder, and so does the path of an ordinary file. A relative path is
// resolved against the current directory of the process.
bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The stored value itself: a value other than 10 and 20 must count as differing from both.
int storedSelectedDirectory(const TConfigManager& ini)
{
    return IniFile(ini.FileName())
        .ReadInteger(QStringLiteral("Main"), QStringLiteral("SelectedDirectory"),
                     kDefaultChoiceLastUsed);
}

} // namespace

// Both references are kept, so the INI manager and the localizer must outlive the form. No stored
// value is loaded here; that is left to prepare.
TmKestraSettingsForm::TmKestraSettingsForm(TConfigManager& ini, TDMLocalizer& localizer,
                                           QWidget* parent)
    : QDialog(parent), ini_(ini), localizer_(localizer), rules_(TranslatedSettingsMessages())
{
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    layout->addLayout(grid);

    grid->addWidget(new QLabel(translate(kContext, QStringLiteral("Default Choice")), this), 0, 0);
    cbbDefaultDirectory = new QComboBox(this);
    cbbDefaultDirectory->addItem(translate(kContext, QStringLiteral("Last Used")));
    cbbDefaultDirectory->addItem(translate(kContext, QStringLiteral("Workspace")));
    grid->addWidget(cbbDefaultDirectory, 0, 1, 1, 3);
    imgDefaultDirectoryChanged = iconLabel(QStringLiteral("edit-undo"), this);
    imgDefaultDirectoryError = iconLabel(QStringLiteral("process-stop"), this);
    // showIcon changes only opacity and hints, never visibility, so this icon stays hidden while
    // its state is still kept up to date.
    imgDefaultDirectoryError->setVisible(false);
    grid->addWidget(imgDefaultDirectoryChanged, 0, 4);
    grid->addWidget(imgDefaultDirectoryError, 0, 5);

    grid->addWidget(new QLabel(translate(kContext, QStringLiteral("Workspace")), this), 1, 0);
    edtWorkDirectory = new QLineEdit(this);
    btnSelectWorkDirectory = new QPushButton(QStringLiteral("..."), this);
    btnGotoWorkDirectory = new QPushButton(QStringLiteral(">"), this);
    imgWorkDirectoryChanged = iconLabel(QStringLiteral("edit-undo"), this);
    imgWorkDirectoryError = iconLabel(QStringLiteral("process-stop"), this);
    grid->addWidget(edtWorkDirectory, 1, 1);
    grid->addWidget(btnSelectWorkDirectory, 1, 2);
    grid->addWidget(btnGotoWorkDirectory, 1, 3);
    grid->addWidget(imgWorkDirectoryChanged, 1, 4);
    grid->addWidget(imgWorkDirectoryError, 1, 5);

    cbbLanguages = new QComboBox(this);
    grid->addWidget(cbbLanguages, 2, 0, 1, 6);
    cbbRegSelected = new TRegionalFormatComboBox(this);
    cbbRegSelected->setVisible(false);
    grid->addWidget(cbbRegSelected, 3, 0, 1, 6);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnCancel = new QPushButton(translate(kContext, QStringLiteral("Cancel")), this);
    btnOK = new QPushButton(translate(kContext, QStringLiteral("OK")), this);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    statConfig = new QStatusBar(this);
    layout->addWidget(statConfig);

    // textChanged also fires for setText from code, which selectFolder relies on and prepare has
    // to block. The combo boxes use activated, which fires only for a choice by the user, so
    // setting their index from code runs no handler.
    connect(edtWorkDirectory, &QLineEdit::textChanged, this, [this] { workDirectoryChanged(); });
    connect(cbbDefaultDirectory, &QComboBox::activated, this, [this] { defaultDirectoryPicked(); });
    connect(cbbLanguages, &QComboBox::activated, this, [this] { languagePicked(); });
    connect(btnSelectWorkDirectory, &QPushButton::clicked, this, [this] { selectFolder(); });
    connect(btnGotoWorkDirectory, &QPushButton::clicked, this, [this] { gotoFolder(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    cbbRegSelected->PopulateLocales(LocaleList());
    updateButtons();
}

void TmKestraSettingsForm::prepare()
{
    // A fresh rules object drops the state of an earlier opening and takes its messages in the
    // language current now. begin must come before the calls below, since they already report
    // values to rules_.
    rules_ = TSettingsFormRules(TranslatedSettingsMessages());
    rules_.begin(ini_.WorkDirectory(), storedSelectedDirectory(ini_), ini_.Culture());
    {
        // Without the blocker, a changed text would run workDirectoryChanged here, before the
        // other controls are loaded.
        const QSignalBlocker block(edtWorkDirectory);
        edtWorkDirectory->setText(ini_.WorkDirectory());
    }
    cbbDefaultDirectory->setCurrentIndex(DefaultChoiceIndex(storedSelectedDirectory(ini_)));
    setWindowTitle(Format(translate(kContext, QStringLiteral("Settings: %s, Version: %s")),
                          {QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                           ProgramVersionText()}));
    // The list has to be filled first, because selectIniCulture searches its entries.
    fillLanguages();
    selectIniCulture();
    // Qt signals no change for an unchanged text: every opening recomputes the row itself.
    workDirectoryChanged();
    // These states come from the raw number given to begin, not from a pick. Passing the combo
    // index through defaultDirectoryPicked would replace a stored value such as 15 with one of the
    // two known choices.
    showIcon(imgDefaultDirectoryChanged, rules_.defaultChoiceChanged);
    showIcon(imgDefaultDirectoryError, rules_.defaultChoiceError);
    updateButtons();
}

int TmKestraSettingsForm::editConfiguration()
{
    prepare();
    return exec();
}

// Runs its body once per form, so the cultures offered are those the localizer had at the first
// opening. Each entry carries the plain culture name as item data, which is what gets searched and
// saved; the bracketed text is only for display.
void TmKestraSettingsForm::fillLanguages()
{
    if (_filled)
        return;
    QList<TCultureInfo> cultures = localizer_.Cultures();
    std::sort(cultures.begin(), cultures.end(), [](const TCultureInfo& a, const TCultureInfo& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker block(cbbLanguages);
    for (const TCultureInfo& culture : cultures) {
        cbbLanguages->addItem(Format(QStringLiteral("[%s] %s"),
                                     {culture.Name, LocaleDisplayName(QLocale(culture.Name))}),
                              culture.Name);
    }
    _filled = true;
}

void TmKestraSettingsForm::selectIniCulture()
{
    const QSignalBlocker block(cbbLanguages);
    // A culture that is not in the list gives index -1, so nothing is selected and rules_ receives
    // an empty name.
    cbbLanguages->setCurrentIndex(cbbLanguages->findData(ini_.Culture()));
    rules_.languagePicked(cbbLanguages->currentData().toString());
}

void TmKestraSettingsForm::showIcon(QLabel* icon, const TIconState& state)
{
    // A state that is not opaque leaves the icon faintly visible at 25/255, about 10 percent, so
    // its hint can still be reached with the mouse.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(icon->graphicsEffect()))
        effect->setOpacity(state.opaque ? 1.0 : 25.0 / 255.0);
    icon->setToolTip(state.hint);
    icon->setStatusTip(state.hint);
}

// Checks the disk on every change of the text, so the error state follows the folder as it exists
// at that moment.
void TmKestraSettingsForm::workDirectoryChanged()
{
    const QString text = edtWorkDirectory->text();
    rules_.workDirectoryEdited(text, folderExists(text));
    showIcon(imgWorkDirectoryChanged, rules_.workDirectoryChanged);
    showIcon(imgWorkDirectoryError, rules_.workDirectoryError);
    updateButtons();
}

void TmKestraSettingsForm::defaultDirectoryPicked()
{
    rules_.defaultChoicePicked(DefaultChoiceValue(cbbDefaultDirectory->currentIndex()));
    showIcon(imgDefaultDirectoryChanged, rules_.defaultChoiceChanged);
    showIcon(imgDefaultDirectoryError, rules_.defaultChoiceError);
    updateButtons();
}

void TmKestraSettingsForm::languagePicked()
{
    rules_.languagePicked(cbbLanguages->currentData().toString());
    updateButtons();
}

void TmKestraSettingsForm::selectFolder()
{
    FolderRequest request;
    request.caption = translate(kContext, QStringLiteral("Workspace"));
    // The dialog is given a start folder only if the typed one exists. A cancelled dialog returns
    // no value and leaves the text alone; a chosen folder goes through setText, whose signal
    // updates rules_ and the icons.
    if (folderExists(edtWorkDirectory->text()))
        request.startFolder = edtWorkDirectory->text();
    if (const std::optional<QString> folder = dialogService().selectFolder(request))
        edtWorkDirectory->setText(QDir::toNativeSeparators(*folder));
}

void TmKestraSettingsForm::gotoFolder()
{
    if (folderExists(edtWorkDirectory->text()))
        ShellOpen(edtWorkDirectory->text());
}

// Has to follow every change to rules_, as the buttons hold only a copy of its verdict.
void TmKestraSettingsForm::updateButtons()
{
    btnOK->setEnabled(rules_.okEnabled());
    btnOK->setToolTip(rules_.okHint());
    btnCancel->setToolTip(rules_.cancelHint());
}

// Saves what the controls hold without asking rules_ again; the disabled OK button is the only
// gate, so code calling this directly must check first.
void TmKestraSettingsForm::btnOKClick()
{
    ini_.setWorkDirectory(edtWorkDirectory->text());
    ini_.WriteSelectedDirectory(cbbDefaultDirectory->currentIndex() == 1 ? kDefaultChoiceWorkspace
                                                                         : kDefaultChoiceLastUsed);
    const QString culture = cbbLanguages->currentData().toString();
    // With no language selected the name is empty, and both the stored culture and the running one
    // stay as they are.
    if (!culture.isEmpty()) {
        ini_.setCulture(culture);
        localizer_.SetCurrentCulture(culture);
    }
    accept();
}

// The edits stay in the controls after closing, but the next prepare overwrites them from the INI.
void TmKestraSettingsForm::btnCancelClick()
{
    reject();
}
