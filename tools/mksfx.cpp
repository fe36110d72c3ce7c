// mksfx: synthesises one sound-effect sample from a recipe and writes it as a
// 16-bit mono wave file.
//
//   mksfx RECIPE.sfx OUT.wav
//
// A recipe is plain text; '#' starts a comment. The first lines set the
// sample as a whole:
//
//   rate 22050            recorded rate in Hz
//   length 0.4            seconds
//   seed 7                for the noise sources
//   peak -1               final peak level in dB (the sample is scaled to it)
//   fade 0.02             fade-out at the end, seconds
//
// then any number of layers, each opened by "layer WAVE" and mixed together:
//
//   layer sine|triangle|square|saw|pulse|noise|pink|crackle
//     at 0.05                   start time of the layer (seconds)
//     gain -6                   level in dB
//     duty 0.25                 pulse width (pulse)
//     pitch 0:180 0.12:720      frequency breakpoints time:Hz, glided
//                               exponentially between points
//     amp 0:0 0.005:1 0.2:0     amplitude breakpoints time:level (linear)
//     decay 0.08                instead of amp: instant attack, exponential
//                               decay with this time constant
//     vibrato 6 0.02            rate in Hz, depth as a fraction of the pitch
//     fm 2.0 0:3 0.2:0.5        FM: modulator ratio and index breakpoints
//     partials 1:1 2:0.5 3.01:0.3   extra sine partials ratio:level
//     lowpass 0:4000 0.2:1500 q 0.7     state-variable filters, cutoff
//     highpass 0:200 q 0.7              breakpoints time:Hz and resonance;
//     bandpass 0:900 0.1:700 q 5        filters run one after another
//     jitter 0.03               random pitch wobble (fraction), for voices
//
// Times in breakpoints are relative to the layer's start.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A pair read by context: time and value in an envelope, or frequency ratio and level in a layer's
// partials.
struct Point {
    double t, v;
};

// Breakpoint curve sampled by Render once per output sample. Points must stand in ascending time
// order, since At takes the first segment whose end reaches t and nothing sorts the list.
struct Envelope {
    std::vector<Point> points;
    bool exponential = false;
    bool Empty() const { return points.empty(); }
    // Holds the first value before the first point and the last value after the last one. An empty
    // curve gives 0, so callers that want another default test Empty first.
    double At(double t) const
    {
        if (points.empty())
            return 0;
        if (t <= points.front().t)
            return points.front().v;
        // Two points at the same time make a jump: with 0:1 0.1:1 0.1:0, t = 0.1 still gives 1 and
        // any later t gives 0.
        for (size_t i = 1; i < points.size(); ++i) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            if (t <= b.t) {
                const double f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.0;
                // Equal time steps multiply the value by equal factors, so 0:180 0.12:720 passes
                // 360 at 0.06, where a straight line would give 450. A zero or negative end has no
                // usable ratio and falls back to the linear form.
                if (exponential && a.v > 0 && b.v > 0)
                    return a.v * std::pow(b.v / a.v, f);
                return a.v + (b.v - a.v) * f;
            }
        }
        return points.back().v;
    }
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse, Noise, Pink, Crackle };

struct Filter {
    enum Kind { Low, High, Band } kind = Low;
    Envelope cutoff;
    double q = 0.707;
    // Carried from one sample to the next by FilterStep, so each filter needs its own copy and its
    // samples must arrive in order.
    double ic1 = 0, ic2 = 0; // state of the filter
};

struct Layer {
    Wave wave = Wave::Sine;
    double at = 0, gain = 1, duty = 0.5;
    // The second initialiser sets exponential, so pitch glides evenly in musical intervals; amp
    // and fmIndex stay linear.
    Envelope pitch{{}, true};
    Envelope amp;
    // Zero means no decay; a positive value is the time in seconds to fall to about 0.368 (1/e).
    double decay = 0;
    double vibratoRate = 0, vibratoDepth = 0;
    double fmRatio = 0;
    Envelope fmIndex;
    std::vector<Point> partials; // ratio, level
    std::vector<Filter> filters;
    double jitter = 0;
};

struct Recipe {
    int rate = 22050;
    double length = 0.5;
    uint32_t seed = 1;
    double peakDb = -1;
    double fade = 0.01;
    std::vector<Layer> layers;
};

