/*
 * Turns a table of field descriptions into a grid of controls and keeps the two in step. The
 * constructor builds the rows once; Load then copies values, items and visibility from the fields
 * into the controls and can be repeated. In the other direction a control's signal handler writes
 * the user's input into the fields first and calls notify second, so Changed finds the fields up
 * to date. Signal blockers and loading_ keep Load from being taken for user input.
 */
#include "modules/windows/field_form.h"

#include "core/i18n/translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr int kNumberWidth = 110;
constexpr int kTextWidth = 150;
constexpr int kBoxWidth = 150;
// Off markers are drawn at 25 of 255.
constexpr double kFaintOpacity = 25.0 / 255.0;

QString shared(const char* source)
{
    return translate(QStringLiteral("*"), source);
}

QToolButton* marker(const QString& glyph, const QString& color, QWidget* owner)
{
    auto* button = new QToolButton(owner);
    button->setAutoRaise(true);
    button->setText(glyph);
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; font-weight: bold; }").arg(color));
    auto* effect = new QGraphicsOpacityEffect(button);
    effect->setOpacity(kFaintOpacity);
    button->setGraphicsEffect(effect);
    return button;
}

void showMarker(QToolButton* button, bool on, const QString& hint)
{
    // The cast holds only for buttons made by marker(), which gives them this kind of effect.
    static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())
        ->setOpacity(on ? 1.0 : kFaintOpacity);
    button->setToolTip(hint);
    button->setStatusTip(hint);
}

} // namespace

// Column 0 holds captions and controls start at 1. A field with caption and unit, followed by one
// without a caption, fills caption 0, control 1, unit 2 and joined control 3; lastColumn_ is then
// 3, the markers go to 4 and 5, and column 6 takes the spare width.
TFieldForm::TFieldForm(QWidget* owner, TEditorFields& fields)
    : QObject(owner), owner_(owner), fields_(fields), grid_(new QGridLayout)
{
    grid_->setHorizontalSpacing(8);
    int line = -1;
    int column = 1;
    for (const TEditorField& field : fields_.Table()) {
        const QString name = QString::fromLatin1(field.Control);
        Row row;
        // A check box never joins, and its caption is part of the box, so column 0 stays empty for
        // it. The first field has no row above it and opens one even without a caption.
        const bool joins = !*field.Caption && line >= 0 && field.Type != TFieldType::Check;
        if (joins) {
            ++column;
        } else {
            ++line;
            column = 1;
            if (*field.Caption && field.Type != TFieldType::Check) {
                row.Caption = new QLabel(shared(field.Caption), owner_);
                // A label that stores nothing heads the rows below it.
                if (field.Type == TFieldType::Label && field.Offset < 0) {
                    QFont bold = row.Caption->font();
                    bold.setBold(true);
                    row.Caption->setFont(bold);
                }
                grid_->addWidget(row.Caption, line, 0);
            }
        }
        row.Control = createControl(field);
        row.Line = line;
        grid_->addWidget(row.Control, line, column);
        if (*field.Unit) {
            row.Unit = new QLabel(shared(field.Unit), owner_);
            grid_->addWidget(row.Unit, line, ++column);
        }
        lastColumn_ = std::max(lastColumn_, column);
        // emplace drops a second entry of the same name, so control names must be unique within
        // the table.
        rows_.emplace(name, row);
    }
    grid_->setColumnStretch(lastColumn_ + 3, 1);
}

