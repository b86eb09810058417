#include "ArtKinds.h"
#include "OggFile.h"
#include "Synth.h"

#include <cmath>
#include <numbers>

// The game's short sounds: the jelly's landing and death, a star's chime, a button's click.
namespace {

constexpr int kRate = 22050;
constexpr float kQuality = 0.2f;
constexpr float kTau = 2.f * std::numbers::pi_v<float>;

// A soft, wet landing: a low body that sags in pitch, with a short squelch that wobbles.
std::vector<float> thud(Noise& noise) {
    Synth s(kRate, 0.32f, false);
    std::vector<float> v(static_cast<std::size_t>(0.3f * kRate));
    float phase = 0.f, wet = 0.f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        phase += kTau * (58.f + 110.f * std::exp(-t / 0.05f)) / kRate;
        float body = std::sin(phase) * std::exp(-t / 0.09f) * std::min(1.f, t / 0.003f);
        wet += 0.12f * (noise.next() - wet);  // dark noise
        float squelch = wet * 3.f * std::exp(-t / 0.05f) * (0.6f + 0.4f * std::sin(kTau * 28.f * t));
        v[i] = body + squelch;
    }
    s.add(0.f, v, 1.f);
    return s.finish(0.85f);
}

// Death: a wet burst falling in brightness, then a few popping bubbles.
std::vector<float> splat(Noise& noise) {
    Synth s(kRate, 0.7f, false);
    std::vector<float> burst(static_cast<std::size_t>(0.4f * kRate));
    float y = 0.f;
    for (std::size_t i = 0; i < burst.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float a = 0.5f * std::exp(-t / 0.08f) + 0.02f;  // the filter closes as the burst dies
        y += a * (noise.next() - y);
        burst[i] = y * std::exp(-t / 0.12f) * std::min(1.f, t / 0.002f);
    }
    s.add(0.f, burst, 1.4f);
    for (int k = 0; k < 5; ++k) {
        float start = 0.08f + 0.09f * k + 0.03f * noise.unit();
        float hz = 260.f + 420.f * noise.unit();
        std::vector<float> pop(static_cast<std::size_t>(0.05f * kRate));
        float phase = 0.f;
        for (std::size_t i = 0; i < pop.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            phase += kTau * hz * (1.f + 4.f * t / 0.05f) / kRate;  // bubbles rise as they pop
            pop[i] = std::sin(phase) * std::sin(std::numbers::pi_v<float> * t / 0.05f);
        }
        s.add(start, pop, 0.35f * (1.f - 0.12f * k));
    }
    return s.finish(0.85f);
}

// A point: two bright bell strokes a fifth apart.
std::vector<float> chime() {
    Synth s(kRate, 0.9f, false);
    s.add(0.f, bell(kRate, noteHz(88), 0.85f), 0.7f);
    s.add(0.07f, bell(kRate, noteHz(95), 0.8f), 0.6f);
    return s.finish(0.8f);
}

// A button: a short, soft wooden tick.
std::vector<float> click() {
    Synth s(kRate, 0.07f, false);
    std::vector<float> v(static_cast<std::size_t>(0.06f * kRate));
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        v[i] = (std::sin(kTau * 1700.f * t) + 0.5f * std::sin(kTau * 650.f * t)) * std::exp(-t / 0.012f) *
               std::min(1.f, t / 0.0008f);
    }
    s.add(0.f, v, 1.f);
    return s.finish(0.7f);
}

}  // namespace

bool generateSounds(const ArtContext& context) {
    const auto folder = context.resources / "audio";
    std::filesystem::create_directories(folder);
    Noise noise(context.seed);
    bool ok = writeOgg(folder / "thud.ogg", thud(noise), kRate, kQuality);
    ok = writeOgg(folder / "splat.ogg", splat(noise), kRate, kQuality) && ok;
    ok = writeOgg(folder / "chime.ogg", chime(), kRate, kQuality) && ok;
    ok = writeOgg(folder / "click.ogg", click(), kRate, kQuality) && ok;
    return ok;
}