// Linear congruential generator; the unsigned state wraps modulo 2^32, so a given seed always
// yields the same sequence.
struct Random {
    uint32_t state;
    double Next() // -1 .. 1
    {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator. The remaining 24 bits
        // divided by 2^23 span 0 up to just under 2, shifted to -1 up to just under 1.
        return (state >> 8) / double(1 << 23) - 1.0;
    }
};

// Always returns false, so a parser can report and give up in one return statement.
bool Fail(const std::string& what, int line)
{
    std::cerr << "mksfx: line " << line << ": " << what << "\n";
    return false;
}

// Consumes the rest of the line and appends to env, so a second pitch, amp or fm line extends the
// earlier points. std::stod throws on text that is no number; the catch in ParseRecipe reports it.
bool ParsePoints(std::istringstream& in, Envelope& env, int line)
{
    std::string tok;
    while (in >> tok) {
        const size_t colon = tok.find(':');
        if (colon == std::string::npos)
            return Fail("expected time:value, got " + tok, line);
        env.points.push_back({std::stod(tok.substr(0, colon)), std::stod(tok.substr(colon + 1))});
    }
    return !env.points.empty() || Fail("no breakpoints", line);
}

bool ParseRecipe(std::istream& file, Recipe& r)
{
    std::string raw;
    int line = 0;
    // Null until the first layer line, which makes it the switch between sample settings and layer
    // settings. A sample setting placed after a layer is therefore rejected as unknown.
    Layer* layer = nullptr;
    while (std::getline(file, raw)) {
        ++line;
        const size_t hash = raw.find('#');
        if (hash != std::string::npos)
            raw.resize(hash);
        std::istringstream in(raw);
        std::string key;
        if (!(in >> key))
            continue;
        try {
            if (key == "layer") {
                std::string w;
                in >> w;
                r.layers.emplace_back();
                // Taken afresh for each layer, because growing the vector may move its elements
                // and leave an older pointer dangling.
                layer = &r.layers.back();
                const std::pair<const char*, Wave> names[] = {
                    {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square},
                    {"saw", Wave::Saw},   {"pulse", Wave::Pulse},       {"noise", Wave::Noise},
                    {"pink", Wave::Pink}, {"crackle", Wave::Crackle}};
                bool known = false;
                for (const auto& [name, wave] : names)
                    if (w == name) {
                        layer->wave = wave;
                        known = true;
                    }
                if (!known)
                    return Fail("unknown wave " + w, line);
                continue;
            }
            if (!layer) {
                if (key == "rate") in >> r.rate;
                else if (key == "length") in >> r.length;
                else if (key == "seed") in >> r.seed;
                else if (key == "peak") in >> r.peakDb;
                else if (key == "fade") in >> r.fade;
                else return Fail("unknown setting " + key, line);
                continue;
            }
            // Level is stored as a linear factor: -6 dB becomes 10^(-6/20), about 0.501.
            if (key == "at") in >> layer->at;
            else if (key == "gain") { double db; in >> db; layer->gain = std::pow(10.0, db / 20); }
            else if (key == "duty") in >> layer->duty;
            else if (key == "pitch") { if (!ParsePoints(in, layer->pitch, line)) return false; }
            else if (key == "amp") { if (!ParsePoints(in, layer->amp, line)) return false; }
            else if (key == "decay") in >> layer->decay;
            else if (key == "vibrato") in >> layer->vibratoRate >> layer->vibratoDepth;
            else if (key == "jitter") in >> layer->jitter;
            else if (key == "fm") { in >> layer->fmRatio; if (!ParsePoints(in, layer->fmIndex, line)) return false; }
            else if (key == "partials") {
                Envelope p;
                if (!ParsePoints(in, p, line)) return false;
                // Replaces any earlier partials line, unlike the breakpoint settings, which
                // accumulate.
                layer->partials = p.points;
            } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
                Filter f;
                f.kind = key == "lowpass" ? Filter::Low : key == "highpass" ? Filter::High : Filter::Band;
                f.cutoff.exponential = true;
                std::string tok;
                while (in >> tok) {
                    // The resonance may stand anywhere among the breakpoints, as it is recognised
                    // by its own token.
                    if (tok == "q") { in >> f.q; continue; }
                    const size_t colon = tok.find(':');
                    if (colon == std::string::npos) return Fail("expected time:Hz, got " + tok, line);
                    f.cutoff.points.push_back({std::stod(tok.substr(0, colon)), std::stod(tok.substr(colon + 1))});
                }
                if (f.cutoff.points.empty()) return Fail("filter without cutoff", line);
                layer->filters.push_back(f);
            } else
                return Fail("unknown layer setting " + key, line);
        } catch (const std::exception&) {
            return Fail("bad number", line);
        }
    }
    // Checked after the whole file is read. The limits keep the buffer to at most 1,920,000
    // samples, and a rate of zero never reaches the divisions in Render.
    if (r.rate < 4000 || r.rate > 192000 || r.length <= 0 || r.length > 10)
        return Fail("rate or length out of range", line);
    return !r.layers.empty() || Fail("no layers", line);
}

