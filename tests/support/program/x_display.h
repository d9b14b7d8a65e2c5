#pragma once
// A virtual X display (Xvfb) for tests that look at the program as a user would: it starts on a
// free display number, sends key strokes to a window by its title (xdotool), reads a window's
// properties (xprop) and takes screenshots of the whole screen (ImageMagick's import). All of
// them come with the test command's packages; the display ends with this object.

#include <QImage>
#include <QProcess>
#include <QString>

class XDisplay
{
public:
    XDisplay();
    ~XDisplay();

    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool isValid() const { return !name_.isEmpty(); }
    QString failure() const { return failure_; }
    // ":<number>", for DISPLAY.
    QString name() const { return name_; }

    // Waits (bounded) for a visible window whose title matches the regular expression, gives it
    // the keyboard focus and types the keys ("ctrl+Tab"). False when there was no such window.
    bool sendKeys(const QString& titlePattern, const QString& keys);
    // xprop's text for a property of the first visible window whose title matches (waited for
    // as above), such as `WM_CLASS(STRING) = "instance", "class"`; empty when there was none.
    QByteArray windowProperty(const QString& titlePattern, const QString& property);
    // The whole screen; a null image when it cannot be taken.
    QImage screenshot();

private:
    // The first visible window whose title matches, waited for (bounded); empty when none came.
    QString findWindow(const QString& titlePattern);
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

    QProcess server_;
    QString name_;
    QString failure_;
};
