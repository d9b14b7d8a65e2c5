/*
 * Opens an editor on one component slot and decides at OK whether the slot is written. Open()
 * binds the slot, lets the derived opened() fill the fields and then copies them as the baseline.
 * Changed() compares with that copy, and Ok() reaches apply() only after refusedField() passes and
 * something differs.
 */
#include "modules/component_editor.h"

#include "core/i18n/translate.h"

TComponentEditor::TComponentEditor(std::uint8_t componentType, std::span<const TEditorField> table)
    : fields_(table), componentType_(componentType)
{
}

bool TComponentEditor::Open(TTOVR_Configuration& configuration, int componentIndex)
{
    refusal_.clear();
    if (componentIndex < 0 || componentIndex >= kComponentSlots ||
        !accepts(configuration.TOVR_Components[std::size_t(componentIndex)].ComponentType)) {
        refusal_ = translate(QStringLiteral("*"), "The component is not of the editor's type.");
        return false;
    }
    configuration_ = &configuration;
    index_ = std::size_t(componentIndex);
    // Fresh states over the same table, so nothing of an earlier opening stays in the controls.
    fields_ = TEditorFields(fields_.Table());
    caption_ = ComponentTypeName(std::uint8_t(component().ComponentType)) + QStringLiteral(": ") +
               component().ComponentName;
    if (std::optional<QString> refusal = opened()) {
        refusal_ = *refusal;
        configuration_ = nullptr;
        return false;
    }
    // Copied only after opened(), so that filling the fields does not itself count as a change.
    opened_ = fields_;
    return true;
}

bool TComponentEditor::Changed() const
{
    return !opened_ || !fields_.SameContents(*opened_) || changedBeyondFields();
}

void TComponentEditor::FieldChanged(const QString&) {}

void TComponentEditor::FieldLeft(const QString&) {}

void TComponentEditor::FieldEntered(const QString&) {}

std::optional<TRefusedField> TComponentEditor::Ok()
{
    if (std::optional<TRefusedField> refused = refusedField())
        return refused;
    if (Changed())
        apply();
    return std::nullopt;
}
