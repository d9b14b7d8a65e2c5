#pragma once
// Finding an editor window's controls by object name and typing into them as a user does.

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

template <typename Widget = QLineEdit> Widget* Find(QWidget& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Replaces the field's text key by key, so that the validators see every keystroke.
inline void Retype(QWidget& window, const char* name, const QString& text)
{
    QLineEdit* edit = Find(window, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}
