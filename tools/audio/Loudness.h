#pragma once
// Loudness of music as a listener hears it, after ITU-R BS.1770: the signal
// K-weighted (a high shelf for the head, a high pass below the bass), mean
// square power in 400 ms blocks every 100 ms, summed over the channels.
// Integrated loudness gates out the silences: blocks below -70 LUFS, then
// blocks more than 10 LU below the mean of the rest. Used by the music
// build (levelling every piece to one loudness) and by its checks.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace wob::tools {

// The loudness every piece of music is brought to, in LUFS.
constexpr double MusicLoudness = -17.0;

// The K-weighting filter for one channel at the given rate.
class KWeighting {
public:
    explicit KWeighting(double rate)
    {
        const double pi = 3.14159265358979323846;
        // The shelf: +4 dB above about 1.7 kHz.
        {
            const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
            const double k = std::tan(pi * f0 / rate), vh = std::pow(10.0, gain / 20), vb = std::pow(vh, 0.4996667741545416);
            const double a0 = 1 + k / q + k * k;
            shelf_ = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                      2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
        }
        // The high pass at about 38 Hz.
        {
            const double f0 = 38.13547087602444, q = 0.5003270373238773;
            const double k = std::tan(pi * f0 / rate), a0 = 1 + k / q + k * k;
            highPass_ = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
        }
    }
    double operator()(double x) { return Run(highPass_, s2_, Run(shelf_, s1_, x)); }

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };
    struct State {
        double z1 = 0, z2 = 0;
    };
    static double Run(const Biquad& f, State& s, double x)
    {
        const double y = f.b0 * x + s.z1;
        s.z1 = f.b1 * x - f.a1 * y + s.z2;
        s.z2 = f.b2 * x - f.a2 * y;
        return y;
    }
    Biquad shelf_{}, highPass_{};
    State s1_, s2_;
};

inline double PowerToLufs(double power) { return power > 0 ? -0.691 + 10 * std::log10(power) : -200; }

// Mean K-weighted power of every 100 ms step of interleaved samples (summed
// over the channels); blocks and windows are built from these steps.
inline std::vector<double> WeightedStepPower(const float* samples, size_t frames, int channels, double rate)
{
    std::vector<KWeighting> filters(channels, KWeighting(rate));
    const size_t step = static_cast<size_t>(rate / 10);
    std::vector<double> steps;
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double y = filters[c](samples[i * channels + c]);
            sum += y * y;
        }
        if (++n == step) {
            steps.push_back(sum / step);
            sum = 0;
            n = 0;
        }
    }
    return steps;
}

// Loudness of each window of `width` steps (4 = the 400 ms momentary
// loudness, 30 = the 3 s short-term loudness), one value per step.
inline std::vector<double> WindowLoudness(const std::vector<double>& steps, size_t width)
{
    std::vector<double> out;
    double sum = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        sum += steps[i];
        if (i >= width)
            sum -= steps[i - width];
        if (i + 1 >= width)
            out.push_back(PowerToLufs(std::max(0.0, sum / width)));
    }
    return out;
}

// Integrated (gated) loudness in LUFS; -200 for silence.
inline double IntegratedLoudness(const std::vector<double>& steps)
{
    std::vector<double> blocks;
    for (size_t i = 3; i < steps.size(); ++i)
        blocks.push_back((steps[i - 3] + steps[i - 2] + steps[i - 1] + steps[i]) / 4);
    auto meanAbove = [&](double lufs) {
        double sum = 0;
        size_t n = 0;
        for (double b : blocks)
            if (PowerToLufs(b) > lufs) {
                sum += b;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    const double ungated = meanAbove(-70);
    if (ungated <= 0)
        return -200;
    return PowerToLufs(meanAbove(PowerToLufs(ungated) - 10));
}

inline double IntegratedLoudness(const float* samples, size_t frames, int channels, double rate)
{
    return IntegratedLoudness(WeightedStepPower(samples, frames, channels, rate));
}

} // namespace wob::tools
