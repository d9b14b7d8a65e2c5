#include "core/widgets/window_size.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

// The frame the window manager puts around the window: measured once it is shown, before that
// the borders and the title bar the style expects of a window frame.
QSize FrameSize(const QWidget& window)
{
    const QSize measured = window.frameGeometry().size() - window.geometry().size();
    if (window.isVisible() && !measured.isNull())
        return measured;
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {2 * border, titleBar + 2 * border};
}

} // namespace

QSize AvailableClientSize(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return {};
    return (screen->availableGeometry().size() - FrameSize(window)).expandedTo({1, 1});
}

void ResizeToScreen(QWidget& window, const QSize& size)
{
    const QSize available = AvailableClientSize(window);
    if (!available.isValid()) {
        window.resize(size);
        return;
    }
    window.setMinimumSize(window.minimumSize().boundedTo(available));
    window.resize(size.boundedTo(available));
}
