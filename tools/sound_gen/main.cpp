// Composes every sound of the game from oscillators, filtered noise and
// envelopes with fixed seeds: the classic bank ("Audio/Original/" with its
// "sounds.json"), the creature, familiar, element and spell sounds, the
// flight loop, and the music as seamless loops (Ogg Vorbis and MP3).
// Run by hand; its output is committed. Two runs write the same WAV bytes
// and tracks that decode to the same samples (the Ogg container's stream
// serial number is random, so those bytes may differ).
//
//   qel-sound-gen <content folder> [--music-only | --effects-only]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include "platform/det/Pcg32.h"

namespace fs = std::filesystem;
using nlohmann::json;
using qel::Pcg32;

namespace {

// Samples per second of the effects. It is the default rate of the helpers below, so music code
// has to pass MUSIC_RATE explicitly or its notes get the wrong pitch and place.
constexpr int FX_RATE = 11025;
constexpr int MUSIC_RATE = 22050;
constexpr double TAU = 6.283185307179586;

using Buf = std::vector<double>;

// The sample count is cut to a whole number: 0.22 s at 11025 gives 2425 samples.
Buf silence(double seconds, int rate = FX_RATE) { return Buf(static_cast<std::size_t>(seconds * rate), 0.0); }

// Loudness of a note at time t: a straight rise over attack, then a straight fall over the last
// release seconds, and 0 outside the note. The smaller ramp wins where the two overlap. With len
// 0.3, attack 0.01 and release 0.18, t = 0.005 and t = 0.21 both give 0.5.
double env(double t, double len, double attack, double release) {
    if (t < 0 || t >= len) return 0;
    double e = 1;
    if (t < attack) e = t / attack;
    if (t > len - release) e = std::min(e, (len - t) / release);
    return e;
}

// A pitched voice: frequency glides from f0 to f1, `harm` adds odd harmonics
// (0 pure sine .. 1 buzzy), `vib` a vibrato depth.
void tone(Buf& b, double at, double len, double f0, double f1, double gain, double harm = 0.2, double vib = 0,
          int rate = FX_RATE) {
    // The phase is summed sample by sample, since the frequency changes on the way. Computing it
    // as frequency times time would bend the glide and the vibrato away from the wanted pitch.
    double phase = 0;
    const std::size_t start = static_cast<std::size_t>(at * rate);
    // Stops at the end of the buffer, so a note that is too long is cut off and the buffer does
    // not grow.
    for (std::size_t i = 0; i < static_cast<std::size_t>(len * rate) && start + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A straight glide in Hz, with a vibrato of six swings a second; vib 0.02 moves the pitch
        // by 2 % either way.
        const double f = (f0 + (f1 - f0) * t / len) * (1 + vib * std::sin(TAU * 6 * t));
        phase += TAU * f / rate;
        const double s = std::sin(phase) + harm * std::sin(3 * phase) / 3 + harm * std::sin(5 * phase) / 5;
        // Adds to what is there, which lets voices overlap. The rise takes at most 10 ms and a
        // quarter of the note; the fall covers the last 60 %, so a note of 0.3 s starts to fade at
        // 0.12 s.
        b[start + i] += gain * env(t, len, std::min(0.01, len / 4), len * 0.6) * s;
    }
}

// Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1).
void noise(Buf& b, double at, double len, double c0, double c1, double gain, Pcg32& rng, double attack = 0.005,
           int rate = FX_RATE) {
    double y = 0;
    const std::size_t start = static_cast<std::size_t>(at * rate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(len * rate) && start + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double c = c0 + (c1 - c0) * t / len;
        // y moves toward a new random value by the share c. Near 1 the noise stays bright, near 0
        // it turns dull. One number is drawn per sample, so a change of length also shifts what
        // later users of the same rng get.
        y += c * ((rng.next_real() * 2 - 1) - y);
        b[start + i] += gain * env(t, len, attack, len * 0.8) * y * 2;
    }
}

// Scales the buffer so that its loudest sample reaches peak. The gains in the recipes therefore
// set the balance between voices and not the final loudness. The tiny starting value keeps an
// all-zero buffer from dividing by zero.
void normalise(Buf& b, double peak = 0.8) {
    double m = 1e-9;
    for (double v : b) m = std::max(m, std::fabs(v));
    for (double& v : b) v *= peak / m;
}

// Stores one mono file and creates its folders first. Failures are printed and returned as false,
// so the caller can go on with the next sound.
bool write(const fs::path& path, const Buf& b, int rate, int format) {
    fs::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    // The encoder settings have to be made before the first samples are written. Both formats
    // trade quality for size here: a low quality value for Ogg, a high compression level for MP3.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
        double q = 0.15;
        sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof q);
    } else if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        double level = 0.85;
        sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    std::vector<short> pcm(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(b[i], -1.0, 1.0) * 32000));
    // Samples are clamped and scaled to 32000, a little under the 16-bit limit, so a peak of 0.8
    // becomes 25600. The count is compared after the close, so the file is closed on a short write
    // too.
    const sf_count_t n = sf_write_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(f);
    if (n != static_cast<sf_count_t>(pcm.size())) {
        std::fprintf(stderr, "short write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// --- effect recipes -------------------------------------------------------

// Each book's timbre: a base pitch, a buzz and a noise colour.
struct BookVoice {
    // base is in Hz, harm and vib go to tone unchanged, and noise_cut is the filter share that
    // noise expects, between 0 and 1.
    double base, harm, noise_cut, vib;
};
// The position is the book number used all through main, in the cast, impact, charge and pick
// sounds. Reordering rows changes which voice each of them gets.
const BookVoice BOOKS[12] = {
    {660, 0.1, 0.3, 0.02},  // arcane
    {220, 0.6, 0.5, 0.0},   // flame
    {110, 0.4, 0.15, 0.0},  // stone
    {520, 0.9, 0.7, 0.05},  // storm
    {880, 0.1, 0.6, 0.0},   // frost
    {150, 0.7, 0.2, 0.03},  // underdark
    {990, 0.05, 0.4, 0.01}, // overlight
    {330, 0.3, 0.25, 0.04}, // nature
    {260, 0.2, 0.35, 0.06}, // seas
    {440, 0.8, 0.45, 0.0},  // cogs
    {180, 0.5, 0.1, 0.08},  // void
    {300, 0.3, 0.55, 0.0},  // smoke
};

// A rising tone under a burst of noise that grows duller. Any variant but 0 plays at 1.5 times the
// pitch: book 0 glides from 660 to 1056 Hz, or from 990 to 1584 Hz.
Buf cast_sound(int book, int variant, std::uint64_t seed) {
    Pcg32 rng(seed);
    const BookVoice& v = BOOKS[book];
    Buf b = silence(0.32);
    const double up = variant ? 1.5 : 1.0;
    tone(b, 0, 0.3, v.base * up, v.base * up * 1.6, 0.6, v.harm, v.vib);
    noise(b, 0, 0.22, v.noise_cut, v.noise_cut * 0.3, 0.35, rng);
    normalise(b);
    return b;
}

// A noise burst that closes to a tenth of its cut-off, over a thump that drops to half of low. A
// ring above 0 adds a thin, nearly steady tone for the whole length; 0 leaves it out.
Buf impact_sound(double low, double cut, double len, std::uint64_t seed, double ring = 0) {
    Pcg32 rng(seed);
    Buf b = silence(len);
    noise(b, 0, len, cut, cut * 0.1, 0.8, rng, 0.002);
    tone(b, 0, len * 0.7, low, low * 0.5, 0.6, 0.3);
    if (ring > 0) tone(b, 0, len, ring, ring * 0.98, 0.25, 0.0);
    normalise(b);
    return b;
}

// lfo counts the swells in the whole loop and is not in Hz, so it should be a whole number.
Buf whoosh(double len, double cut, double lfo, std::uint64_t seed) {
    Pcg32 rng(seed);
    Buf b(static_cast<std::size_t>(len * FX_RATE));
    double y = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / FX_RATE;
        // A whole number of swells over the loop, so it repeats without a seam.
        const double swell = 0.6 + 0.4 * std::sin(TAU * lfo * t / len);
        // The swell moves both the filter and the loudness, so the louder moments are also the
        // brighter ones.
        y += cut * swell * ((rng.next_real() * 2 - 1) - y);
        b[i] = y * swell;
    }
    // Blend the last 20 ms into the start so the loop point has no click.
    const std::size_t fade = FX_RATE / 50;
    // At i = 0 the start is replaced by the first tail sample, which is the natural successor of
    // the last sample kept; by i = fade it is back to the original. The tail is then cut off, so
    // 0.8 s shrinks from 8820 to 8600 samples. The loop must be longer than the fade.
    for (std::size_t i = 0; i < fade; ++i) {
        const double k = static_cast<double>(i) / fade;
        b[i] = b[i] * k + b[b.size() - fade + i] * (1 - k);
    }
    b.resize(b.size() - fade);
    normalise(b, 0.6);
    return b;
}

// Plays notes that are step semitones apart. They start at even distances and all ring to the end
// of the buffer, so they pile up into a chord. Two notes of step 7 from 700 Hz in 0.16 s start at
// 0 and about 0.053 s, the second near 1049 Hz.
Buf chime(double base, int notes, double step, double len, double harm = 0.05) {
    Buf b = silence(len);
    for (int n = 0; n < notes; ++n) {
        const double f = base * std::pow(2.0, step * n / 12.0);
        tone(b, n * len / (notes + 1), len - n * len / (notes + 1), f, f, 0.5, harm);
    }
    normalise(b);
    return b;
}

Buf charge_loop(const BookVoice& v, std::uint64_t seed) {
    Pcg32 rng(seed);
    const double len = 0.6;
    Buf b = silence(len);
    // Whole numbers of cycles in the loop: no seam when it repeats.
    const double f = std::round(v.base * 0.5 * len) / len;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / FX_RATE;
        const double p = TAU * f * t;
        // Phase comes straight from t here, which works because the pitch is constant. The octave
        // partial swells five times per loop, again a whole number.
        b[i] = 0.5 * std::sin(p) + v.harm * 0.2 * std::sin(3 * p) + 0.15 * std::sin(TAU * 5 / len * t) * std::sin(2 * p);
        b[i] += 0.05 * (rng.next_real() * 2 - 1);
    }
    normalise(b, 0.6);
    return b;
}

