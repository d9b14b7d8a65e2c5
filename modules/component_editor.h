#pragma once
// What every module configuration editor's logic shares: it opens on one component slot of a
// configuration held in memory (normally a copy on the heap), refuses a slot of another type,
// keeps its controls' state in a TEditorFields over the editor's field table, and on OK checks
// the fields, writes them into the decoded record and lets the encoder of evaluation/ write the
// slot's block. Until OK the block is not touched; Cancel is simply not calling Ok(). An OK while
// every control still shows what it showed at the opening leaves the block as it was, byte for
// byte: an encoder would tidy bytes the user never saw.
//
// An editor derives, gives its component type and field table, decodes and fills the fields in
// opened() and encodes in apply().

#include "core/model/records.h"
#include "modules/editor_fields.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

class TComponentEditor
{
public:
    virtual ~TComponentEditor() = default;
    TComponentEditor(const TComponentEditor&) = delete;
    TComponentEditor& operator=(const TComponentEditor&) = delete;

    std::uint8_t ComponentType() const { return componentType_; }

    // False, with Refusal(), for a slot outside the configuration, of another type, or one the
    // editor cannot edit; nothing is opened then. `configuration` must outlive the editing.
    bool Open(TTOVR_Configuration& configuration, int componentIndex);
    const QString& Refusal() const { return refusal_; }

    // The component type's name, ": " and the component's name.
    const QString& Caption() const { return caption_; }
    TEditorFields& Fields() { return fields_; }
    // The configuration being edited; only while opened.
    const TTOVR_Configuration& Configuration() const { return *configuration_; }
    int ComponentIndex() const { return int(index_); }
    const TEditorFields& Fields() const { return fields_; }

    // A control changed by the user (after the fields took the change).
    virtual void FieldChanged(const QString& control);
    // The user left a control.
    virtual void FieldLeft(const QString& control);
    // The user entered a control.
    virtual void FieldEntered(const QString& control);

    // Writes the block; a field out of its range refuses and nothing is written. Nothing is
    // written either while nothing changed.
    std::optional<TRefusedField> Ok();
    // A control or a choice outside the controls (a picked source) differs from the opening.
    bool Changed() const;

protected:
    TComponentEditor(std::uint8_t componentType, std::span<const TEditorField> table);

    // The component types the editor opens; the one it was made for unless it edits several.
    virtual bool accepts(std::uint32_t componentType) const
    {
        return componentType == componentType_;
    }
    // Decodes the slot and fills the fields; a text to refuse the slot.
    virtual std::optional<QString> opened() = 0;
    virtual void apply() = 0;
    // What OK refuses; by default a number field outside its range.
    virtual std::optional<TRefusedField> refusedField() const { return fields_.CheckAll(); }
    // A change the fields do not hold (a picked source); none by default.
    virtual bool changedBeyondFields() const { return false; }

    // An editor whose caption says more than type and name sets its own in opened().
    void setCaption(const QString& caption) { caption_ = caption; }
    TTOVR_Configuration& configuration() { return *configuration_; }
    const TTOVR_Configuration& configuration() const { return *configuration_; }
    TComponentInformation& component() { return configuration_->TOVR_Components[index_]; }
    const TComponentInformation& component() const
    {
        return configuration_->TOVR_Components[index_];
    }
    std::uint32_t language() const { return configuration_->TOVR_ModuleID.Language; }
    std::uint32_t byteOrder() const { return configuration_->TOVR_ModuleID.ByteOrder; }

    TEditorFields fields_;

private:
    std::uint8_t componentType_;
    TTOVR_Configuration* configuration_ = nullptr;
    std::size_t index_ = 0;
    QString caption_;
    QString refusal_;
    std::optional<TEditorFields> opened_; // the fields as the opening filled them
};
