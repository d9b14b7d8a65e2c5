#pragma once
// A virtual X display (Xvfb) for tests that look at the program as a user would: it starts on a
// free display number, sends key strokes to a window by its title (xdotool) and takes
// screenshots of the whole screen (ImageMagick's import). All three come with the test command's
// packages; the display ends with this object.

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
    // The whole screen; a null image when it cannot be taken.
    QImage screenshot();

private:
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

    QProcess server_;
    QString name_;
    QString failure_;
};