// A state-variable filter step (trapezoidal integration), cutoff in Hz.
double FilterStep(Filter& f, double x, double cutoff, int rate)
{
    // Keeps the tangent below its pole at half the sample rate; at 22050 Hz the highest cutoff is
    // 9922.5 Hz. Coefficients are recomputed per call because the cutoff can move with every
    // sample.
    cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
    const double g = std::tan(M_PI * cutoff / rate);
    // Damping is the inverse of resonance; the floor of 0.05 limits it to 20 and avoids division
    // by zero.
    const double k = 1.0 / std::max(0.05, f.q);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - f.ic2;
    // v1 is the band-pass output and v2 the low-pass output, both solved from the old state. The
    // state may be updated only after both are known.
    const double v1 = a1 * f.ic1 + a2 * v3;
    const double v2 = f.ic2 + a2 * f.ic1 + a3 * v3;
    f.ic1 = 2 * v1 - f.ic1;
    f.ic2 = 2 * v2 - f.ic2;
    switch (f.kind) {
    case Filter::Low: return v2;
    case Filter::Band: return v1 * k; // unity gain at the centre
    // The high-pass is what remains of the input once the damped band and the low part are
    // removed.
    case Filter::High: return x - k * v1 - v2;
    }
    return v2;
}

// Softens a step of the naive waveform at phase 0 (polyBLEP), so that the
// bright waves do not alias; dt is the phase step of one sample.
double Blep(double p, double dt)
{
    // Just after the step the correction climbs from -1 to 0 within one sample's phase; just
    // before it, the other branch climbs from 0 to 1. For the saw, subtracting it brings both
    // sides of the wrap to 0.
    if (p < dt) {
        p /= dt;
        return p + p - p * p - 1.0;
    }
    if (p > 1.0 - dt) {
        p = (p - 1.0) / dt;
        return p * p + p + p + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave w, double phase, double duty, double dt)
{
    // FM can push the phase below 0 or past 1; floor wraps both cases into a single cycle.
    const double p = phase - std::floor(phase);
    // Keeps the two correction windows in Blep from overlapping at very high pitches.
    dt = std::min(dt, 0.5);
    switch (w) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Saw: return 2 * p - 1 - Blep(p, dt);
    case Wave::Square: duty = 0.5; [[fallthrough]];
    case Wave::Pulse: {
        // Shifts the falling edge to phase 0 so Blep can treat it too: with duty 0.25, p = 0.25
        // gives q = 1, which wraps to 0. The rising edge adds the correction, the falling one
        // subtracts it.
        const double q = p + 1.0 - duty;
        return (p < duty ? 1 : -1) + Blep(p, dt) - Blep(q - std::floor(q), dt);
    }
    default: return 0;
    }
}

