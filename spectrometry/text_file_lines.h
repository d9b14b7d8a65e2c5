#pragma once
// The lines of an 8-bit text file of the gamma tools (Windows-1252): CR LF, LF and CR all end a
// line, and an ending after the last line makes no empty line of its own.

#include <QByteArray>
#include <QStringList>

QStringList TextFileLines(const QByteArray& bytes);
