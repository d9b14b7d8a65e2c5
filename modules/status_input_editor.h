#pragma once
// The status input editor's logic (component type 3): the name and the three state texts, three
// alarm conditions with their outputs, and the two alarm flags. Every row is checked as the user
// changes it and marked changed or wrong (TEditMarkers); OK is offered once some row changed and
// none is wrong. A text, counter, output or flag that differs from the decoded one is a change.
// An output box opens with the item of its decoded index selected; a box without a selection
// keeps the decoded index.
//
// Templates ("DIN" section) are saved from and loaded into the fields; loading fills the
// fields only, the user confirms with OK.

#include "evaluation/status_input_configuration.h"
#include "modules/component_editor.h"
#include "modules/component_templates.h"
#include "modules/edit_markers.h"

constexpr std::uint8_t kStatusInputComponentType = 3;

extern const TEditorField kStatusInputFields[12];

class TDinEditor : public TComponentEditor
{
public:
    // Marker rows: the four texts, the three alarm conditions, the two flags.
    static constexpr int kMarkerRows = 9;
    // The control whose row each marker row is.
    static const std::vector<QString>& MarkerControls();

    TDinEditor();

    const TStatusInputConfiguration& Record() const { return record_; }
    const TEditMarkers& Markers() const { return markers_; }

    void FieldChanged(const QString& control) override;

    // False with a message when the file could not be written.
    bool SaveTemplate(const QString& fileName, QString& message) const;
    // Incomplete (with the message naming the missing keys) fills what is missing with
    // "-error-" and -1; Failed changes nothing.
    TTemplateLoad LoadTemplate(const QString& fileName, QString& message);

protected:
    std::optional<QString> opened() override;
    void apply() override;

private:
    void check();

    TStatusInputConfiguration record_;
    TEditMarkers markers_{kMarkerRows};
};
