#pragma once
// The transmitter configuration editor (component type 12): the rows of its field table, the
// warn rows hidden before revision 2.

#include "modules/transmitter_editor.h"
#include "modules/windows/component_editor_window.h"

class TTRMT_ConfigurationWindow : public TComponentEditorWindow
{
    Q_OBJECT

public:
    explicit TTRMT_ConfigurationWindow(QWidget* parent = nullptr);
};
