// The regions of interest of every calculation mode.

#include "core/i18n/translate.h"
#include "core/model/codec.h"
#include "evaluation/spectrometer_evaluation.h"

#include <algorithm>

namespace {

// From this revision a NaI window reaches 2.56 peak widths to each side; earlier revisions use
// half a width.
constexpr std::uint32_t kFirstWideNaIRevision = 8;
// From this revision the unattached mode uses the four kProgeny regions; earlier ones get five,
// with 7687 to 8250 keV kept apart as "Po-214*".
constexpr std::uint32_t kFirstFourRegionUnattachedRevision = 20;
constexpr double kPeakWindowWidths = 2.56; // half window in peak widths (FWHM)

// A fixed energy window in keV. The label is UTF-8 text and serves as the source string for
// translation.
struct TRegion
{
    const char* label;
    double low;
    double high;
};

// Appends regions to a list owned by the caller, handing FillROI the same revision, configuration
// and format word each time. It keeps references, so the configuration and the list must outlive
// it. Constructing it empties the list.
class TRoiFiller
{
public:
    TRoiFiller(std::uint64_t formatWord, std::uint32_t revision,
               const TSpectrometerConfiguration& configuration, TROIList& rois)
        : formatWord_(formatWord), revision_(revision), configuration_(configuration), rois_(rois)
    {
        rois_.RoiCount = 0;
    }

    void add(double low, double high, const QString& label)
    {
        // Once the list is full, further regions are dropped silently, so those added first are
        // kept.
        if (rois_.RoiCount >= kMaxRois)
            return;
        FillROI(low, high, label, revision_, configuration_, formatWord_,
                rois_.List[rois_.RoiCount]);
        // Counted only after FillROI returns, so a region whose calibration throws is not part of
        // the list.
        ++rois_.RoiCount;
    }

