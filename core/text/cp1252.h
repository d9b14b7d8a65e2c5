#pragma once
// Windows-1252, the 8-bit "system code page" of the texts and files the program exchanges. The
// five bytes the code page leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) map to the control
// characters of the same code, as Windows does, so every byte survives a round trip.

#include <QByteArray>
#include <QString>

QString Cp1252ToString(const QByteArray& bytes);
// A character the code page cannot hold becomes '?'.
QByteArray StringToCp1252(const QString& text);
