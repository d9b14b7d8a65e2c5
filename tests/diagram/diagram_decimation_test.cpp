/*
 * Draws each data set twice, once with the renderer's default setting and once with Decimate off,
 * and demands identical pixels. The data range from dense noise, with some thirty or more values
 * to a pixel column, down to 40 sparse values, and include spikes off the scale and recordings
 * with gaps. Any difference means that merging the values of a column lost something the full
 * drawing shows.
 */
#include "diagram_fixture.h"

#include <cstdint>
#include <gtest/gtest.h>

using namespace diagram_test;

namespace {

// A fixed pseudo-random sequence in [0, 1).
class Noise
{
public:
    double next()
    {
        // The generator relies on unsigned arithmetic wrapping modulo 2^64. The upper 53 bits fit
        // a double exactly, and dividing them by 2^53 keeps the result below 1.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_ = 12345;
};

struct Case
{
    const char* name;
    std::uint8_t lineStyle;
    std::uint8_t lineWidth;
    int count;
    double minutesPerValue;
    // Mean of value i.
    double (*mean)(int i, Noise& noise);
    bool gaps = false;
};

} // namespace

TEST(DiagramDecimation, MergedColumnsDrawTheSamePixels)
{
    const Case cases[] = {
        {"noise", kLineStyleLine, 1, 20000, 1,
         [](int, Noise& n) { return 50 + 40 * (n.next() - 0.5); }},
        {"noise, hairline", kLineStyleLine, 0, 20000, 1,
         [](int, Noise& n) { return 50 + 40 * (n.next() - 0.5); }},
        {"noise, wide", kLineStyleLine, 2, 20000, 1,
         [](int, Noise& n) { return 50 + 40 * (n.next() - 0.5); }},
        {"noise, min/max", kLineStyleMinMax, 1, 20000, 1,
         [](int, Noise& n) { return 50 + 20 * (n.next() - 0.5); }},
        {"noise, min/max, width 3", kLineStyleMinMax, 3, 8000, 1,
         [](int, Noise& n) { return 50 + 20 * (n.next() - 0.5); }},
        {"spikes", kLineStyleLine, 1, 15000, 1,
         [](int i, Noise&) { return i % 997 == 0 ? 400.0 : (i % 613 == 0 ? -300.0 : 40.0); }},
        {"flat", kLineStyleLine, 1, 5000, 1, [](int, Noise&) { return 30.0; }},
        {"sparse", kLineStyleLine, 2, 40, 30, [](int i, Noise&) { return 10.0 + (i * 37) % 80; }},
        {"gaps", kLineStyleLine, 1, 12000, 1,
         [](int i, Noise&) { return 50 + 30 * std::sin(i / 50.0); }, true},
        {"gaps, min/max", kLineStyleMinMax, 2, 12000, 1,
         [](int i, Noise&) { return 50 + 30 * std::sin(i / 50.0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagramFixture f;
        TrackSpec spec{QStringLiteral("A"), QStringLiteral("u"), 0x0000FF, 0, 0, 100};
        spec.lineStyle = c.lineStyle;
        spec.lineWidth = c.lineWidth;
        TTrack& track = f.addTrack(spec);
        // Starts from the same state for each case, so a case's data do not depend on the cases
        // before it.
        Noise noise;
        TDateTime t = kStart;
        for (int i = 0; i < c.count; ++i) {
            // The extra four hours come before values 2999, 5999, 8999 and 11999, counted from 0;
            // the last of them leaves the final value alone after a gap.
            const double gap = c.gaps && i % 3000 == 2999 ? 240 : 0;
            t += (c.minutesPerValue + gap) / 1440.0;
            DiagramFixture::addValue(track, t, c.mean(i, noise), 0, kSpecPlain, 4 * noise.next());
        }
        f.finish();
        const QImage merged = f.draw(640, 400);
        // draw() forces a repaint. A cached copy of the same size would make both pictures equal
        // whatever Decimate does.
        f.renderer.state.Decimate = false;
        const QImage everyPoint = f.draw(640, 400);
        int differing = 0;
        for (int y = 0; y < merged.height(); ++y) {
            for (int x = 0; x < merged.width(); ++x)
                differing += merged.pixel(x, y) != everyPoint.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
}
