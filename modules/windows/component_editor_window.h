#pragma once
// The frame every module configuration editor window shares: the logic's caption as title, the
// rows of its field table laid out by TFieldForm, a button row with Cancel and OK. Each opening
// starts clean: the logic decodes the slot anew and the form shows its fields. OK asks the logic
// to write the block; a field it refuses is reported once, gets the focus, and the window stays
// open. A thin editor window derives, passes its logic and adds what its table cannot say
// (a click handler, extra buttons) in its constructor and in the hooks.

#include "modules/component_editor.h"
#include "modules/windows/field_form.h"

#include <QDialog>
#include <memory>

class QHBoxLayout;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

class TComponentEditorWindow : public QDialog
{
    Q_OBJECT

public:
    ~TComponentEditorWindow() override;

    // Opens the slot and shows the window modally; true when OK wrote the block. A slot the
    // editor refuses shows nothing and gives false.
    bool Edit(TTOVR_Configuration& configuration, int componentIndex);
    // Opens the slot and fills the controls without showing the window.
    bool Open(TTOVR_Configuration& configuration, int componentIndex);
    // For a configuration that cannot be written: the window has no OK, only Cancel.
    void SetViewOnly();

    TComponentEditor& Editor() { return *editor_; }
    TFieldForm& Form() { return *form_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

protected:
    TComponentEditorWindow(std::unique_ptr<TComponentEditor> editor, const char* context,
                           const char* cancelCaption, const char* okCaption, QWidget* parent);

    // After the controls were filled at an opening.
    virtual void opened();
    // After a control's change reached the logic and the form shows the logic's state again.
    virtual void changed(const QString& control);
    // Shows the logic's state again (after the logic changed fields itself).
    void reload();
    // Text fields that take no more characters than their block field holds.
    void limitTextLengths();
    // The row markers, and OK enabled only while they allow it, with their hints.
    void showMarkers(const TEditMarkers& markers);
    // A status bar under the buttons that shows the hint under the mouse.
    QStatusBar* addStatusBar();
    bool event(QEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TComponentEditor> editor_;

protected:
    QVBoxLayout* main_;
    QHBoxLayout* buttons_;

private:
    void okClick();

    TFieldForm* form_;
    QStatusBar* statusBar_ = nullptr;
    QPushButton* cancelButton_;
    QPushButton* okButton_;
};
