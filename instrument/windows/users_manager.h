#pragma once
// The users window of one instrument: lists its eight user slots and creates, deletes and resets
// users or switches the instrument's PIN protection off. It runs inside an instrument operation
// (the exchange is connected to the instrument while it is shown).

#include "instrument/users_table.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QStatusBar;
class TCommandExchange;

class TusersManager : public QDialog
{
    Q_OBJECT

public:
    TusersManager(TCommandExchange& exchange, const QString& deviceId, std::uint32_t language,
                  std::uint8_t byteOrder, QWidget* parent = nullptr);

    // Creates the window for one instrument; the caller owns it.
    static TusersManager* CreateForm(TCommandExchange& exchange, const QString& deviceId,
                                     std::uint32_t language, std::uint8_t byteOrder);

    // Reads the users, then shows the window modally.
    int exec() override;

    const TUsersTable& users() const { return users_; }
    QString deviceId() const { return deviceID_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    struct TActionText
    {
        QAction* action;
        const char* name;
        const char* text;
        const char* hint;
    };
    std::vector<TActionText> actionTexts() const;
    void translateTexts();
    void loadUsers();
    void fillList();
    void updateActions();
    void createUser();
    void deleteUsers();
    void resetUser();
    void disableProtection();
    void checkAll(bool checked);
    int selectedSlot() const;

    TCommandExchange& exchange_;
    QString deviceID_;
    TUsersTable users_;
    QListWidget* clstUsers;
    QLabel* lblUserCount;
    QStatusBar* sbHints;
    QAction* acAll;
    QAction* acNone;
    QAction* acCreate;
    QAction* acDelete;
    QAction* acReset;
    QAction* acDisable;
};
