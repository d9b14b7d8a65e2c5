#pragma once
// The sample of a track style that the track style dialog shows: a line across the box in the
// style's colour and width, with the mark, the error bar or the band lines of its line style.

#include "core/model/records.h"

#include <QPainter>
#include <QRect>

void PaintLineStyleBox(QPainter& painter, const QRect& box, const TTrackStyle& style);