    // Labels of the fixed tables are translated here; names taken from the configuration go
    // straight to the other overload.
    template <std::size_t N> void add(const TRegion (&regions)[N])
    {
        for (const TRegion& region : regions)
            add(region.low, region.high,
                translate(QStringLiteral("SPEC_ResultCalculations"),
                          QString::fromUtf8(region.label)));
    }

private:
    std::uint64_t formatWord_;
    std::uint32_t revision_;
    const TSpectrometerConfiguration& configuration_;
    TROIList& rois_;
};

// Neighbours share an edge energy without sharing a channel: FillROI ends a region on the channel
// holding its upper edge and starts the next one channel later, so the channel holding 6089 keV
// belongs to Po-218, not Po-216.
constexpr TRegion kRadonThoron[] = {
    {"Po-218", 5305, 6089}, {"Po-216", 6089, 6778}, {"Po-214", 6778, 7687}, {"Po-212", 7687, 9200}};
constexpr TRegion kProgeny[] = {
    {"Po-218", 5305, 6089}, {"Bi-211", 6089, 6623}, {"Po-214", 6623, 7687}, {"Po-212", 7687, 9200}};
constexpr TRegion kLonglived[] = {
    {"LLRD", 3000, 5600}, {"Po-218", 5600, 6089}, {"Po-214", 6089, 7687}};
// List order is not energy order: "Po-214*" comes last although it lies between Po-214 and Po-212.
constexpr TRegion kOldUnattached[] = {{"Po-218", 5305, 6089},
                                      {"Po-216", 6089, 6778},
                                      {"Po-214", 6778, 7687},
                                      {"Po-212", 8250, 9200},
                                      {"Po-214*", 7687, 8250}};
// The first five windows cover 3000 to 9200 keV without a gap; "korr" repeats the top of Po-214,
// so adding up all six would count 7285 to 7687 keV twice.
constexpr TRegion kAerosols[] = {{"Po-218", 5600, 6089}, {"Pu+", 4800, 5600},
                                 {"Po-214", 6089, 7687}, {"Po-212", 7687, 9200},
                                 {"Unat", 3000, 4800},   {"korr", 7285, 7687}};
constexpr TRegion kThorium[] = {
    {"Ra-223", 3000, 5748}, {"Th-227", 5748, 6089}, {"Po-212", 6089, 9200}};
// Both At-217 windows lie inside "Ac-225+", so their counts are contained in that region too.
constexpr TRegion kActinium[] = {{"Ac-225+", 3000, 8376},
                                 {"Po-212", 8376, 9200},
                                 {"At-217", 6567, 7067},
                                 {"At-217 Test", 7067, 7567}};

// Mode 3: per peak its left background, the peak and its right background, from the packed
// constants (energy, width in per mille, background width in percent of the peak width).
void netPeakRegions(const TSpectrometerConfiguration& c, TRoiFiller& filler)
{
    const auto& k = c.CalibrationConstants;
    for (int p = 0; p < 3; ++p) {
        // Peak p takes constants 6+3p to 8+3p: two hold its name, the third its packed numbers. No
        // peak is skipped, so peak p ends up at list index 3p+1.
        const auto base = std::size_t(6 + 3 * p);
        const TSingleBits bits = SplitSingleBits(k[base + 2]);
        const double energy = bits.low;
        // For energy 1000, mid 100 and high 50 the width is 100 and the background 50, giving
        // 900-950, 950-1050 and 1050-1100 keV.
        const double width = energy * bits.mid / 1000;
        const double background = bits.high * width / 100;
        const double low = energy - width / 2;
        const double high = energy + width / 2;
        filler.add(low - background, low, QString());
        filler.add(low, high, NameFromTwoSingles(k[base], k[base + 1]));
        filler.add(high, high + background, QString());
    }
}

void naiRegions(std::uint32_t revision, const TSpectrometerConfiguration& c, TRoiFiller& filler)
{
    for (const TNaIPeakDefEntry& entry : c.NaIPeakDefs.PeakDef) {
        // An energy of 0 marks an unused entry. Skipping it closes the gap, so a region's index
        // can differ from its entry's index.
        if (entry.Energy == 0)
            continue;
        const double energy = entry.Energy;
        // Width is in per mille of the energy. At 1000 keV and width 80 the half window is 40 keV
        // before revision 8 and 204.8 keV from then on.
        const double half = revision < kFirstWideNaIRevision
                                ? energy * entry.Width / 2000
                                : energy * entry.Width * kPeakWindowWidths / 1000;
        filler.add(energy - half, energy + half, entry.Name);
    }
}

void peakListRegions(const TSpectrometerConfiguration& c, TRoiFiller& filler)
{
    const auto& k = c.CalibrationConstants;
    for (int i = 0; i < c.PeakList.usedCount(); ++i) {
        const TPeakListEntry& peak = c.PeakList.Peak[std::size_t(i)];
        const double energy = peak.Energy;
        // The first three constants give the peak width as a quadratic in energy. With 10, 0.05
        // and 0, a peak at 1000 keV is 60 keV wide and its window runs from 846.4 to 1153.6 keV.
        const double width = double(k[2]) * energy * energy + double(k[1]) * energy + double(k[0]);
        const double half = kPeakWindowWidths * width;
        filler.add(energy - half, energy + half, peak.Name);
    }
}

} // namespace

void GetROIList(std::uint64_t formatWord, std::uint32_t revision,
                const TSpectrometerConfiguration& configuration, TROIList& rois)
{
    TRoiFiller filler(formatWord, revision, configuration, rois);
    switch (configuration.CalculationMode) {
    case smRadonThoron:
        filler.add(kRadonThoron);
        break;
    case smRadonProgeny:
        filler.add(kProgeny);
        break;
    case smLonglivedAerosols:
        filler.add(kLonglived);
        break;
    case smNetPeakArea:
        netPeakRegions(configuration, filler);
        break;
    case smUnattached:
        if (revision >= kFirstFourRegionUnattachedRevision)
            filler.add(kProgeny);
        else
            filler.add(kOldUnattached);
        break;
    case smNaIIdea:
    case smNaITrapez:
        naiRegions(revision, configuration, filler);
        break;
    case smRadioactiveAerosols:
        filler.add(kAerosols);
        break;
    case smGammaQuantifier:
        peakListRegions(configuration, filler);
        break;
    case smThoriumTherapy:
        filler.add(kThorium);
        break;
    case smActiniumTherapy:
        filler.add(kActinium);
        break;
    // Other modes have no regions; the list stays empty because the filler has already reset its
    // count.
    default:
        break;
    }
}
