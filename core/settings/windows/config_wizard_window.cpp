/*
 * Shows the set-up dialog that asks how the program is to be used and hands the answer to
 * FinishConfigWizard. Five stacked pages share one header, and showPage switches the page and its
 * caption together. The choice travels in FConfigType: a button on the start page sets it,
 * btnFinishClick uses it, and cftFinished marks a dialog that may close without a question. The
 * two simple choices finish at once, while the extended one goes through further pages first.
 * Cancelling passes through mayClose, which asks for confirmation.
 */
#include "core/settings/windows/config_wizard_window.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/settings/app_config.h"
#include "core/settings/config_wizard.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The header's light blue, 16772300 as the system stores colours (blue, green, red).
const QColor kHeaderColour(0xCC, 0xEB, 0xFF);

// The captions are kept untranslated because the German text is what translate receives; showPage
// translates them each time a page is shown.
const QString kStartupCaption = QStringLiteral("Willkommen");
const QString kAutoCaption = QStringLiteral("Optionale Einstellungen für das automatische Setup");
const QString kPortableCaption = QStringLiteral("Optionen für die portable Nutzung");
const QString kExtendedCaption =
    QStringLiteral("Assistent für erweiterte Optionen - Seite 1 von 3");
const QString kCommonCaption =
    QStringLiteral("Informationen für den Betrieb der Software eingeben");

// The locations the extended page offers, in its order.
constexpr TConfigLocation kOfferedLocations[] = {cloSession, cloAppDir, cloLocalAppData,
                                                 cloRoamingAppData, cloRegistryCurUser};
// The values double as button ids on the extended page, so the checked id can be cast straight
// back to the enumeration.
constexpr TConfigLocationType kOfferedTypes[] = {cltXmlFile, cltIniFile};

// A push button does not wrap its text, and the choices are whole sentences that do not fit the
// wizard's width: a word-wrapped label inside the flat button shows them and lets clicks through.
QPushButton* flatButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    // QPushButton works out its size hint from its own text and icon, not from the label laid out
    // inside it, so the room for wrapped lines has to be reserved by hand.
    button->setMinimumHeight(64);
    // The button's own text stays empty, so without this a screen reader would have no name for
    // it.
    button->setAccessibleName(text);
    auto* label = new QLabel(text, button);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(label);
    return button;
}

} // namespace

