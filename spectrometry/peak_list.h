#pragma once
// The gamma peak list: up to seven nuclide lines (name, energy, emission intensity) that a gamma
// spectrometer evaluates. It travels between the spectrometer configuration block, the peak-list
// editor and "*.dpl" files.

#include <QString>
#include <array>
#include <cstdint>

constexpr int kPeakListCapacity = 7;
constexpr int kPeakNameLength = 5;

struct TPeakListEntry
{
    QString Name;             // at most 5 characters
    std::uint16_t Energy = 0; // keV
    float Intensity = 0;      // emission intensity in percent
    float Reserved = 0;       // carried unchanged, never used for a calculation

    bool operator==(const TPeakListEntry&) const = default;
};

struct TTOVRPeakList
{
    std::uint8_t Size = 0; // entries in use; files and blocks may hold more than 7
    std::uint8_t Mode = 0; // peak evaluation mode of the gamma quantifier
    std::array<TPeakListEntry, kPeakListCapacity> Peak{};

    // The entries anything may use: never more than the seven slots, whatever Size says.
    int usedCount() const { return Size < kPeakListCapacity ? Size : kPeakListCapacity; }

    bool operator==(const TTOVRPeakList&) const = default;
};
