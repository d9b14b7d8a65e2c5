#pragma once
// Editing one component of an instrument: read its configuration, open the editor of its type on
// a copy, and after an OK that changed the block ask whether to write the component back; only
// then does the instrument receive the block, and only when the same instrument answers
// (instrument/configuration_transfer.h). A block too long for the instrument's write requests is
// shown without OK, after a note that says why. Each failure is shown once, a done write too.
//
// The editor windows by component type live in one table (component_editing.cpp,
// kEditorWindows): a further editor adds its row there.

#include "core/model/result_codes.h"
#include "modules/windows/component_editor_window.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TInstrumentListAccess;
class TInstrumentOperations;

// The editor window of a component type; nullptr for a type without an editor.
std::unique_ptr<TComponentEditorWindow> CreateEditorWindow(std::uint8_t componentType,
                                                           QWidget* parent);

// Whether a component type has an editor window.
bool HasEditorWindow(std::uint8_t componentType);

// Shows an opened editor window and tells whether the user confirmed it. By default modally.
using TEditorRun = std::function<bool(TComponentEditorWindow& window)>;

// The entry for "Edit configuration..." on a component of instrument `devId`. Returns 0 when
// the block was written, kResultCancelled when the user stopped before or nothing changed, else
// the failure's code (already shown).
TResultCode EditComponentConfiguration(TInstrumentOperations& operations,
                                       TInstrumentListAccess* list, const QString& devId,
                                       int componentIndex, QWidget* parent,
                                       const TEditorRun& run = {});
