/*
 * Builds the shared component editor window around a TTransmitterEditor, adding no behaviour here.
 */
#include "modules/windows/transmitter_window.h"

TTRMT_ConfigurationWindow::TTRMT_ConfigurationWindow(QWidget* parent)
    : TComponentEditorWindow(std::make_unique<TTransmitterEditor>(), "TTRMT_ConfigurationWindow",
                             "CANCEL", "OK", parent)
{
}