// The dialog keeps a reference to AConfig, which must therefore outlive it. All pages are built
// here, so the button groups that btnFinishClick reads exist even if the extended page is not
// visited.
TfrmConfigWizard::TfrmConfigWizard(TAppConfig& AConfig, QWidget* parent)
    : QDialog(parent), FConfig(AConfig)
{
    setWindowTitle(translate(kConfigWizardContext, QStringLiteral("Einrichtungsassistent")));
    setFixedSize(542, 370);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* header = new QWidget(this);
    header->setFixedHeight(46);
    // A child widget does not paint its own window colour unless this is set; the blue would not
    // show without it.
    header->setAutoFillBackground(true);
    // Starts from the palette inherited from the white dialog and changes only the window colour.
    QPalette blue = header->palette();
    blue.setColor(QPalette::Window, kHeaderColour);
    header->setPalette(blue);
    txtCaption = new QLabel(header);
    QFont bold = txtCaption->font();
    bold.setBold(true);
    bold.setPointSize(10);
    txtCaption->setFont(bold);
    auto* picture = new QLabel(header);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* headerLayout = new QHBoxLayout(header);
    // The stretch of 1 gives the caption the spare width and pushes the picture to the right edge.
    headerLayout->addWidget(txtCaption, 1);
    headerLayout->addWidget(picture);

    pcWizard = new QStackedWidget(this);
    tsStartup = makeStartPage();
    tsAutoSetup = makeSetupPage(translate(
        kConfigWizardContext, QStringLiteral("Für das automatische Setup sind keine weiteren "
                                             "Einstellungen nötig.")));
    tsPortableSetup = makeSetupPage(translate(
        kConfigWizardContext,
        QStringLiteral("Für die portable Nutzung sind keine weiteren Einstellungen nötig.")));
    tsExtendedOptions = makeExtendedPage();
    tsCommonSoftwareSetup = makeCommonPage();
    for (QWidget* page :
         {tsStartup, tsAutoSetup, tsPortableSetup, tsExtendedOptions, tsCommonSoftwareSetup})
        pcWizard->addWidget(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addWidget(pcWizard, 1);
    // Needs both txtCaption and the filled stack, so it stays at the end.
    showPage(tsStartup);
}

void TfrmConfigWizard::ShowModal(TAppConfig& AConfig)
{
    // The dialog lives on the stack for one run, and exec blocks until it is accepted or rejected.
    // Its result is not used; what was decided reaches the caller through AConfig.
    TfrmConfigWizard wizard(AConfig);
    wizard.exec();
}

QWidget* TfrmConfigWizard::CurrentPage() const
{
    return pcWizard->currentWidget();
}

void TfrmConfigWizard::showPage(QWidget* page)
{
    pcWizard->setCurrentWidget(page);
    // The table holds pointers to members, not to pages, so one static copy serves each dialog
    // object. The loop compares the member of this dialog with the page shown; a page that is not
    // in the table would leave the old caption standing.
    static const std::pair<QWidget * TfrmConfigWizard::*, const QString*> captions[] = {
        {&TfrmConfigWizard::tsStartup, &kStartupCaption},
        {&TfrmConfigWizard::tsAutoSetup, &kAutoCaption},
        {&TfrmConfigWizard::tsPortableSetup, &kPortableCaption},
        {&TfrmConfigWizard::tsExtendedOptions, &kExtendedCaption},
        {&TfrmConfigWizard::tsCommonSoftwareSetup, &kCommonCaption},
    };
    for (const auto& [member, caption] : captions) {
        if (this->*member == page)
            txtCaption->setText(translate(kConfigWizardContext, *caption));
    }
}

// The pages that the click handlers name are built after this one. That works because the handlers
// capture this and read the members at the click, when the constructor has finished.
QWidget* TfrmConfigWizard::makeStartPage()
{
    auto* page = new QWidget(this);
    auto* lblStartupAdvice = new QLabel(
        translate(
            kConfigWizardContext,
            QStringLiteral("Dieser Assistent führt Sie durch die Einrichtung von mKestra 4 auf "
                           "diesem Computer.\n\nBitte wählen Sie zunächst aus wie Sie die Software "
                           "nutzen möchten:")),
        page);
    lblStartupAdvice->setWordWrap(true);
    btnInstallNormal =
        flatButton(translate(kConfigWizardContext,
                             QStringLiteral("Die Software normal installieren und für den "
                                            "aktuellen Benutzer einrichten. (empfohlen)")),
                   page);
    btnInstallPortable = flatButton(
        translate(kConfigWizardContext,
                  QStringLiteral("Die Software portabel installieren. Dies ist für den Betrieb "
                                 "auf einem USB-Stick gedacht.")),
        page);
    btnExtendedOptions = flatButton(
        translate(kConfigWizardContext,
                  QStringLiteral("Erweiterte Einstellungen für erfahrene Benutzer anzeigen, "
                                 "dies erlaubt weitere Optionen.")),
        page);
    btnExtendedOptions->setVisible(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblStartupAdvice);
    layout->addWidget(btnInstallNormal);
    layout->addWidget(btnInstallPortable);
    layout->addWidget(btnExtendedOptions);
    layout->addStretch(1);

    // The order matters twice. FConfigType must be set before btnFinishClick reads it, and the
    // page must be shown before finishing, because a failure switches back to the start page and a
    // later showPage would cover that.
    connect(btnInstallNormal, &QPushButton::clicked, this, [this] {
        showPage(tsAutoSetup);
        FConfigType = cftAuto;
        btnFinishClick();
    });
    // Same sequence as the normal installation, with cftPortable as the choice.
    connect(btnInstallPortable, &QPushButton::clicked, this, [this] {
        showPage(tsPortableSetup);
        FConfigType = cftPortable;
        btnFinishClick();
    });
    // Does not finish here: the type is remembered while the user sets the options, and the finish
    // button on the common page uses it later.
    connect(btnExtendedOptions, &QPushButton::clicked, this, [this] {
        showPage(tsExtendedOptions);
        FConfigType = cftExtended;
    });
    return page;
}

// Each call makes a new row of buttons, since a widget can sit in only one page. The row is first
// a child of the dialog and moves to its page when added to that page's layout.
QWidget* TfrmConfigWizard::naviButtons()
{
    auto* frame = new QWidget(this);
    frame->setFixedHeight(31);
    auto* btnPrevious =
        new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack),
                        translate(kConfigWizardContext, QStringLiteral("Back")), frame);
    auto* btnNext = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward),
                                    translate(kConfigWizardContext, QStringLiteral("Next")), frame);
    btnPrevious->setFixedSize(107, 31);
    btnNext->setFixedSize(107, 31);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(btnPrevious);
    layout->addStretch(1);
    layout->addWidget(btnNext);
    // The targets are fixed instead of following a history: back goes to the start page and next
    // to the common page, wherever the row is placed. FConfigType is left alone, so the earlier
    // choice holds until another one is clicked.
    connect(btnPrevious, &QPushButton::clicked, this, [this] { showPage(tsStartup); });
    connect(btnNext, &QPushButton::clicked, this, [this] { showPage(tsCommonSoftwareSetup); });
    return frame;
}

// Builds the page for both simple choices, which differ only in the advice text.
QWidget* TfrmConfigWizard::makeSetupPage(const QString& advice)
{
    auto* page = new QWidget(this);
    auto* label = new QLabel(advice, page);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(naviButtons());
    return page;
}

