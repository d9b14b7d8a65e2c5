#pragma once
// The regulator / analogue output editor's logic (component type 8): operation mode, names and
// units, the input and output characteristics, the regulator constants, the start-up voltage,
// data logging and the tolerance. Revision 0 carries its own input value, unit and
// characteristic; later revisions take their input from a result of another component, chosen
// with the result picker. Regulators of device types 1 to 3 always have the revision-0 layout,
// whatever revision their slot names.

#include "evaluation/vreg_configuration.h"
#include "modules/component_editor.h"
#include "modules/result_selection.h"

#include <memory>

constexpr std::uint8_t kRegulatorComponentType = 8;

// The controls, by the positions of the revision-0 layout (the later layout: see the encoder).
extern const TEditorField kRegulatorFields[30];

class TVregEditor : public TComponentEditor
{
public:
    TVregEditor();
    ~TVregEditor() override;

    const TVREG_Configuration& Record() const { return record_; }
    // The layout in use: 0 for the revision-0 layout, else the later one.
    std::uint32_t LayoutRevision() const;
    std::int8_t InputSource() const { return inputSource_; }

    // The result picker's answer; a cancelled pick (no value) keeps the source there was.
    void PickSource(const std::optional<TResultSource>& pick);

    void FieldChanged(const QString& control) override;
    void FieldEntered(const QString& control) override;
    void FieldLeft(const QString& control) override;

protected:
    std::optional<QString> opened() override;
    void apply() override;
    bool changedBeyondFields() const override;

private:
    void showSource(int source);
    // The slot as the codec must see it: old generations' regulators as revision 0.
    const TComponentInformation& layoutComponent() const;

    TVREG_Configuration record_;
    std::int8_t inputSource_ = -1;
    std::unique_ptr<TComponentInformation> vreg08_; // the revision-0 view of an old regulator
};
