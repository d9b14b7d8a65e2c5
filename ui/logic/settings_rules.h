#pragma once
// What the application settings window shows and allows: which values changed, which are
// valid, the hints of its icons and whether OK may store. The window feeds it the INI's values
// at every opening and each edit, and paints what it says.
//
// Besides the workspace folder and the default folder choice, the language counts as a value:
// a language picked alone is a change that OK must be able to store.

#include <QString>
#include <utility>

// "SelectedDirectory" values of the user INI.
constexpr int kDefaultChoiceLastUsed = 10;
constexpr int kDefaultChoiceWorkspace = 20;
constexpr int kDefaultChoiceNone = 255;

// Index in the default-choice box for a stored value: "Workspace" for 20, else "Last Used".
int DefaultChoiceIndex(int stored);
// The value of a box index: 10, 20, or 255 for neither.
int DefaultChoiceValue(int index);

struct TSettingsMessages
{
    QString Changed, Unchanged, Valid, InvalidFolder, NoChange, Error, Ok, Cancel;
};
// The messages translated in the window's context.
TSettingsMessages TranslatedSettingsMessages();

// One change or error icon: opaque (its condition met) or dimmed, and its hint.
struct TIconState
{
    bool opaque = false;
    QString hint;
};

class TSettingsFormRules
{
public:
    explicit TSettingsFormRules(TSettingsMessages messages) : msg_(std::move(messages)) {}

    // Every opening: the INI's values; everything unchanged, the default choice valid.
    void begin(const QString& workDirectory, int selectedDirectory, const QString& culture);
    void workDirectoryEdited(const QString& text, bool folderExists);
    void defaultChoicePicked(int value);
    // The culture of the picked language; empty when none is selected.
    void languagePicked(const QString& culture);

    bool okEnabled() const;
    QString okHint() const;
    // Empty while OK is disabled.
    QString cancelHint() const;

    TIconState defaultChoiceChanged, defaultChoiceError;
    TIconState workDirectoryChanged, workDirectoryError;

private:
    enum Bit : unsigned { DefaultChoice = 1u, WorkDirectory = 2u, Language = 4u };
    static constexpr unsigned kAll = DefaultChoice | WorkDirectory | Language;

    void set(unsigned& bits, Bit bit, bool on) { bits = on ? bits | bit : bits & ~bit; }
    TIconState changedIcon(bool changed) const;

    TSettingsMessages msg_;
    QString iniWorkDirectory_;
    int iniSelected_ = kDefaultChoiceLastUsed;
    QString iniCulture_;
    unsigned valid_ = 0;
    unsigned unchanged_ = 0;
};
