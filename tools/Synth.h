#pragma once

#include <cstdint>
#include <vector>

/// Mono sound made from code: voices (short sample runs) laid into a track at given times.
/// A looping track wraps what rings past its end into its start, so it repeats without a gap
/// or a click.
class Synth {
public:
    Synth(int sampleRate, float seconds, bool loop);
    int rate() const { return rate_; }
    /// Mixes the voice in from `seconds`, scaled by gain.
    void add(float seconds, const std::vector<float>& voice, float gain);
    /// The track scaled so its loudest sample reaches `peak`; a one-off sound also gets a short
    /// fade at its very end.
    std::vector<float> finish(float peak) const;

private:
    int rate_;
    bool loop_;
    std::vector<float> samples_;
};

/// A small, fixed noise source (the same numbers on every machine).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    /// Uniform in −1..1.
    float next();
    /// Uniform in 0..1.
    float unit() { return 0.5f * (next() + 1.f); }

private:
    std::uint32_t state_;
};

/// The frequency of a MIDI note number (69 is A at 440 Hz).
float noteHz(int midi);

// Voices; `seconds` is how long the note is held, the sound may ring a little longer.
/// A wooden mallet on a bar: a round tone with a bright, quickly fading strike.
std::vector<float> marimba(int rate, float hz, float seconds);
/// A bell: inharmonic partials that fade at their own pace.
std::vector<float> bell(int rate, float hz, float seconds);
/// A round plucked bass.
std::vector<float> bass(int rate, float hz, float seconds);
/// A soft, slowly swelling chord tone (band-limited saw through a gentle filter).
std::vector<float> pad(int rate, float hz, float seconds);
/// Drums.
std::vector<float> kick(int rate);
std::vector<float> snare(int rate, Noise& noise);
std::vector<float> hat(int rate, Noise& noise);
std::vector<float> shaker(int rate, Noise& noise);
