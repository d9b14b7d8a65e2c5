#pragma once
// Sizes of top-level windows: a window never opens larger than the free area of its screen (the
// desktop's panels left out), however large its design size, a stored size or the scale factor.

#include <QSize>

class QWidget;

// The largest client size of the window that fits the free area of its screen with its frame;
// an invalid size when there is no screen.
QSize AvailableClientSize(const QWidget& window);

// Resizes the window to `size`, cut to AvailableClientSize; its minimum size is cut the same way,
// so that the window can still be made to fit.
void ResizeToScreen(QWidget& window, const QSize& size);
