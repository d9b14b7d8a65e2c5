/*
 * Connects a feature's handlers to the window's actions and file cards, reaching both through the
 * host. The window is the controller's parent and destroys it. followCards listens for new pages
 * only, so it has to be called before the first page is added.
 */
#include "ui/main_controller.h"

#include "ui/instrument_page.h"
#include "ui/logic/workspace.h"

#include <QAction>
#include <QMainWindow>

TMainController::TMainController(TMainWindowHost& host) : QObject(&host.window()), host_(host) {}

void TMainController::onAction(const char* name, std::function<void()> handler)
{
    connect(action(name), &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

QAction* TMainController::action(const char* name) const
{
    return host_.action(QString::fromLatin1(name));
}

void TMainController::followCards(std::function<void(TFileCard* card)> onCard)
{
    // The window shows a new page before its controllers hear of it.
    connect(&workspace(), &TWorkspace::pageAdded, this,
            [this, onCard = std::move(onCard)](int page) {
                // Tab 0 is the welcome page.
                TInstrumentPage* view = host_.instrumentPage(page + 1);
                if (!view)
                    return;
                // Cards already in the view are handled here and later ones through cardAdded, so
                // the loop and the connection together cover the page.
                for (int card = 0; card < view->cardCount(); ++card)
                    onCard(view->card(card));
                connect(view, &TInstrumentPage::cardAdded, this, onCard);
            });
}
