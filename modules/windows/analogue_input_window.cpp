/*
 * Builds the window around an analogue input editor and rearranges one row of its form.
 */
#include "modules/windows/analogue_input_window.h"

#include <QGridLayout>

TAIN_ConfigurationWindow::TAIN_ConfigurationWindow(QWidget* parent)
    : TComponentEditorWindow(std::make_unique<TAnalogueInputEditor>(), "TAIN_ConfigurationWindow",
                             "Cancel", "OK", parent)
{
    limitTextLengths();
    // The alarm condition heads the alarm rows across the whole width.
    QGridLayout* grid = Form().Layout();
    QWidget* condition = Form().Control(QStringLiteral("AlarmLevelLabel"));
    int line = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(condition), &line, &column, &rows, &columns);
    // Only the row found above is used; the column span of -1 stretches the condition to the
    // grid's right edge.
    grid->addWidget(condition, line, 0, 1, -1);
}
