#pragma once
// Answer waits of the instrument tests. A test waits patiently for every answer its peer gives and
// briefly only where the peer stays silent on purpose: a late answer on a loaded machine must not
// become a timeout the test did not ask for.

#include "instrument/frame_transport.h"

// Waits for answers that come: they end when the answer is there, so their length costs nothing.
inline TFrameTimeouts PatientTimeouts()
{
    return {.connectMs = 10000, .headerMs = 20000, .bodyMs = 20000, .headerAttempts = 1};
}

// Waits of a test of silence: the peer is sure to stay silent, so they end by their limit.
inline TFrameTimeouts ShortTimeouts()
{
    return {.connectMs = 2000, .headerMs = 100, .bodyMs = 300, .headerAttempts = 3};
}
