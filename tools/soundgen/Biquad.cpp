/*
 * Turns a filter type, frequency, q and gain into the five coefficients that Process applies to
 * each sample. The designs share the same intermediate terms, and each fills in its own numerator
 * and denominator before a common scaling step. Only coefficients are written, never the running
 * state, so a filter can be redesigned while a signal passes through.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Audio.h"

namespace tools::soundgen {

void Biquad::Design(BiquadType type, double freq, double q, double gainDb) {
    // Staying below half the sample rate, at most 21609 Hz, keeps sin(w) and so alpha above zero.
    const double f = std::clamp(freq, 5.0, 0.49 * kSampleRate);
    const double w = 2.0 * std::numbers::pi * f / kSampleRate;
    const double cosw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    // The divisor is 40 because the peak filter's gain at its centre is a squared: 12 dB gives a =
    // 1.995 and a gain of 3.98.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double shelf = 2.0 * std::sqrt(a) * alpha;
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case BiquadType::Lowpass:
            b0 = b2 = (1.0 - cosw) / 2.0;
            b1 = 1.0 - cosw;
            a0 = 1.0 + alpha, a1 = -2.0 * cosw, a2 = 1.0 - alpha;
            break;
        case BiquadType::Highpass:
            b0 = b2 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            a0 = 1.0 + alpha, a1 = -2.0 * cosw, a2 = 1.0 - alpha;
            break;
        case BiquadType::Bandpass:
            b0 = alpha, b1 = 0.0, b2 = -alpha;
            a0 = 1.0 + alpha, a1 = -2.0 * cosw, a2 = 1.0 - alpha;
            break;
        case BiquadType::Notch:
            b0 = 1.0, b1 = -2.0 * cosw, b2 = 1.0;
            a0 = 1.0 + alpha, a1 = -2.0 * cosw, a2 = 1.0 - alpha;
            break;
        case BiquadType::Peak:
            b0 = 1.0 + alpha * a, b1 = -2.0 * cosw, b2 = 1.0 - alpha * a;
            a0 = 1.0 + alpha / a, a1 = -2.0 * cosw, a2 = 1.0 - alpha / a;
            break;
        case BiquadType::LowShelf:
            b0 = a * ((a + 1) - (a - 1) * cosw + shelf);
            b1 = 2 * a * ((a - 1) - (a + 1) * cosw);
            b2 = a * ((a + 1) - (a - 1) * cosw - shelf);
            a0 = (a + 1) + (a - 1) * cosw + shelf;
            a1 = -2 * ((a - 1) + (a + 1) * cosw);
            a2 = (a + 1) + (a - 1) * cosw - shelf;
            break;
        case BiquadType::HighShelf:
            b0 = a * ((a + 1) + (a - 1) * cosw + shelf);
            b1 = -2 * a * ((a - 1) + (a + 1) * cosw);
            b2 = a * ((a + 1) + (a - 1) * cosw - shelf);
            a0 = (a + 1) - (a - 1) * cosw + shelf;
            a1 = 2 * ((a - 1) - (a + 1) * cosw);
            a2 = (a + 1) - (a - 1) * cosw - shelf;
            break;
    }
    // Process has no a0 term, so everything is divided by it here.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = a1 / a0, a2_ = a2 / a0;
}

}  // namespace tools::soundgen
