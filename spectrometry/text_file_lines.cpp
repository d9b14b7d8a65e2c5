/*
 * Brings the three line endings down to LF and splits there, keeping empty lines inside the text.
 */
#include "spectrometry/text_file_lines.h"

#include "core/text/cp1252.h"

QStringList TextFileLines(const QByteArray& bytes)
{
    QString text = Cp1252ToString(bytes);
    // CR LF goes first; otherwise its CR would become a second LF and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
