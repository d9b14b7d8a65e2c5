#pragma once
// The entry dialog for a new (or recreated) instrument user: level, name and PIN, checked when
// the user presses Create.

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TUsersCreate : public QDialog
{
    Q_OBJECT

public:
    explicit TUsersCreate(QWidget* parent = nullptr);

    QString userName() const;
    void setUserName(const QString& name);
    std::int16_t pin() const;
    // The selected level's ID.
    std::uint16_t userLevel() const;
    // The errors of the last Create, one panel each.
    QStringList errors() const;

private:
    void createClicked();

    QComboBox* cbUserLevel;
    QLineEdit* edtUserName;
    QLineEdit* edtPin;
    QPushButton* btnCreate;
    QStatusBar* statHint;
    QStatusBar* statInfo;
};
