/*
 * Sets up a component editor with changed and error markers, templates and hints in a status bar.
 * The editor object holds the values and the form displays them. Reverting a row or loading a
 * template therefore works on the editor first, and then reload() and showMarkers() bring the form
 * in line. Opening the window and changing a control refresh the markers alone.
 */
#include "modules/windows/pulser_window.h"

#include "core/i18n/translate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QWidget>

namespace {

// Keeps the order of kPulserFields, because a clicked marker reports only its row number and
// Revert receives that number unchanged.
std::vector<QString> markerControls()
{
    std::vector<QString> controls;
    for (const TEditorField& field : kPulserFields)
        controls.push_back(QString::fromLatin1(field.Control));
    return controls;
}

} // namespace

TPULSER_ConfigurationWindow::TPULSER_ConfigurationWindow(QWidget* parent)
    : TComponentEditorWindow(std::make_unique<TPulserEditor>(), "TPULSER_ConfigurationWindow",
                             "Cancel", "OK", parent)
{
    Form().AddMarkers(markerControls());
    Form().MarkerClicked = [this](int row) {
        Pulser().Revert(row);
        reload();
        showMarkers(Pulser().Markers());
    };
    statHInt_ = addStatusBar();
    // QStatusBar has no signal for a double click, so the window watches the events of the bar and
    // picks it out in eventFilter.
    statHInt_->installEventFilter(this);
    templates_ = new TTemplateButtons(
        *this, *buttons_,
        {.Save = [this](const QString& file,
                        QString& message) { return Pulser().SaveTemplate(file, message); },
         .Load = [this](const QString& file,
                        QString& message) { return Pulser().LoadTemplate(file, message); },
         .DisplayName = [this] { return Editor().Fields().Text(QStringLiteral("edtPulserName")); },
         .Loaded =
             [this] {
                 reload();
                 showMarkers(Pulser().Markers());
             }});
    // The status bar shows these hints under the mouse.
    const QString context = QStringLiteral("TPULSER_ConfigurationWindow");
    const std::pair<const char*, QString> hints[] = {
        {"edtPulserName",
         translate(context, "Shows the display name for this component. Describes the praktical "
                            "purpose of this component. Try to describe the pratical purpose in "
                            "one word.")},
        {"edtInterval", translate(context, "Time intervall between pulses in millisecounds. ")},
        {"edtTimeOn", translate(context, "Describes the time the output stays on after each "
                                         "pulse in millisecound.")},
        {"edtActiveText", translate(context, "Display while the component is active.")},
        {"edtInactiveText", translate(context, "Displayed while the component is inactive.")},
    };
    // The names in the list must exist in the form, as the returned pointer is used directly.
    for (const auto& [control, hint] : hints) {
        QWidget* widget = Form().Control(QString::fromLatin1(control));
        widget->setToolTip(hint);
        widget->setStatusTip(hint);
    }
}

void TPULSER_ConfigurationWindow::opened()
{
    showMarkers(Pulser().Markers());
}

void TPULSER_ConfigurationWindow::changed(const QString&)
{
    showMarkers(Pulser().Markers());
}

void TPULSER_ConfigurationWindow::statHIntDblClick()
{
    templates_->btnLoadClick();
}

// Returning true ends the handling of the double click here. Other events go on to the base class,
// so filtering done there keeps working.
bool TPULSER_ConfigurationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == statHInt_ && event->type() == QEvent::MouseButtonDblClick) {
        statHIntDblClick();
        return true;
    }
    return TComponentEditorWindow::eventFilter(watched, event);
}
