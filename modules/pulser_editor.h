#pragma once
// The pulser editor's logic (component type 13): name, interval and on-time in milliseconds,
// and the texts shown while the output is active and inactive. The pulser has no record: its
// fields are read and written through the pulser wrapper over a copy of the whole block, and OK
// copies bytes 0..125 of the copy back into the slot.
//
// Every row is checked while the user types and marked as changed or wrong; OK is offered only
// while something changed and nothing is wrong. A field is written into the copy only when its
// value differs from the stored one, so a stored 16-character text is neither marked as changed
// nor cut by OK. Numbers outside 0..65535 are wrong, never wrapped; so is a number field that
// holds no whole number (empty, a lone sign): it never stands for 0.

#include "modules/component_editor.h"
#include "modules/component_templates.h"
#include "modules/edit_markers.h"

#include <QString>

// The controls, by the positions of the block layout; rows of the markers in this order.
extern const TEditorField kPulserFields[5];

class TPulserEditor : public TComponentEditor
{
public:
    TPulserEditor();

    const TEditMarkers& Markers() const { return markers_; }

    // A row checked after each change.
    void FieldChanged(const QString& control) override;
    // A click on a row's changed marker: the stored value comes back.
    void Revert(int row);

    // Templates ("Pulser" section) hold the values of the copy and, for reference, its whole
    // block ("~Pulser", "RAW"). Loading sets the five fields, whose checks then mark what
    // changed; a missing text reads "-error-" and a missing number -1, which is wrong.
    bool SaveTemplate(const QString& fileName, QString& message) const;
    TTemplateLoad LoadTemplate(const QString& fileName, QString& message);

protected:
    std::optional<QString> opened() override;
    void apply() override;
    // A row marked wrong, besides the fields' ranges.
    std::optional<TRefusedField> refusedField() const override;

private:
    void checkRow(int row);
    // The copy: the stored block with every changed, valid field written into it.
    void rebuild();

    TComponentConfiguration original_{};
    TComponentConfiguration current_{};
    std::size_t size_ = 0; // the slot's block size, within the buffer
    TEditMarkers markers_;
};
