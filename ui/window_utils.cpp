/*
 * Switches a window in and out of borderless full screen, keeping its earlier flags in a property
 * on the window itself, and gives all top-level windows one plain font.
 */
#include "ui/window_utils.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {

// Where a full-screen window keeps the flags of its border.
constexpr char kTagProperty[] = "mkestraTag";

} // namespace

bool ToggleFullScreen(QWidget& form)
{
    const bool borderless = form.windowFlags().testFlag(Qt::FramelessWindowHint);
    // A borderless window that is not maximised also takes this branch, so it goes to full screen.
    if (!borderless || !form.isMaximized()) {
        form.setProperty(kTagProperty, static_cast<int>(form.windowFlags()));
        form.setWindowFlags(form.windowFlags() | Qt::FramelessWindowHint);
        // Changing the window flags hides the widget, so a show call must follow in both
        // directions.
        form.showMaximized();
        return true;
    }
    const QVariant kept = form.property(kTagProperty);
    // Without kept flags, only the borderless bit is cleared.
    form.setWindowFlags(kept.isValid() ? Qt::WindowFlags(kept.toInt())
                                       : form.windowFlags() & ~Qt::FramelessWindowHint);
    form.showNormal();
    form.setProperty(kTagProperty, 0);
    return false;
}

void SetAllFormsFont(const QString& fontName, int size)
{
    for (QWidget* form : QApplication::topLevelWidgets()) {
        QFont font = form->font();
        font.setFamily(fontName);
        font.setPointSize(size);
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
        form->setFont(font);
    }
}
