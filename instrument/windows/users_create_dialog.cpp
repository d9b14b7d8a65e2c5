/*
 * Collects the level, name and PIN of one instrument user and accepts only once CheckNewUser
 * reports no error. Each press of Create drops the messages of the previous attempt, checks the
 * two texts and then either accepts or lists the errors in a second status bar that starts hidden.
 * Callers may prefill the name, run the dialog and read the getters after acceptance, since these
 * return whatever the controls hold at that moment.
 */
#include "instrument/windows/users_create_dialog.h"

#include "core/i18n/translate.h"
#include "instrument/instrument_log.h"
#include "instrument/user_levels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kContext = QStringLiteral("TUsersCreate");

} // namespace

TUsersCreate::TUsersCreate(QWidget* parent)
    : QDialog(parent), cbUserLevel(new QComboBox(this)), edtUserName(new QLineEdit(this)),
      edtPin(new QLineEdit(this)), btnCreate(new QPushButton(translate(kContext, "Create"), this)),
      statHint(new QStatusBar(this)), statInfo(new QStatusBar(this))
{
    setObjectName(QStringLiteral("UsersCreate"));
    setWindowTitle(translate(kContext, "UsersCreate"));
    cbUserLevel->setObjectName(QStringLiteral("cbUserLevel"));
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtUserName->setPlaceholderText(translate(kContext, "Username"));
    edtUserName->setMaxLength(kNewUserNameMaxLength);
    edtPin->setObjectName(QStringLiteral("edtPin"));
    edtPin->setPlaceholderText(translate(kContext, "PIN"));
    edtPin->setMaxLength(kPinLength);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    statHint->setObjectName(QStringLiteral("statHint"));
    statHint->setSizeGripEnabled(false);
    statInfo->setObjectName(QStringLiteral("statInfo"));
    statInfo->setSizeGripEnabled(false);
    statInfo->hide();

    // The ID travels as item data, which userLevel() reads back, so callers do not depend on the
    // order of the levels.
    for (const TUserLevel& level : CreatableUserLevels())
        cbUserLevel->addItem(level.Text, level.ID);
    cbUserLevel->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbUserLevel);
    layout->addWidget(edtUserName);
    layout->addWidget(edtPin);
    layout->addWidget(btnCreate);
    layout->addWidget(statHint);
    layout->addWidget(statInfo);
    // The height follows the controls, also when the error panels appear.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnCreate, &QPushButton::clicked, this, &TUsersCreate::createClicked);
    // Activated comes from a choice by the user, so the index set in code above logs nothing.
    connect(cbUserLevel, &QComboBox::activated, this, [this](int index) {
        qCDebug(lcInstrument).noquote()
            << QStringLiteral("UserLevel selected: %1").arg(cbUserLevel->itemText(index));
    });
}

QString TUsersCreate::userName() const
{
    return edtUserName->text();
}

void TUsersCreate::setUserName(const QString& name)
{
    // The line edit cuts the text to kNewUserNameMaxLength, set in the constructor.
    edtUserName->setText(name);
}

std::int16_t TUsersCreate::pin() const
{
    return static_cast<std::int16_t>(edtPin->text().toInt());
}

std::uint16_t TUsersCreate::userLevel() const
{
    return static_cast<std::uint16_t>(cbUserLevel->currentData().toInt());
}

QStringList TUsersCreate::errors() const
{
    QStringList texts;
    for (const QLabel* panel : statInfo->findChildren<QLabel*>())
        texts << panel->text();
    return texts;
}

void TUsersCreate::createClicked()
{
    // removeWidget() only takes a panel off the bar and leaves it a child, so without the delete
    // errors() would go on reporting it. findChildren() returns a list of its own, which deleting
    // children does not disturb.
    for (QLabel* panel : statInfo->findChildren<QLabel*>()) {
        statInfo->removeWidget(panel);
        delete panel;
    }
    const QStringList errors = CheckNewUser(edtUserName->text(), edtPin->text());
    if (errors.isEmpty()) {
        accept();
        return;
    }
    for (const QString& error : errors)
        statInfo->addWidget(new QLabel(error, statInfo));
    statInfo->show();
}
