/*
 * Joins a TDinEditor to the shared component editor window. The constructor adds the editor's
 * marker controls, a status bar and the template buttons, whose hooks forward to that editor.
 * Opening, a changed control and a template load all draw the markers anew from the editor.
 */
#include "modules/windows/status_input_window.h"

#include <QHBoxLayout>

TDIN_ConfigurationWindow::TDIN_ConfigurationWindow(QWidget* parent)
    : TComponentEditorWindow(std::make_unique<TDinEditor>(), "TDIN_ConfigurationWindow", "Cancel",
                             "OK", parent)
{
    Form().AddMarkers(TDinEditor::MarkerControls());
    addStatusBar();
    templates_ = new TTemplateButtons(
        *this, *buttons_,
        {.Save = [this](const QString& file,
                        QString& message) { return StatusInput().SaveTemplate(file, message); },
         .Load = [this](const QString& file,
                        QString& message) { return StatusInput().LoadTemplate(file, message); },
         .DisplayName = [this] { return Editor().Fields().Text(QStringLiteral("edtName")); },
         .Loaded =
             [this] {
                 // The controls are refilled first, then the markers are drawn.
                 reload();
                 showMarkers(StatusInput().Markers());
             }});
}

void TDIN_ConfigurationWindow::opened()
{
    showMarkers(StatusInput().Markers());
}

void TDIN_ConfigurationWindow::changed(const QString&)
{
    showMarkers(StatusInput().Markers());
}
