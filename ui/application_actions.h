#pragma once
// The main window's application actions: the settings window (also from the toolbar's context
// menu), the handbook of the current culture, full screen, and the product page that the welcome
// picture opens.

#include "ui/main_controller.h"

#include <QString>

class TApplicationActions : public TMainController
{
    Q_OBJECT

public:
    explicit TApplicationActions(TMainWindowHost& host);

    // The product page that the welcome picture opens.
    const QString& productPageUrl() const { return url_; }

private:
    void editConfiguration();
    void openHandbook();
    void showHandbookWhenThere();
    void offerToolbarMenu();
    void linkWelcomePicture();

    QString url_;
};
