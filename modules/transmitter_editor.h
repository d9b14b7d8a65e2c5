#pragma once
// The transmitter editor's logic (component type 12): names and unit, the unit correction
// factor, alert limits with their outputs and, from revision 2 on, warn limits with theirs, and
// the two alert flags. The output boxes open without a selection and show the stored output; a
// box the user leaves alone keeps its index, also one that names no listed component.

#include "evaluation/transmitter_configuration.h"
#include "modules/component_editor.h"

constexpr std::uint8_t kTransmitterComponentType = 12;

// The controls, by the positions of the block layout.
extern const TEditorField kTransmitterFields[14];

class TTransmitterEditor : public TComponentEditor
{
public:
    TTransmitterEditor();

    const TTransmitterConfiguration& Record() const { return record_; }
    bool HasWarnLimits() const;

protected:
    std::optional<QString> opened() override;
    void apply() override;

private:
    TTransmitterConfiguration record_;
};
