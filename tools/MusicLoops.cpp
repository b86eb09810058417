#include "ArtKinds.h"
#include "OggFile.h"
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

// Two short loops in the style of a casual phone game: a calm one for the menu and a
// livelier one for play. Each is eight bars of chords, bass, drums and a mallet tune built
// as a phrase, its echo, an answer and the phrase again, so it is heard as a tune.
namespace {

constexpr int kRate = 22050;
constexpr float kQuality = 0.05f;
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};

struct Song {
    const char* file;
    float bpm;
    int root;                         // MIDI note of the key
    std::array<int, 8> progression;   // scale degree of each bar's chord
    float drive;                      // 0 calm .. 1 lively: drum density and tune rhythm
    bool bellTune;                    // bells instead of the mallet for the tune
};

const Song kSongs[] = {
    {"menu_music.ogg", 96.f, 65, {0, 5, 3, 4, 0, 5, 3, 4}, 0.2f, true},
    {"game_music.ogg", 124.f, 60, {0, 4, 5, 3, 0, 4, 3, 4}, 1.f, false},
};

// The MIDI note of a scale step counted from the key's root (steps may be negative).
int degreeNote(int root, int step) {
    int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    return root + 12 * octave + kMajor[static_cast<std::size_t>(step - 7 * octave)];
}

bool isChordTone(int step, int chordDegree) {
    int d = ((step - chordDegree) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// A two-bar phrase: for each of its 16 eighths, a scale step or none (a rest).
using Phrase = std::array<int, 16>;
constexpr int kRest = -100;

Phrase makePhrase(Noise& noise, float drive, int startStep) {
    Phrase p;
    int step = startStep;
    for (int slot = 0; slot < 16; ++slot) {
        bool strong = slot % 4 == 0;
        float chance = strong ? 0.9f : (slot % 2 == 0 ? 0.35f + 0.3f * drive : 0.1f + 0.35f * drive);
        if (slot == 15 || noise.unit() > chance) {
            p[static_cast<std::size_t>(slot)] = kRest;
            continue;
        }
        int move = static_cast<int>(noise.unit() * 5.f) - 2;  // −2..2 steps, mostly by step
        step = std::clamp(step + move, 2, 11);
        p[static_cast<std::size_t>(slot)] = step;
    }
    return p;
}

// Strong beats land on a tone of the bar's chord, so the tune sits on the harmony.
int fitToChord(int step, int chordDegree, bool strong) {
    if (!strong || isChordTone(step, chordDegree)) return step;
    return isChordTone(step + 1, chordDegree) ? step + 1 : step - 1;
}

bool makeSong(const Song& song, const ArtContext& context) {
    const float beat = 60.f / song.bpm;
    const float bar = 4.f * beat;
    const float eighth = beat / 2.f;
    Synth track(kRate, 8.f * bar, true);
    Noise noise(context.seed ^ static_cast<std::uint32_t>(song.root * 7919));

    Phrase a = makePhrase(noise, song.drive, 7);
    Phrase b = makePhrase(noise, song.drive, 9);
    Phrase echo = a;
    for (int slot = 8; slot < 16; ++slot) echo[static_cast<std::size_t>(slot)] = b[static_cast<std::size_t>(slot)];
    Phrase home = a;
    home[12] = 7;  // the last phrase comes home to the root
    home[13] = home[14] = home[15] = kRest;
    const Phrase* phrases[] = {&a, &echo, &b, &home};

    for (int barIndex = 0; barIndex < 8; ++barIndex) {
        const float t0 = barIndex * bar;
        const int degree = song.progression[static_cast<std::size_t>(barIndex)];
        for (int voice = 0; voice < 3; ++voice)
            track.add(t0, pad(kRate, noteHz(degreeNote(song.root, degree + 2 * voice)), bar - 0.3f), 0.045f);

        const int bassNote = degreeNote(song.root - 24, degree);
        for (int e = 0; e < 8; ++e) {
            bool lively = song.drive > 0.5f;
            if (!lively && e % 4 != 0) continue;
            int note = lively && e % 2 == 1 ? bassNote + 12 : (!lively && e == 4 ? bassNote + 7 : bassNote);
            track.add(t0 + e * eighth, bass(kRate, noteHz(note), (lively ? 1.f : 4.f) * eighth * 0.9f), 0.32f);
        }

        for (int e = 0; e < 8; ++e) {
            const float t = t0 + e * eighth;
            if (e == 0 || (song.drive > 0.5f && (e == 4 || (barIndex % 2 == 1 && e == 5)))) track.add(t, kick(kRate), 0.55f);
            if (song.drive > 0.5f && (e == 2 || e == 6)) track.add(t, snare(kRate, noise), 0.3f);
            if (song.drive <= 0.5f && e == 4) track.add(t, snare(kRate, noise), 0.1f);
            if (song.drive > 0.5f) {
                track.add(t, hat(kRate, noise), e % 2 == 0 ? 0.22f : 0.13f);
            } else {
                track.add(t, shaker(kRate, noise), e % 2 == 0 ? 0.1f : 0.06f);
            }
        }

        const Phrase& phrase = *phrases[barIndex / 2];
        for (int e = 0; e < 8; ++e) {
            int step = phrase[static_cast<std::size_t>((barIndex % 2) * 8 + e)];
            if (step == kRest) continue;
            int note = degreeNote(song.root + 12, fitToChord(step, degree, e % 4 == 0));
            float held = eighth * 0.9f;
            if (song.bellTune) {
                track.add(t0 + e * eighth, bell(kRate, noteHz(note), 1.2f), 0.24f);
            } else {
                track.add(t0 + e * eighth, marimba(kRate, noteHz(note), held), 0.3f);
            }
        }
    }
    return writeOgg(context.resources / "audio" / song.file, track.finish(0.8f), kRate, kQuality);
}

}  // namespace

bool generateMusic(const ArtContext& context) {
    std::filesystem::create_directories(context.resources / "audio");
    bool ok = true;
    for (const Song& song : kSongs) ok = makeSong(song, context) && ok;
    return ok;
}