// A creature's voice: formant-ish buzz. kind 0 select (chirp up), 1 death
// (falling, long), 2 hit (short grunt).
Buf voice(double pitch, int kind, std::uint64_t seed) {
    Pcg32 rng(seed);
    const double len = kind == 1 ? 0.5 : kind == 0 ? 0.22 : 0.14;
    Buf b = silence(len);
    // Both ends of the glide are shares of pitch. At 200 Hz a select runs from 200 to 300, a death
    // from 240 to 80 and a hit from 180 to 140.
    const double f0 = pitch * (kind == 0 ? 1.0 : kind == 1 ? 1.2 : 0.9);
    const double f1 = pitch * (kind == 0 ? 1.5 : kind == 1 ? 0.4 : 0.7);
    tone(b, 0, len, f0, f1, 0.6, 0.8, 0.04);
    noise(b, 0, len * 0.5, 0.3, 0.1, 0.2, rng);
    normalise(b);
    return b;
}

Buf caw(std::uint64_t seed) {
    Pcg32 rng(seed);
    Buf b = silence(0.62);
    // Two falling cries, 0.3 s apart. They share one rng, so their noise differs although their
    // tones are the same.
    for (int k = 0; k < 2; ++k) {
        tone(b, k * 0.3, 0.26, 900, 650, 0.5, 1.0, 0.08);
        noise(b, k * 0.3, 0.26, 0.6, 0.3, 0.35, rng);
    }
    normalise(b);
    return b;
}

