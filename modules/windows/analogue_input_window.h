#pragma once
// The analogue input configuration editor (component types 1, 2, 4 and 10): the rows of its
// field table; the two-point panel and the transfer-function panel share their place, and the
// logic says which one shows.

#include "modules/analogue_input_editor.h"
#include "modules/windows/component_editor_window.h"

class TAIN_ConfigurationWindow : public TComponentEditorWindow
{
    Q_OBJECT

public:
    explicit TAIN_ConfigurationWindow(QWidget* parent = nullptr);
};
