/*
 * Computes voices as runs of samples and mixes them into a track of fixed length. Each voice
 * function allocates a buffer, fills it from formulas in time and shapes its loudness; several
 * then filter the result. Synth::add sums voices without limiting them, and finish brings the
 * total to the wanted level. The noise voices advance the generator they are given, so changing
 * the order of those calls changes their samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kTau = 2.f * std::numbers::pi_v<float>;

// Time of sample i in seconds.
float at(int i, int rate) { return static_cast<float>(i) / rate; }

// A quick rise (no click at the start) and, after the held time, a fade of `release` seconds.
float envelope(float t, float attack, float held, float release) {
    float rise = attack > 0.f ? std::min(1.f, t / attack) : 1.f;
    // Full until `held`, then a straight line to zero. With held 0.95 and release 0.15, the level
    // is half at 1.025 s. The release must be above zero.
    float fall = t <= held ? 1.f : std::max(0.f, 1.f - (t - held) / release);
    return rise * fall;
}

// The extra sample makes up for the fraction the cast drops.
std::vector<float> makeVoice(int rate, float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * rate) + 1, 0.f); }

// One-pole low-pass: cuts the hiss off noise and softens edges.
void lowPass(std::vector<float>& s, int rate, float cutoffHz) {
    // The share of the gap to the input that y closes per sample. For 900 Hz at a rate of 44100 it
    // is about 0.12; a higher cutoff brings it nearer 1.
    float a = 1.f - std::exp(-kTau * cutoffHz / rate);
    float y = 0.f;
    for (float& x : s) x = y += a * (x - y);
}

void highPass(std::vector<float>& s, int rate, float cutoffHz) {
    float a = 1.f - std::exp(-kTau * cutoffHz / rate);
    float y = 0.f;
    for (float& x : s) {
        y += a * (x - y);
        // y follows the slow part of the signal as in lowPass, and taking it away leaves the fast
        // part.
        x -= y;
    }
}
}  // namespace

Synth::Synth(int sampleRate, float seconds, bool loop)
    : rate_(sampleRate), loop_(loop), samples_(static_cast<std::size_t>(seconds * sampleRate), 0.f) {}

// In a loop of 1000 samples, a voice starting at 990 puts its sample 15 at index 5. A one-off
// track drops whatever passes its end. `seconds` must not be negative, and a looping track needs
// at least one sample for the remainder.
void Synth::add(float seconds, const std::vector<float>& voice, float gain) {
    const auto start = static_cast<long>(std::lround(seconds * rate_));
    const auto n = static_cast<long>(samples_.size());
    for (std::size_t i = 0; i < voice.size(); ++i) {
        long k = start + static_cast<long>(i);
        if (loop_) {
            k %= n;
        } else if (k >= n) {
            break;
        }
        samples_[static_cast<std::size_t>(k)] += voice[i] * gain;
    }
}

// Works on a copy, so more voices can be added afterwards.
std::vector<float> Synth::finish(float peak) const {
    std::vector<float> out = samples_;
    float mean = 0.f;
    for (float x : out) mean += x;
    mean /= static_cast<float>(std::max<std::size_t>(1, out.size()));
    // The tiny floor keeps a silent track from being divided by zero.
    float loudest = 1e-6f;
    // Centres each sample on zero and measures it in the same pass, so the peak is taken after the
    // offset is gone.
    for (float& x : out) loudest = std::max(loudest, std::abs(x -= mean));
    for (float& x : out) x *= peak / loudest;
    // The last hundredth of a second fades to exactly zero. A loop is left alone, since a fade
    // would be heard as a dip at the seam.
    if (!loop_) {
        const std::size_t fade = std::min<std::size_t>(out.size(), static_cast<std::size_t>(rate_ / 100));
        for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return out;
}

float Noise::next() {
    // A xorshift step never turns a nonzero state into zero, and zero would stay zero, which is
    // why the constructor swaps a zero seed for 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.f - 1.f;
}

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
float noteHz(int midi) { return 440.f * std::pow(2.f, (midi - 69) / 12.f); }

std::vector<float> marimba(int rate, float hz, float seconds) {
    // The added 0.6 s is the 0.45 s of extra ringing plus the 0.15 s release used below.
    std::vector<float> v = makeVoice(rate, seconds + 0.6f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = at(static_cast<int>(i), rate);
        float body = std::sin(kTau * hz * t) * std::exp(-t / 0.32f);
        float strike = 0.3f * std::sin(kTau * hz * 3.9f * t) * std::exp(-t / 0.035f);
        v[i] = (body + strike) * envelope(t, 0.002f, seconds + 0.45f, 0.15f);
    }
    return v;
}

// The higher a partial, the sooner it fades, so the tone starts bright and ends nearly pure. The
// closing fade lies inside `seconds`, so the buffer needs no extra time.
std::vector<float> bell(int rate, float hz, float seconds) {
    struct Partial {
        float ratio, gain, decay;
    };
    const Partial partials[] = {{1.f, 1.f, 0.9f}, {2.76f, 0.45f, 0.35f}, {5.40f, 0.25f, 0.16f}, {8.93f, 0.12f, 0.08f}};
    std::vector<float> v = makeVoice(rate, seconds);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = at(static_cast<int>(i), rate);
        float s = 0.f;
        for (const Partial& p : partials) s += p.gain * std::sin(kTau * hz * p.ratio * t) * std::exp(-t / p.decay);
        v[i] = s * envelope(t, 0.001f, seconds - 0.05f, 0.05f);
    }
    return v;
}

std::vector<float> bass(int rate, float hz, float seconds) {
    std::vector<float> v = makeVoice(rate, seconds + 0.08f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = at(static_cast<int>(i), rate);
        float phase = kTau * hz * t;
        // A touch of drive gives the sine the upper harmonics a phone speaker can play.
        float tone = std::tanh(2.2f * std::sin(phase)) * 0.7f + 0.3f * std::sin(2.f * phase);
        v[i] = tone * (0.55f + 0.45f * std::exp(-t / 0.12f)) * envelope(t, 0.004f, seconds, 0.08f);
    }
    // Filtering comes after the drive, to soften the harmonics it has just added.
    lowPass(v, rate, 900.f);
    return v;
}

std::vector<float> pad(int rate, float hz, float seconds) {
    std::vector<float> v = makeVoice(rate, seconds + 0.4f);
    const float detune[] = {0.997f, 1.f, 1.004f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = at(static_cast<int>(i), rate);
        float s = 0.f;
        for (float d : detune)
            for (int h = 1; h <= 8 && hz * d * h < rate / 2.5f; ++h) s += std::sin(kTau * hz * d * h * t) / h;
        v[i] = s * envelope(t, 0.25f, seconds, 0.4f);
    }
    lowPass(v, rate, 1400.f);
    return v;
}

std::vector<float> kick(int rate) {
    std::vector<float> v = makeVoice(rate, 0.35f);
    float phase = 0.f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = at(static_cast<int>(i), rate);
        float hz = 45.f + 95.f * std::exp(-t / 0.04f);
        // The pitch drops from 140 Hz towards 45, so phase is summed step by step; multiplying the
        // current pitch by t would bend it wrongly.
        phase += kTau * hz / rate;
        v[i] = std::sin(phase) * std::exp(-t / 0.16f) * envelope(t, 0.001f, 0.3f, 0.05f);
    }
    return v;
}

std::vector<float> snare(int rate, Noise& noise) {
    std::vector<float> v = makeVoice(rate, 0.22f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = at(static_cast<int>(i), rate);
        v[i] = noise.next() * 0.8f * std::exp(-t / 0.06f) + 0.5f * std::sin(kTau * 190.f * t) * std::exp(-t / 0.05f);
    }
    // The two filters together keep roughly the band from 300 to 6000 Hz.
    highPass(v, rate, 300.f);
    lowPass(v, rate, 6000.f);
    return v;
}

std::vector<float> hat(int rate, Noise& noise) {
    std::vector<float> v = makeVoice(rate, 0.06f);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = noise.next() * std::exp(-at(static_cast<int>(i), rate) / 0.012f);
    highPass(v, rate, 5000.f);
    return v;
}

std::vector<float> shaker(int rate, Noise& noise) {
    std::vector<float> v = makeVoice(rate, 0.09f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = at(static_cast<int>(i), rate);
        // The squared sine starts and ends at zero and peaks at 0.045 s, so no envelope is needed.
        v[i] = noise.next() * std::sin(std::numbers::pi_v<float> * t / 0.09f) * std::sin(std::numbers::pi_v<float> * t / 0.09f);
    }
    highPass(v, rate, 3500.f);
    return v;
}
