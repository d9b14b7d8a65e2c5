#pragma once
// The raw spectrum of one stored value painted into a rectangle of any painter (the basic-data
// window's view, its printout, tests): header with times and totals, one band per region of
// interest, the channel bars in linear or logarithmic scale and the axis labels in channel
// numbers, pulse heights and energies; on request the read-out of the channel under the cursor.

#include "basicdata/spectrum_layout.h"
#include "core/model/records.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstdint>

constexpr std::int32_t kLogViewFlag = 1; // bit 0 of the view flags
constexpr int kSpectrumPointSize = 9;

// The painter's font on a device of `dpi` and the sizes of the texts its layout is built on.
QFont SpectrumFont(const QString& family, int dpi);
TSpectrumTextMetrics MeasureSpectrumText(const QFontMetrics& metrics);

// `mouseX` 0 draws the whole spectrum; any other value only redraws the bars over an earlier
// drawing and adds the read-out of the channel under that x. `maximum` receives the largest
// count, `suffix` the text the value's line gets from its spectrum. `zoom`: the count drawn at
// full height in linear view, the base of the logarithm in log view.
void DrawSpectrum(QPainter& painter, const QRect& rect, const TTOVR_ModuleID& module,
                  const TComponentInformation& component, const TTrackValue& value, QString& suffix,
                  std::int32_t viewFlags, std::int32_t& maximum, std::int32_t zoom, int mouseX,
                  const QString& fontFamily);