// --- music ------------------------------------------------------------------

struct Track {
    // Relative to the content folder. The extension has to agree with format below, since the
    // encoder is chosen from format alone.
    const char* path;
    double bpm;
    int bars;           // the loop's length
    double root;        // Hz of the key's root
    // Starts over when the loop has more bars than entries, so it must not be empty.
    std::vector<int> progression;  // scale degrees (semitones) per bar
    std::vector<int> scale;        // melody scale (semitones)
    double lead_harm, bass_harm;
    std::uint64_t seed;
    int format;
};

// Pitch that lies semis semitones from root: 12 doubles it, -12 halves it.
double midi_like(double root, int semis) { return root * std::pow(2.0, semis / 12.0); }

// Mixes pad, bass, melody and hat bar by bar into one buffer, with four beats to a bar. At 96
// beats a minute a beat lasts 0.625 s, so 12 bars make 30 s or 661500 samples. Melody and hat draw
// from one rng, so a change to either alters the tune of the bars that follow.
Buf compose(const Track& tr) {
    Pcg32 rng(tr.seed);
    const double beat = 60.0 / tr.bpm;
    const double len = tr.bars * 4 * beat;
    Buf b(static_cast<std::size_t>(std::lround(len * MUSIC_RATE)), 0.0);
    // Notes never ring past the loop's end: the last bar's notes are cut
    // with their envelope, so the loop joins its start without a seam.
    for (int bar = 0; bar < tr.bars; ++bar) {
        // With 12 bars and eight entries, bars 8 to 11 (counted from 0) play entries 0 to 3 again.
        const int chord = tr.progression[static_cast<std::size_t>(bar) % tr.progression.size()];
        const double t0 = bar * 4 * beat;
        // Pad: the chord held for the bar.
        for (int iv : {0, 4, 7}) {
            // Chords on 2, 4 and 9 become minor by lowering their third from 4 to 3 semitones; the
            // others stay major. Chord 9 sounds 9, 12 and 16 semitones above the root.
            const int third = (iv == 4 && (chord == 9 || chord == 2 || chord == 4)) ? 3 : iv;
            tone(b, t0, 4 * beat, midi_like(tr.root, chord + third), midi_like(tr.root, chord + third), 0.07,
                 0.1, 0.004, MUSIC_RATE);
        }
        // Bass on each beat.
        for (int q = 0; q < 4; ++q)
            tone(b, t0 + q * beat, beat * 0.9, midi_like(tr.root / 2, chord), midi_like(tr.root / 2, chord), 0.22,
                 tr.bass_harm, 0, MUSIC_RATE);
        // Melody: eighth notes walking the scale near the chord.
        int pos = static_cast<int>(rng.bounded(static_cast<std::uint32_t>(tr.scale.size())));
        for (int e = 0; e < 8; ++e) {
            // About a quarter of the notes are rests. A rest leaves pos alone, so the walk goes on
            // from the last note played.
            if (rng.next_real() < 0.25) continue;
            // Steps by up to two scale places and stops at either end, which also keeps the index
            // inside scale.
            pos = std::clamp(pos + static_cast<int>(rng.range_int(-2, 2)), 0, static_cast<int>(tr.scale.size()) - 1);
            // The tune lies an octave above the root and follows the chord by half its distance.
            // Chords above 6 count as lying below the root, and the integer division cuts toward
            // zero: 5 shifts by 2, 7 by -2 and 9 by -1.
            const double f = midi_like(tr.root * 2, tr.scale[static_cast<std::size_t>(pos)] + (chord > 6 ? chord - 12 : chord) / 2);
            tone(b, t0 + e * beat / 2, beat * 0.45, f, f, 0.16, tr.lead_harm, 0.01, MUSIC_RATE);
        }
        // A soft hat on the off-beats.
        for (int q = 0; q < 4; ++q) noise(b, t0 + q * beat + beat / 2, 0.05, 0.9, 0.6, 0.05, rng, 0.001, MUSIC_RATE);
    }
    normalise(b, 0.7);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qel-sound-gen <content folder> [--music-only | --effects-only]\n");
        return 2;
    }
    const fs::path root = argv[1];
    const std::string mode = argc > 2 ? argv[2] : "";
    // Any other word, or none, turns both parts on.
    const bool effects = mode != "--music-only", music = mode != "--effects-only";
    // Collects the results of write. Since &= does not short-circuit, a failure does not keep
    // later files from being written; it shows in the exit code.
    bool ok = true;
    const int WAV = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    auto fx = [&](const std::string& rel, const Buf& b) { ok &= write(root / rel, b, FX_RATE, WAV); };

    if (effects) {
        const fs::path bank = root / "Audio/Original";
        json spell = json::object(), unit = json::object();
        // Several ids may share one stem, so sounds are gathered here and written once each after
        // the tables are done.
        std::map<std::string, Buf> files;  // bank file stem -> sound
        // A later entry for the same id replaces the earlier one. spell and unit are separate
        // number ranges, so id 51 can mean a strike in one and a landing in the other.
        auto entry = [&](json& into, int id, const std::string& name, int volume) {
            into[std::to_string(id)] = {{"name", name}, {"volume", volume}};
        };
        // Casts 64..223: one sound per book and slot parity.
        for (int id = 0; id < 160; ++id) {
            // The first 120 ids fill ten books of twelve. After that, groups of twelve alternate
            // between books 10 and 11: 120 gives 10, 132 gives 11, 144 gives 10 and 156 gives 11.
            const int book = id < 120 ? id / 12 : 10 + (id / 12) % 2;
            const std::string name = "cast_" + std::to_string(book) + "_" + std::to_string(id % 2);
            if (!files.count(name)) files[name] = cast_sound(book, id % 2, 0x1000 + static_cast<std::uint64_t>(book * 2 + id % 2));
            // This loop also fills 220 and 222, which the interface sounds further down replace.
            // It has to run before them.
            entry(spell, 64 + id, name, 200);
        }
        // Book impacts: three per book index.
        const int book_ids[10][3] = {{25, 26, 27}, {28, 29, 30}, {31, 32, 33}, {34, 35, 36}, {37, 38, 39},
                                     {40, 41, 42}, {45, 46, 47}, {48, 49, 50}, {61, 62, 62}, {40, 41, 42}};
        for (int bk = 0; bk < 10; ++bk)
            for (int n = 0; n < 3; ++n) {
                const std::string name = "book_impact_" + std::to_string(book_ids[bk][n]);
                // Some ids occur twice in the table, and the first use decides the sound. The last
                // row therefore plays the impacts of book 5, and the second 62 keeps the recipe of
                // n = 1.
                if (!files.count(name)) {
                    const BookVoice& v = BOOKS[bk];
                    // Within a book each step of n raises the thump by a quarter of its first
                    // pitch and adds 0.1 s. Book 0 goes from 264 to 396 Hz and from 0.35 to 0.55
                    // s. Voices with harm under 0.2 also ring at their base pitch.
                    files[name] = impact_sound(v.base * 0.4 * (1 + 0.25 * n), 0.2 + v.noise_cut * 0.6, 0.35 + 0.1 * n,
                                               0x2000 + static_cast<std::uint64_t>(book_ids[bk][n]), v.harm < 0.2 ? v.base : 0);
                }
                entry(spell, book_ids[bk][n], name, 220);
            }
        // Impacts by particle kind.
        struct Kind {
            int id;
            const char* name;
            // Passed to impact_sound in this meaning; a ring of 0 means no ringing tone.
            double low, cut, len, ring;
        };
        const Kind kinds[] = {{18, "impact_arcane", 300, 0.4, 0.4, 990}, {19, "impact_fire", 90, 0.45, 0.5, 0},
                              {20, "impact_rock", 60, 0.2, 0.45, 0},    {21, "impact_zap", 400, 0.9, 0.3, 0},
                              {22, "impact_ice", 500, 0.7, 0.35, 1760}, {23, "impact_dark", 70, 0.15, 0.55, 0},
                              {24, "impact_light", 600, 0.5, 0.4, 1320}, {58, "impact_water", 120, 0.35, 0.4, 0},
                              {59, "impact_cog", 200, 0.6, 0.3, 880},   {60, "impact_vine", 140, 0.25, 0.35, 0}};
        for (const Kind& k : kinds) {
            files[k.name] = impact_sound(k.low, k.cut, k.len, 0x3000 + static_cast<std::uint64_t>(k.id), k.ring);
            entry(spell, k.id, k.name, 230);
        }
        // Melee strikes and fist blows.
        const std::pair<int, const char*> melee[] = {{51, "strike_blade"}, {52, "strike_claw"}, {53, "strike_bite"},
                                                     {54, "strike_club"},  {55, "fist_small"},  {56, "fist_mid"},
                                                     {57, "fist_big"}};
        for (auto [id, name] : melee) {
            // One formula spreads the seven blows: id 51 thumps from 80 Hz with cut-off 0.5, id 57
            // from 260 Hz with 0.26.
            files[name] = impact_sound(80 + 30 * (id - 51), 0.5 - 0.04 * (id - 51), 0.2, 0x4000 + static_cast<std::uint64_t>(id));
            entry(spell, id, name, 230);
        }
        // Bounces, flight, interface.
        files["bounce"] = impact_sound(180, 0.3, 0.15, 0x5001);
        files["bounce_water"] = impact_sound(120, 0.35, 0.25, 0x5002);
        files["bounce_clam"] = impact_sound(400, 0.6, 0.12, 0x5003, 1500);
        entry(spell, 63, "bounce", 200);
        entry(spell, 43, "bounce_water", 256);
        entry(spell, 44, "bounce_clam", 256);
        files["whoosh"] = whoosh(0.8, 0.12, 2, 0x6001);
        files["whoosh_unnatural"] = whoosh(0.8, 0.25, 4, 0x6002);
        entry(spell, 220, "whoosh", 180);  // also the cast sound of spell 156
        entry(spell, 226, "whoosh_unnatural", 180);
        files["click"] = chime(1400, 1, 0, 0.06);
        files["next_unit"] = chime(700, 2, 7, 0.16);
        entry(spell, 222, "click", 200);  // also the cast sound of spell 158
        entry(spell, 224, "next_unit", 200);
        // Charge-up loops (eight used) and spell picks (ten books).
        for (int i = 0; i < 8; ++i) {
            const std::string name = "charge_" + std::to_string(i);
            // Slot 0 takes the voice of book 1 and slot 7 that of book 8, so book 0 has no loop
            // among these.
            files[name] = charge_loop(BOOKS[std::min(i + 1, 8)], 0x7000 + static_cast<std::uint64_t>(i));
            entry(spell, i, name, 160);
        }
        for (int i = 0; i < 10; ++i) {
            const std::string name = "pick_" + std::to_string(i);
            // Shifted by one book with a wrap: pick 0 uses book 1 and pick 9 uses book 0.
            files[name] = chime(BOOKS[(i + 1) % 10].base, 2, 5, 0.14);
            entry(spell, 8 + i, name, 200);
        }
        // Familiar charges, Harpy 0 to Raven 12.
        for (int i = 0; i < 13; ++i) {
            const std::string name = "familiar_" + std::to_string(i);
            // The base climbs by 40 Hz per familiar while the interval cycles through 4, 5 and 6
            // semitones, so neighbours differ in both.
            files[name] = chime(300 + 40 * i, 3, 4 + i % 3, 0.4, 0.3);
            entry(spell, 227 + i, name, 220);
        }
        // The unit bank: movement and eight creature voice families.
        files["footstep"] = impact_sound(90, 0.15, 0.08, 0x8001);
        files["jump_forwards"] = chime(260, 2, 4, 0.15, 0.4);
        files["jump_upwards"] = chime(300, 2, 7, 0.18, 0.4);
        files["landing"] = impact_sound(70, 0.2, 0.12, 0x8002);
        files["wendrel_death"] = voice(220, 1, 0x8003);
        files["splash"] = impact_sound(110, 0.5, 0.4, 0x8004);
        for (auto [id, name] : {std::pair{48, "footstep"}, {49, "jump_forwards"}, {50, "jump_upwards"},
                                {51, "landing"}, {53, "wendrel_death"}, {54, "splash"}})
            entry(unit, id, name, id == 48 ? 120 : 220);
        const char* kinds3[3] = {"select", "death", "hit"};
        for (int fam = 0; fam < 8; ++fam)
            for (int k = 0; k < 3; ++k) {
                const std::string name = "creature" + std::to_string(fam) + "_" + kinds3[k];
                // Three sounds per family, 60 Hz apart from one family to the next. The order of
                // kinds3 must match the kind numbers of voice.
                files[name] = voice(140 + 60 * fam, k, 0x9000 + static_cast<std::uint64_t>(fam * 3 + k));
                entry(unit, 100 + fam * 3 + k, name, 220);
            }
        json unit_sounds = json::object();
        for (int state = 0; state <= 40; ++state) {
            const int fam = state % 8;
            // Select, death and hit ids, by the same formula as the unit entries above; change
            // both together. State 9 falls to family 1 and gets 103, 104 and 105.
            unit_sounds[std::to_string(state)] = {100 + fam * 3, 101 + fam * 3, 102 + fam * 3};
        }

        // Which classic particle kind each book's spells fly as.
        const int book_particle[10] = {10, 87, 104, 100, 95, 88, 20, 129, 60, 166};
        json spell_particle = json::object();
        // Ids are grouped by twelve as for the casts, so id 37 takes entry 3, which is 100. Ids
        // from 120 on all use 88.
        for (int id = 0; id < 160; ++id)
            spell_particle[std::to_string(id)] = id < 120 ? book_particle[id / 12] : 88;

        json d;
        d["spell"] = spell;
        d["unit"] = unit;
        d["spell_particle"] = spell_particle;
        // Keys are particle kinds and values are lists of ids in the spell table. The inner braces
        // matter: {18} becomes a list of one number, while the strike and fist tables below hold
        // plain numbers.
        d["impact"] = {{"10", {18}},  {"87", {19}},  {"104", {20}}, {"100", {21}}, {"95", {22}},
                       {"46", {22}},  {"88", {23}},  {"20", {24}},  {"60", {58}},  {"166", {59}},
                       {"129", {60}}, {"14", {24}},  {"16", {58}}};
        d["strike_by_owner_state"] = {{"5", 51}, {"2", 52}, {"9", 53}, {"39", 54}};
        d["fist_by_owner_state"] = {{"28", 57}, {"29", 56}, {"30", 55}};
        d["whoosh_types"] = {10, 87, 104, 100, 95, 46, 88, 20, 129, 60, 166, 14, 16};
        d["whoosh_unnatural_types"] = {10, 88, 20, 100};
        d["bounce"] = {{"types", {104, 166, 60, 16}}, {"sound", 63},           {"water_types", {60}},
                       {"water_sound", 43},           {"water_gain", 0.7},     {"clam_types", {16}},
                       {"clam_sound", 44},            {"clam_gain", 0.8},      {"pitch_from", 200},
                       {"pitch_span", 500}};
        d["unit_sounds"] = unit_sounds;
        d["familiar_charge"] = json::array();
        // Must cover the same 13 ids that the familiar loop registered from 227 on.
        for (int i = 0; i < 13; ++i) d["familiar_charge"].push_back(227 + i);
        d["charge_up"] = {0, 1, 2, 3, 4, 5, 6, 7};
        d["select_spell"] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
        fs::create_directories(bank);
        std::ofstream(bank / "sounds.json", std::ios::binary) << d.dump(1, '\t') << "\n";
        for (const auto& [name, b] : files) fx("Audio/Original/" + name + ".wav", b);

        // Packaged sounds outside the bank.
        const char* states[4] = {"Audio/Void/shade", "Audio/Void/stalker", "Audio/Smoke/wisp", "Audio/Smoke/assassin"};
        // The first two get low voices at 120 and 160 Hz, the last two high ones at 800 and 950
        // Hz.
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 3; ++k)
                fx(std::string(states[s]) + "_" + kinds3[k] + ".wav",
                   voice(s < 2 ? 120 + 40 * s : 500 + 150 * s, k, 0xa000 + static_cast<std::uint64_t>(s * 3 + k)));
        fx("Audio/Spells/void_cast.wav", cast_sound(10, 0, 0xb001));
        fx("Audio/Spells/smoke_cast.wav", cast_sound(11, 0, 0xb002));
        const std::pair<const char*, int> familiars[] = {
            {"Audio/Sound Effects/Flame Familiar Power Up.wav", 1}, {"Audio/Sound Effects/Stone Familiar Power Up.wav", 2},
            {"Audio/Sound Effects/Storm Familiar Power Up.wav", 3}, {"Audio/Sound Effects/Frost Familiar Power Up.wav", 4},
            {"Audio/Sound Effects/Underdark Familiar Charge.wav", 5},
            {"Audio/Sound Effects/Overlight Familiar Power Up.wav", 6}, {"Audio/Void/void_orb.wav", 10}};
        // Four notes, 4 semitones apart, end exactly an octave above the first. chime uses no
        // random numbers, so no seed is needed.
        for (auto [path, book] : familiars) fx(path, chime(BOOKS[book].base, 4, 4, 0.5, BOOKS[book].harm));
        fx("Audio/Smoke/raven.wav", caw(0xc001));
        fx("Audio/Sound Effects/natural_trajectile_loop.wav", whoosh(1.0, 0.1, 2, 0xc002));
        const char* elements[10] = {"arcane", "flame", "frost", "stone", "storm",
                                    "underdark", "overlight", "nature", "seas", "cogs"};
        // The element names stand in another order than BOOKS. This maps each to its voice:
        // element 2, frost, takes row 4, and element 3, stone, takes row 2.
        const int element_book[10] = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9};
        for (int e = 0; e < 10; ++e)
            fx(std::string("Audio/Elements/") + elements[e] + "_charge.wav",
               charge_loop(BOOKS[element_book[e]], 0xd000 + static_cast<std::uint64_t>(e)));
    }

    if (music) {
        const int OGG = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        const int MP3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        const Track tracks[] = {
            {"Audio/Wendrels_Main_Theme.ogg", 96, 12, 220.0, {0, 5, 7, 0, 9, 5, 7, 7}, {0, 2, 4, 7, 9, 12}, 0.3, 0.3, 0xe001, OGG},
            {"Audio/Grassy_Hills.ogg", 112, 14, 196.0, {0, 7, 9, 5}, {0, 2, 4, 5, 7, 9, 12}, 0.15, 0.2, 0xe002, OGG},
            {"Audio/Arcane Space Battle.mp3", 132, 16, 174.6, {0, 3, 8, 10}, {0, 3, 5, 7, 10, 12}, 0.7, 0.6, 0xe003, MP3},
            {"Audio/Temple Desecrated.mp3", 124, 14, 164.8, {0, 1, 5, 3}, {0, 1, 4, 5, 7, 8, 11}, 0.8, 0.8, 0xe004, MP3},
        };
        // One track is composed and written at a time, so just one music buffer is held in memory.
        for (const Track& t : tracks) ok &= write(root / t.path, compose(t), MUSIC_RATE, t.format);
    }
    return ok ? 0 : 1;
}