QWidget* TfrmConfigWizard::makeExtendedPage()
{
    auto* page = new QWidget(this);
    auto* locationBox =
        new QGroupBox(translate(kConfigWizardContext,
                                QStringLiteral("Wo sollen die Einstellungen gespeichert werden?")),
                      page);
    auto* locationLayout = new QVBoxLayout(locationBox);
    // A button group is exclusive by default, so picking one location releases the other. It is
    // not a widget; the page as its parent deletes it.
    rgSettingsLocation = new QButtonGroup(page);
    for (const TConfigLocation location : kOfferedLocations) {
        auto* item = new QRadioButton(
            translate(kConfigWizardContext, ConfigLocationChoiceText(location)), locationBox);
        // One preselected entry is needed because checkedId gives -1 while nothing is checked, and
        // btnFinishClick casts that id without testing it.
        item->setChecked(location == cloRoamingAppData);
        rgSettingsLocation->addButton(item, location);
        locationLayout->addWidget(item);
    }
    fileTypeBox =
        new QGroupBox(translate(kConfigWizardContext,
                                QStringLiteral("In welchem Format sollen die Einstellungen "
                                               "gespeichert werden (nur bei Dateiformaten)")),
                      page);
    auto* typeLayout = new QVBoxLayout(fileTypeBox);
    rgSettingsFileType = new QButtonGroup(page);
    for (const TConfigLocationType type : kOfferedTypes) {
        auto* item = new QRadioButton(
            translate(kConfigWizardContext, ConfigLocationTypeChoiceText(type)), fileTypeBox);
        // Preselects the INI format for the same reason.
        item->setChecked(type == cltIniFile);
        rgSettingsFileType->addButton(item, type);
        typeLayout->addWidget(item);
    }
    // The signal comes from user clicks and not from setChecked, so the box starts enabled. The
    // test relies on the numeric order of TConfigLocation: ids from cloAppDir to cloAllUserAppData
    // enable the format choice. Disabling the box keeps its checked entry, so the type group still
    // returns a valid id.
    connect(rgSettingsLocation, &QButtonGroup::idClicked, this, [this](int id) {
        fileTypeBox->setEnabled(id >= cloAppDir && id <= cloAllUserAppData);
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(locationBox);
    layout->addWidget(fileTypeBox);
    layout->addStretch(1);
    layout->addWidget(naviButtons());
    return page;
}

QWidget* TfrmConfigWizard::makeCommonPage()
{
    auto* page = new QWidget(this);
    auto* label =
        new QLabel(translate(kConfigWizardContext, QStringLiteral("Benutzername:")), page);
    edtUserName = new QLineEdit(QStringLiteral("Max Mustermann"), page);
    btnFinish =
        new QPushButton(translate(kConfigWizardContext, QStringLiteral("Fertigstellen")), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(edtUserName);
    layout->addStretch(1);
    layout->addWidget(btnFinish, 0, Qt::AlignRight);
    // Leads to the same method that the simple choices call directly, so the three ways share one
    // error path.
    connect(btnFinish, &QPushButton::clicked, this, &TfrmConfigWizard::btnFinishClick);
    return page;
}

void TfrmConfigWizard::btnFinishClick()
{
    try {
        // Both ids are passed whatever the type is; for the simple choices they are the
        // preselected entries unless the user changed them earlier.
        FinishConfigWizard(FConfig, FConfigType, TConfigLocation(rgSettingsLocation->checkedId()),
                           TConfigLocationType(rgSettingsFileType->checkedId()));
    } catch (const std::exception& e) {
        // A folder of the standard settings could not be created: the user may choose again.
        showMessageText(QString::fromStdString(e.what()), MessageIcon::Error, windowTitle());
        showPage(tsStartup);
        return;
    }
    // Set before accept, so that mayClose does not ask for confirmation once the set-up has
    // succeeded. After a failure it is not reached, and the dialog still counts as unfinished.
    FConfigType = cftFinished;
    accept();
}

// Answers whether the dialog may go away, and asks the user only while the set-up is unfinished.
bool TfrmConfigWizard::mayClose()
{
    if (FConfigType == cftFinished)
        return true;
    if (!ConfirmCancelConfigWizard(FConfig))
        return false;
    // A confirmed cancel is marked as finished too, so a second attempt to close does not repeat
    // the question.
    FConfigType = cftFinished;
    return true;
}

// Escape and the window's close button both end up here in QDialog. When the base method is not
// called the dialog stays visible, and QDialog then ignores the close event.
void TfrmConfigWizard::reject()
{
    if (mayClose())
        QDialog::reject();
}

// Registers ShowModal as the wizard to run. It has to be called before the directory settings are
// created if this window is to serve the first run, and a QApplication must exist by the time the
// wizard is shown.
void InstallConfigWizardWindow()
{
    installConfigWizard(&TfrmConfigWizard::ShowModal);
}