// Line edits, combo boxes and radio groups are connected to signals that setting a value from code
// does not emit. valueChanged and toggled do follow such a change, which is why loadControl blocks
// signals.
QWidget* TFieldForm::createControl(const TEditorField& field)
{
    const QString name = QString::fromLatin1(field.Control);
    QWidget* control = nullptr;
    switch (field.Type) {
    case TFieldType::Text:
    case TFieldType::Real:
    case TFieldType::Integer: {
        auto* edit = new QLineEdit(owner_);
        edit->setFixedWidth(field.Type == TFieldType::Text ? kTextWidth : kNumberWidth);
        connect(edit, &QLineEdit::textEdited, this, [this, name, edit](const QString& text) {
            // Edit may answer with another text than was typed. Writing it back puts the caret at
            // the end, hence the explicit caret; setText does not emit textEdited, so this does
            // not recurse.
            const TEditValidation outcome = fields_.Edit(name, text, edit->cursorPosition());
            if (outcome.Text != edit->text()) {
                edit->setText(outcome.Text);
                edit->setCursorPosition(outcome.Caret);
            }
            notify(name);
        });
        control = edit;
        break;
    }
    case TFieldType::Spin: {
        auto* spin = new QSpinBox(owner_);
        // The range is set before the signal is connected: a Min above 0 moves the value at once,
        // and that must not reach the fields as input.
        spin->setRange(int(field.Min), int(field.Max));
        spin->setFixedWidth(kNumberWidth);
        connect(spin, &QSpinBox::valueChanged, this, [this, name](int value) {
            fields_.SetText(name, QString::number(value));
            notify(name);
        });
        control = spin;
        break;
    }
    case TFieldType::Check: {
        auto* box = new QCheckBox(shared(field.Caption), owner_);
        connect(box, &QCheckBox::toggled, this, [this, name](bool checked) {
            fields_.SetChecked(name, checked);
            notify(name);
        });
        control = box;
        break;
    }
    case TFieldType::Choice:
    case TFieldType::Output: {
        auto* box = new QComboBox(owner_);
        box->setFixedWidth(kBoxWidth);
        connect(box, &QComboBox::activated, this, [this, name](int item) {
            fields_.Select(name, item);
            notify(name);
        });
        control = box;
        break;
    }
    case TFieldType::Radio: {
        auto* group = new QWidget(owner_);
        auto* layout = new QHBoxLayout(group);
        layout->setContentsMargins(0, 0, 0, 0);
        // The group starts empty; loadControl finds it as a child of this widget and adds the
        // buttons once the items are known.
        auto* buttons = new QButtonGroup(group);
        buttons->setObjectName(name + QStringLiteral("Buttons"));
        connect(buttons, &QButtonGroup::idClicked, this, [this, name](int item) {
            fields_.Select(name, item);
            notify(name);
        });
        control = group;
        break;
    }
    case TFieldType::Label:
        control = new QLabel(owner_);
        break;
    }
    // The editor window's focus filter reads this name back to tell the logic which field was
    // entered or left.
    control->setObjectName(name);
    return control;
}

QWidget* TFieldForm::Control(const QString& control) const
{
    const auto row = rows_.find(control);
    return row == rows_.end() ? nullptr : row->second.Control;
}

QLabel* TFieldForm::Caption(const QString& control) const
{
    const auto row = rows_.find(control);
    return row == rows_.end() ? nullptr : row->second.Caption;
}

void TFieldForm::AddMarkers(const std::vector<QString>& controls)
{
    for (const QString& control : controls) {
        // at throws for a name that is not in the table.
        const int line = rows_.at(control).Line;
        QToolButton* changed = marker(QStringLiteral("\u270E"), QStringLiteral("#1565c0"), owner_);
        QToolButton* error = marker(QStringLiteral("!"), QStringLiteral("#c62828"), owner_);
        changed->setObjectName(control + QStringLiteral("Changed"));
        error->setObjectName(control + QStringLiteral("Error"));
        grid_->addWidget(changed, line, lastColumn_ + 1);
        grid_->addWidget(error, line, lastColumn_ + 2);
        // The number goes on from the markers already there, so a second call continues the count.
        // MarkerClicked is looked up at the click and may be set later.
        const int row = int(markers_.size());
        connect(changed, &QToolButton::clicked, this, [this, row] {
            if (MarkerClicked)
                MarkerClicked(row);
        });
        markers_.emplace_back(changed, error);
    }
}