// Mixes the layers one after another, then fades and normalises the sum. It takes the recipe by
// non-const reference because running the filters changes the state stored in them.
std::vector<double> Render(Recipe& r)
{
    const size_t total = static_cast<size_t>(r.length * r.rate);
    std::vector<double> mix(total, 0.0);
    // One generator serves all layers in order, so adding noise or jitter to an early layer
    // changes the random values later layers get.
    Random random{r.seed};
    for (Layer& L : r.layers) {
        double phase = 0, modPhase = 0, pink[3] = {0, 0, 0}, wobble = 0;
        // Truncated to a whole sample: 0.05 s at 22050 Hz starts at sample 1102. A start at or
        // beyond the end leaves the layer silent.
        const size_t first = static_cast<size_t>(L.at * r.rate);
        for (size_t i = first; i < total; ++i) {
            const double t = double(i - first) / r.rate;
            double hz = L.pitch.Empty() ? 440 : L.pitch.At(t);
            if (L.vibratoRate > 0)
                hz *= 1 + L.vibratoDepth * std::sin(2 * M_PI * L.vibratoRate * t);
            if (L.jitter > 0) {
                // A slow low-pass over random values, so the pitch drifts instead of buzzing; the
                // factor 10 below makes up for the level lost in the smoothing.
                wobble = 0.995 * wobble + 0.005 * random.Next();
                hz *= 1 + L.jitter * wobble * 10;
            }
            double x;
            switch (L.wave) {
            case Wave::Noise: x = random.Next(); break;
            case Wave::Pink: {
                const double w = random.Next();
                // Three smoothers of different speed over the same white value, summed to tilt the
                // spectrum towards low frequencies.
                pink[0] = 0.997 * pink[0] + 0.029 * w;
                pink[1] = 0.985 * pink[1] + 0.032 * w;
                pink[2] = 0.950 * pink[2] + 0.048 * w;
                x = (pink[0] + pink[1] + pink[2] + 0.1 * w) * 3;
                break;
            }
            // The first draw passes 0.96 for about 2% of samples; only then is a second drawn for
            // the click's height and sign.
            case Wave::Crackle: x = random.Next() > 0.96 ? random.Next() * 2 : 0; break;
            default: {
                double ph = phase;
                if (L.fmRatio > 0) {
                    // The index is a swing in radians, divided by 2 pi because phase counts
                    // cycles: index 3 moves it by up to about 0.477 cycle.
                    ph += L.fmIndex.At(t) * std::sin(2 * M_PI * modPhase) / (2 * M_PI);
                    modPhase += hz * L.fmRatio / r.rate;
                }
                x = Oscillator(L.wave, ph, L.duty, hz / r.rate);
                for (const Point& p : L.partials)
                    x += p.v * std::sin(2 * M_PI * ph * p.t);
                // Phase is accumulated rather than computed as hz * t, so gliding pitch stays
                // continuous.
                phase += hz / r.rate;
                phase -= std::floor(phase);
                modPhase -= std::floor(modPhase);
            }
            }
            for (Filter& f : L.filters)
                x = FilterStep(f, x, f.cutoff.At(t), r.rate);
            // Without decay or amp the level stays at 1. When both are given they multiply, so amp
            // can shape the attack of a decaying sound.
            double a = L.decay > 0 ? std::exp(-t / L.decay) : L.amp.Empty() ? 1.0 : L.amp.At(t);
            if (L.decay > 0 && !L.amp.Empty())
                a *= L.amp.At(t);
            mix[i] += L.gain * a * x;
        }
    }
    // Fade-out, then scale to the peak level.
    const size_t fade = std::min(total, static_cast<size_t>(r.fade * r.rate));
    // Runs backwards from the end: the last sample is multiplied by 0 and earlier ones by steadily
    // more. With a fade of zero samples the loop, and its division, never runs.
    for (size_t i = 0; i < fade; ++i)
        mix[total - 1 - i] *= double(i) / fade;
    // Measured after the fade so that the final peak hits the requested level; -1 dB gives about
    // 0.891 of full scale. An all-zero mix is left as it is.
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    if (peak > 0) {
        const double scale = std::pow(10.0, r.peakDb / 20) / peak;
        for (double& v : mix)
            v *= scale;
    }
    return mix;
}

bool WriteWave(const std::string& path, const std::vector<double>& mix, int rate)
{
    std::ofstream out(path, std::ios::binary);
    // Writes the lowest byte first, as wave files require, whatever the byte order of the host.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v)); out.put(static_cast<char>(v >> 8)); };
    const uint32_t bytes = static_cast<uint32_t>(mix.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size excludes its own 8-byte header: 36 bytes of remaining headers plus the
    // samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // Format block: 16 bytes long, PCM, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Clamping comes before the conversion, so a peak setting above 0 dB clips instead of wrapping
    // round. Full scale maps to plus or minus 32767.
    for (double v : mix)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mksfx RECIPE.sfx OUT.wav\n";
        return 1;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::cerr << "mksfx: cannot read " << argv[1] << "\n";
        return 1;
    }
    Recipe recipe;
    // ParseRecipe has already printed the reason. The output is opened only after parsing and
    // rendering, so a bad recipe leaves an existing file untouched.
    if (!ParseRecipe(file, recipe))
        return 1;
    const std::vector<double> mix = Render(recipe);
    if (!WriteWave(argv[2], mix, recipe.rate)) {
        std::cerr << "mksfx: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
