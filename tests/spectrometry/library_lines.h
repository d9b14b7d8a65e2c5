#pragma once
// A nuclide library of `lines` entries N0, N1, ... at 100, 101, ... keV.

#include "spectrometry/nuclide_library.h"

inline TNuclideList Library(int lines)
{
    TNuclideList library;
    for (int i = 0; i < lines; ++i)
        library.Entry[std::size_t(i)] = {QStringLiteral("N%1").arg(i), std::uint16_t(100 + i),
                                         float(i), float(-i)};
    library.Size = lines;
    return library;
}
