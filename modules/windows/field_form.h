#pragma once
// The window half of the editor kit (modules/editor_fields.h): lays out one row per field of an
// editor's table (caption, control, unit; a row whose caption is empty joins the row above),
// names each control after its field, fills the controls from the logic's TEditorFields and
// hands every user change to it. An editor window creates one form over its logic's fields,
// puts Layout() into its own layout, connects Changed to its handlers and calls Load() after
// each change the logic made itself:
//
//     form_ = new TFieldForm(this, logic_.Fields());
//     form_->Changed = [this](const QString& control) { logic_.FieldChanged(control);
//     form_->Load(); };
//
// Number fields go through the edit validators while the user types.

#include "modules/edit_markers.h"
#include "modules/editor_fields.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

class TFieldForm : public QObject
{
    Q_OBJECT

public:
    // `fields` must outlive the form; the controls become children of `owner`.
    TFieldForm(QWidget* owner, TEditorFields& fields);

    QGridLayout* Layout() const { return grid_; }
    QWidget* Control(const QString& control) const;
    template <typename Widget> Widget* ControlAs(const QString& control) const
    {
        return qobject_cast<Widget*>(Control(control));
    }
    QLabel* Caption(const QString& control) const;

    // Adds a changed and an error marker to the rows of these controls, in marker row order.
    void AddMarkers(const std::vector<QString>& controls);
    void ShowMarkers(const TEditMarkers& markers);

    // Shows the state of every field: texts, checks, items and selections, visibility.
    void Load();

    // After a user's change reached the fields.
    std::function<void(const QString& control)> Changed;
    // A click on a row's changed marker.
    std::function<void(int row)> MarkerClicked;

private:
    struct Row
    {
        QWidget* Control = nullptr;
        QLabel* Caption = nullptr;
        QLabel* Unit = nullptr;
        int Line = 0;
    };

    QWidget* createControl(const TEditorField& field);
    void loadControl(const TEditorField& field, const Row& row);
    void notify(const QString& control);

    QWidget* owner_;
    TEditorFields& fields_;
    QGridLayout* grid_;
    std::map<QString, Row> rows_;
    std::vector<std::pair<QToolButton*, QToolButton*>> markers_;
    int lastColumn_ = 0;
    bool loading_ = false;
};
