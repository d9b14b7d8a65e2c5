/*
 * Connects the main window's actions for settings, handbook and full screen, and adds the
 * toolbar's context menu and the link behind the welcome picture. The constructor sets all of this
 * up once; the settings window and the handbook's path come from the application settings service.
 * The handbook action is shown only if its file is found, which is checked at the start, after the
 * settings were edited and again on opening.
 */
#include "ui/application_actions.h"

#include "core/model/records.h"
#include "core/platform/environment.h"
#include "core/platform/shell_open.h"
#include "core/text/file_paths.h"
#include "ui/logic/product_page.h"
#include "ui/window_utils.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QUrl>

namespace {

// Runs `onClick` when the watched widget is clicked with the left button.
class ClickFilter : public QObject
{
public:
    // The watched widget becomes the parent and deletes the filter with itself, so the caller need
    // not keep the pointer.
    ClickFilter(QWidget* watched, std::function<void()> onClick)
        : QObject(watched), onClick_(std::move(onClick))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            onClick_();
            // Ends the handling here: the widget itself does not get this release.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};

} // namespace

TApplicationActions::TApplicationActions(TMainWindowHost& host) : TMainController(host)
{
    onAction("acCustomize", [this] { editConfiguration(); });
    onAction("acHandbook", [this] { openHandbook(); });
    onAction("acFullScreen", [this] { ToggleFullScreen(this->host().window()); });
    offerToolbarMenu();
    linkWelcomePicture();
    showHandbookWhenThere();
}

void TApplicationActions::editConfiguration()
{
    services().applicationSettings.editConfiguration();
    // The language may have changed: the handbook follows it.
    showHandbookWhenThere();
}

void TApplicationActions::openHandbook()
{
    const QString manual = services().applicationSettings.manualPath();
    // The file may have gone since the action was last shown; the action is then hidden instead.
    if (FileExists(manual))
        QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
    else
        action("acHandbook")->setVisible(false);
}

void TApplicationActions::showHandbookWhenThere()
{
    action("acHandbook")->setVisible(FileExists(services().applicationSettings.manualPath()));
}

void TApplicationActions::offerToolbarMenu()
{
    auto* toolbar = host().window().findChild<QToolBar*>(QStringLiteral("acXToolBar"));
    if (!toolbar)
        return;
    auto* menu = new QMenu(toolbar);
    menu->addAction(action("acCustomize"));
    toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the toolbar's coordinates, while popup() expects global ones. The menu
    // is the connection's context, so the lambda is not called once the menu is gone.
    connect(toolbar, &QWidget::customContextMenuRequested, menu,
            [toolbar, menu](const QPoint& at) { menu->popup(toolbar->mapToGlobal(at)); });
}

void TApplicationActions::linkWelcomePicture()
{
    // The file name without folder and extension: "dir/tool.exe" gives "tool".
    const QString program = ChangeFileExt(ExtractFileName(environment().programPath()), QString());
    url_ = ProductPageUrl(ProductPageAddress(), program, ProgramVersionText());
    auto* image = host().window().findChild<QLabel*>(QStringLiteral("imgWelcome"));
    if (!image)
        return;
    image->setCursor(Qt::PointingHandCursor);
    // The lambda reads url_ at the time of the click, so this object must still exist then.
    new ClickFilter(image, [this] { ShellOpen(url_); });
}
