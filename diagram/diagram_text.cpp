/*
 * Converts BGR integers to QColor and draws text from its top-left corner, upright or turned.
 */
#include "diagram/diagram_text.h"

#include <QFontMetrics>

QColor ColorFromBgr(std::int32_t bgr)
{
    const auto value = static_cast<std::uint32_t>(bgr);
    // Red is the lowest byte, so 0x0000FF is pure red; the top byte is ignored.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

void TextOutTopLeft(QPainter& painter, int x, int y, const QString& text)
{
    const QFontMetrics metrics(painter.font(), painter.device());
    painter.drawText(x, y + metrics.ascent(), text);
}

void TextOutRotated(QPainter& painter, int x, int y, const QString& text)
{
    painter.save();
    // Moving the origin first makes (x, y) the pivot of the turn.
    painter.translate(x, y);
    painter.rotate(-90);
    TextOutTopLeft(painter, 0, 0, text);
    painter.restore();
}