void TFieldForm::ShowMarkers(const TEditMarkers& markers)
{
    for (int row = 0; row < markers.Rows() && std::size_t(row) < markers_.size(); ++row) {
        const TRowMarkers& state = markers.Row(row);
        showMarker(markers_[std::size_t(row)].first, state.Changed, state.ChangedHint);
        showMarker(markers_[std::size_t(row)].second, state.Wrong, state.ErrorHint);
    }
}

void TFieldForm::Load()
{
    loading_ = true;
    for (const TEditorField& field : fields_.Table())
        loadControl(field, rows_.at(QString::fromLatin1(field.Control)));
    loading_ = false;
}

void TFieldForm::loadControl(const TEditorField& field, const Row& row)
{
    const QString name = QString::fromLatin1(field.Control);
    const QSignalBlocker blocker(row.Control);
    const bool visible = fields_.Visible(name);
    row.Control->setVisible(visible);
    // A joined field has no caption, so hiding it leaves the label of its row to the field that
    // opened the row.
    if (row.Caption)
        row.Caption->setVisible(visible);
    if (row.Unit)
        row.Unit->setVisible(visible);
    switch (field.Type) {
    case TFieldType::Text:
    case TFieldType::Real:
    case TFieldType::Integer: {
        auto* edit = static_cast<QLineEdit*>(row.Control);
        edit->setReadOnly(fields_.ReadOnly(name));
        // Setting equal text would still move the caret, which would disturb typing because Load
        // can run after a keystroke.
        if (edit->text() != fields_.Text(name)) {
            edit->setText(fields_.Text(name));
            edit->setCursorPosition(0);
        }
        break;
    }
    case TFieldType::Spin:
        // Text that is not a whole number gives 0, and the box moves a value outside its range to
        // the nearest end: 300 in a range of 0 to 255 shows 255.
        static_cast<QSpinBox*>(row.Control)->setValue(fields_.Text(name).toInt());
        break;
    case TFieldType::Check:
        static_cast<QCheckBox*>(row.Control)->setChecked(fields_.Checked(name));
        break;
    case TFieldType::Choice:
    case TFieldType::Output: {
        auto* box = static_cast<QComboBox*>(row.Control);
        QStringList current;
        for (int i = 0; i < box->count(); ++i)
            current << box->itemText(i);
        // The list is rebuilt only on a difference, and the selection is set afterwards because
        // clear drops it.
        if (current != fields_.Items(name)) {
            box->clear();
            box->addItems(fields_.Items(name));
        }
        box->setCurrentIndex(fields_.Selected(name));
        // A box without a selection shows the stored output instead.
        box->setPlaceholderText(field.Type == TFieldType::Output ? fields_.Output(name).Shown()
                                                                 : QString());
        break;
    }
    case TFieldType::Radio: {
        auto* buttons = row.Control->findChild<QButtonGroup*>();
        if (buttons->buttons().size() != fields_.Items(name).size()) {
            // Deleting a button also takes it out of the group and the layout. buttons() returns a
            // copy of the list, so the loop can go on.
            for (QAbstractButton* button : buttons->buttons())
                delete button;
            // Ids count from 0 in item order, so the id that idClicked reports is the index given
            // to Select.
            int id = 0;
            for (const QString& item : fields_.Items(name)) {
                auto* button = new QRadioButton(item, row.Control);
                button->setObjectName(name + QString::number(id));
                row.Control->layout()->addWidget(button);
                buttons->addButton(button, id++);
            }
        }
        // The group is an object of its own, which the blocker on its parent widget does not
        // cover.
        const QSignalBlocker groupBlocker(buttons);
        for (QAbstractButton* button : buttons->buttons())
            button->setChecked(buttons->id(button) == fields_.Selected(name));
        break;
    }
    case TFieldType::Label:
        static_cast<QLabel*>(row.Control)->setText(fields_.Text(name));
        break;
    }
}

void TFieldForm::notify(const QString& control)
{
    if (!loading_ && Changed)
        Changed(control);
}
