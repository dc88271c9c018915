/*
 * Draws a sound as a grid of coloured pixels and saves it as a PNG. Each column takes one windowed
 * stretch of samples through PowerSpectrum, and each row reads one frequency from that spectrum.
 * Levels are gathered in decibels first, because the colours are relative to the loudest point,
 * which is known only after the last column.
 */
#include "tests/tools/SoundPicture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tools::soundgen::measure {
namespace {

constexpr int kHeight = 320;
constexpr int kWindow = 2048;
constexpr double kRangeDb = 90.0;

// Black through purple, red and orange to pale yellow: loudness reads at a glance.
std::array<uint8_t, 3> Colour(double level) {
    constexpr std::array<std::array<double, 3>, 5> stops = {
        {{0, 0, 0}, {80, 18, 123}, {182, 54, 121}, {251, 136, 97}, {252, 253, 191}}};
    const double x = std::clamp(level, 0.0, 1.0) * (stops.size() - 1);
    // Stopping at the last but one stop keeps i + 1 in range: level 1 gives x = 4, i = 3 and f =
    // 1, which is exactly the last colour.
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(x), stops.size() - 2);
    const double f = x - static_cast<double>(i);
    std::array<uint8_t, 3> rgb;
    for (int c = 0; c < 3; ++c) {
        rgb[c] = static_cast<uint8_t>(stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f);
    }
    return rgb;
}

}  // namespace

bool WriteSpectrogram(const Signal& s, const std::filesystem::path& png) {
    const int width = std::clamp(static_cast<int>(s.Seconds() * 200.0), 300, 1000);
    // A fractional hop spreads the columns over the whole sound: 2 s gives 400 columns, 220.5
    // samples apart.
    const double hop = std::max(1.0, static_cast<double>(s.x.size()) / width);
    std::vector<double> db(static_cast<std::size_t>(width) * kHeight, -300.0);
    double loudest = -300.0;
    for (int col = 0; col < width; ++col) {
        Signal frame;
        const auto centre = static_cast<std::size_t>(col * hop);
        // Near the start the window cannot be centred, so it begins at sample 0; near the end it
        // is cut short and padded with zeros below.
        const std::size_t from = centre >= kWindow / 2 ? centre - kWindow / 2 : 0;
        const std::size_t to = std::min(s.x.size(), from + kWindow);
        frame.x.assign(s.x.begin() + from, s.x.begin() + to);
        frame.x.resize(kWindow, 0.0);
        const auto power = PowerSpectrum(frame, kWindow);
        for (int row = 0; row < kHeight; ++row) {
            const double freq = 20.0 * std::pow(1000.0, static_cast<double>(row) / (kHeight - 1));
            const double bin = freq * kWindow / kSampleRate;
            const auto k = std::min<std::size_t>(static_cast<std::size_t>(bin), power.size() - 2);
            const double f = bin - static_cast<double>(k);
            const double p = power[k] * (1.0 - f) + power[k + 1] * f;
            // The tiny addend keeps log10 finite for silence, which lands on -300 dB, the value
            // the grid starts with.
            const double level = 10.0 * std::log10(p + 1e-30);
            db[static_cast<std::size_t>(kHeight - 1 - row) * width + col] = level;
            loudest = std::max(loudest, level);
        }
    }
    std::vector<uint8_t> pixels(db.size() * 3);
    for (std::size_t i = 0; i < db.size(); ++i) {
        // The loudest point maps to 1 and one 45 dB below it to 0.5, the middle stop; anything 90
        // dB or more below is black.
        const auto rgb = Colour(1.0 - (loudest - db[i]) / kRangeDb);
        std::copy(rgb.begin(), rgb.end(), pixels.begin() + i * 3);
    }
    return stbi_write_png(png.c_str(), width, kHeight, 3, pixels.data(), width * 3) != 0;
}

}  // namespace tools::soundgen::measure
