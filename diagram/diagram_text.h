#pragma once
// Texts of the diagrams anchored at their top-left corner (Qt anchors at the baseline), upright
// or turned to read upwards, and BGR colour values turned into QColor at the painter.

#include <QColor>
#include <QPainter>
#include <QString>
#include <cstdint>

QColor ColorFromBgr(std::int32_t bgr);

// The text's cell (ascent and descent) starts at (x, y).
void TextOutTopLeft(QPainter& painter, int x, int y, const QString& text);
// Turned by 90 degrees: starts at (x, y), runs upwards and occupies the text height to the
// right of x.
void TextOutRotated(QPainter& painter, int x, int y, const QString& text);
