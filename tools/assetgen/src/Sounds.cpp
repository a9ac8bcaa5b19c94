// Sounds: short effects from our own synthesiser, jingles and the looping
// music composed as MIDI scores and played through a General MIDI soundfont
// (FluidSynth), everything encoded to MP3 with LAME.
#include "Random.h"
#include "Tasks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace assetgen {

namespace {

constexpr int kRate = 44100;

// Runs a program with an argument vector (no shell) and waits for it.
void run(const std::vector<std::string>& argv) {
    // These pointers borrow the strings in argv, which must outlive the spawn. The list has to end
    // with a null pointer, as exec-style calls expect.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Descriptor 1 is sent to /dev/null so the tools' normal output stays out of the console.
    // Standard error is left alone, so their error messages still show.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // posix_spawnp returns its error code instead of setting errno, hence strerror(rc).
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    int status = 0;
    // A signal can interrupt the wait before the child ends; EINTR means wait again, and other
    // errors give up.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost track of " + argv[0]);
    }
    // A child killed by a signal counts as failed too, since WIFEXITED is then false and its exit
    // code has no meaning.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
}

struct Audio {
    int channels = 1;
    std::vector<float> samples;  // interleaved
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Writes 16-bit PCM behind a plain 44-byte header. Numbers are put out byte by byte, low byte
// first, so the result doesn't depend on the machine's byte order.
void writeWav(const Audio& a, const std::filesystem::path& path) {
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 255);
        out += static_cast<char>(v >> 8);
    };
    const auto dataBytes = static_cast<std::uint32_t>(a.samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // samples.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(a.channels));
    u32(kRate);
    u32(static_cast<std::uint32_t>(kRate * a.channels * 2));
    u16(static_cast<std::uint16_t>(a.channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (float s : a.samples) {
        // Clamping comes before the conversion so that a loud sample flattens at 32767 or -32767
        // instead of wrapping round to the opposite sign.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<std::uint16_t>(v));
    }
    writeFile(path, out);
}

// Walks the chunks after the 12-byte RIFF header and skips those it doesn't know. The format chunk
// has to come before the data chunk, because its sample size decides how the data is decoded: 16
// bits as integers, 32 bits as floats. The sample rate is not read, so callers must supply files
// at kRate.
Audio readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0) throw std::runtime_error("not a WAV file: " + path.string());
    auto rd16 = [&](std::size_t p) {
        return static_cast<unsigned>(static_cast<unsigned char>(d[p]) | (static_cast<unsigned char>(d[p + 1]) << 8));
    };
    auto rd32 = [&](std::size_t p) { return rd16(p) | (rd16(p + 2) << 16); };
    Audio a;
    unsigned bits = 16;
    std::size_t p = 12;
    while (p + 8 <= d.size()) {
        std::string id = d.substr(p, 4);
        std::size_t len = rd32(p + 4);
        if (id == "fmt ") {
            a.channels = static_cast<int>(rd16(p + 10));
            bits = rd16(p + 22);
        } else if (id == "data") {
            // A data length that runs past the end of the file is cut to the bytes really there,
            // which keeps the reads below in bounds.
            len = std::min(len, d.size() - p - 8);
            if (bits == 16) {
                for (std::size_t i = 0; i + 1 < len; i += 2)
                    a.samples.push_back(static_cast<std::int16_t>(rd16(p + 8 + i)) / 32768.0f);
            } else if (bits == 32) {
                for (std::size_t i = 0; i + 3 < len; i += 4) {
                    std::uint32_t v = rd32(p + 8 + i);
                    float f;
                    std::memcpy(&f, &v, 4);
                    a.samples.push_back(f);
                }
            } else {
                throw std::runtime_error("unexpected WAV sample size in " + path.string());
            }
        }
        // Chunks start on even offsets, so an odd length is followed by one padding byte: a length
        // of 5 moves on by 8 + 5 + 1 = 14.
        p += 8 + len + (len & 1);
    }
    return a;
}

// Brings a sound to a common loudness (RMS) with a soft ceiling on peaks.
void balance(Audio& a, double targetRms) {
    // The gain is the target over the measured RMS: a sound at 0.08 with a target of 0.16 is
    // doubled. The tanh then pulls loud samples down, so the final RMS ends a little under the
    // target when there are strong peaks.
    double sum = 0;
    for (float s : a.samples) sum += static_cast<double>(s) * s;
    double rms = std::sqrt(sum / std::max<std::size_t>(1, a.samples.size()));
    // Silence, or an empty sound, is left as it is; dividing by so small an RMS would give an
    // enormous or infinite gain.
    if (rms < 1e-6) return;
    double g = targetRms / rms;
    // A soft ceiling just under full scale: quiet parts pass unchanged, peaks bend.
    for (float& s : a.samples) s = static_cast<float>(0.93 * std::tanh(s * g / 0.93));
}

// Drops the silence after a rendered score's last sound, with a short fade.
void trimTail(Audio& a, double threshold = 0.002, double fadeSeconds = 0.08) {
    std::size_t end = a.samples.size();
    while (end > 0 && std::abs(a.samples[end - 1]) < threshold) --end;
    // Keeps 0.05 s (2205 frames) after the last sample above the threshold, unless the sound ends
    // sooner.
    end =
        std::min(a.samples.size(), end + static_cast<std::size_t>(0.05 * kRate) * static_cast<std::size_t>(a.channels));
    // The scan above goes sample by sample and may stop in the middle of a frame. Rounding down to
    // a whole frame keeps the channels from being split at the end.
    end -= end % static_cast<std::size_t>(a.channels);
    a.samples.resize(end);
    // The fade is longer than the silence kept: 0.08 s against 0.05 s, so it also softens the last
    // 0.03 s of audible sound. Very short sounds are faded over their whole length.
    const std::size_t fade =
        std::min(end, static_cast<std::size_t>(fadeSeconds * kRate) * static_cast<std::size_t>(a.channels));
    for (std::size_t i = 0; i < fade; ++i)
        a.samples[end - fade + i] *= static_cast<float>(1.0 - static_cast<double>(i) / fade);
}

// The work folder must exist already, while the output folder is made here. The intermediate WAV
// takes the output's stem, so two outputs with the same stem would share one WAV name.
void encodeMp3(const Audio& a, const std::filesystem::path& work, const std::filesystem::path& out, int kbps) {
    const auto wav = work / (out.stem().string() + ".wav");
    writeWav(a, wav);
    std::filesystem::create_directories(out.parent_path());
    run({"lame", "--quiet", "-b", std::to_string(kbps), "--resample", "44.1", wav.string(), out.string()});
}

// --- The synthesiser ---------------------------------------------------------

struct Voice {
    // Pitch in Hz, then start and length in seconds, then the peak level before balancing. The
    // initialiser lists in buildSounds fill the fields by position, so their order matters.
    double freq, start, length, gain;
    double attack = 0.005, decayRate = 6;  // exponential decay per second
    int harmonics = 3;
    double glide = 0;  // frequency change per second, relative
};

// Adds all voices into one mono buffer of the given length, then lays an optional burst of
// filtered noise over its start. Levels may pass 1 here; balance brings them down later. The same
// seed gives the same noise.
Audio synth(double seconds, const std::vector<Voice>& voices, double noiseGain = 0, double noiseLength = 0,
            double noiseLow = 0.2, std::uint64_t seed = 1) {
    Audio a;
    a.samples.assign(static_cast<std::size_t>(seconds * kRate), 0.0f);
    for (const Voice& v : voices) {
        auto i0 = static_cast<std::size_t>(v.start * kRate);
        auto n = static_cast<std::size_t>(v.length * kRate);
        double phase = 0;
        // Whatever a voice would play beyond the end of the buffer is dropped.
        for (std::size_t i = 0; i < n && i0 + i < a.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = v.freq * (1 + v.glide * t);
            // The phase is summed step by step, because the frequency may glide; computing it as
            // frequency times time would give the wrong pitch during a glide. With a glide of
            // -1.5, 880 Hz has fallen to 748 Hz after 0.1 s.
            phase += 2 * M_PI * f / kRate;
            // A straight rise over the attack time multiplied by an exponential fall; the attack
            // must not be zero, as it is a divisor.
            double env = std::min(1.0, t / v.attack) * std::exp(-v.decayRate * t);
            // The last 20 ms ramp down to zero, so a voice that has not fully decayed ends without
            // a click.
            double rel = std::min(1.0, (v.length - t) / 0.02);
            double s = 0;
            // Harmonics weaken with the square of their number: 1, 1/4, 1/9 and so on, which keeps
            // the tone soft.
            for (int h = 1; h <= v.harmonics; ++h) s += std::sin(phase * h) / (h * h);
            a.samples[i0 + i] += static_cast<float>(s * env * rel * v.gain);
        }
    }
    if (noiseGain > 0) {
        Random rng(seed);
        double lp = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(noiseLength * kRate) && i < a.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The filter starts open and closes towards noiseLow, so the burst gets duller as it
            // goes on. With noiseLow 0.2, the value falls from 1 through 0.6 halfway to 0.2.
            double cut = noiseLow + (1 - noiseLow) * (1 - t / noiseLength);
            lp += (rng.range(-1, 1) - lp) * cut * 0.5;
            // Half a sine wave: the noise swells from nothing, peaks in the middle and dies away
            // by noiseLength.
            double env = std::sin(M_PI * std::min(1.0, t / noiseLength));
            a.samples[i] += static_cast<float>(lp * env * noiseGain);
        }
    }
    return a;
}

// Equal temperament around key 69 at 440 Hz; twelve keys up doubles the frequency, so 81 gives 880
// Hz.
double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// --- MIDI scores ---------------------------------------------------------------

struct MidiEvent {
    // Counted from the start of the score, not from the previous event; Score::bytes turns it into
    // the differences the file format stores.
    std::uint32_t tick;
    std::vector<std::uint8_t> bytes;
};

// Collects events in any order of time and turns them into a MIDI file on request. Instruments and
// controls sit at tick 0 and keep the order of the calls, so they should be set before notes that
// start there.
class Score {
public:
    explicit Score(int bpm) : bpm_(bpm) {}
    void program(int ch, int prog) {
        add(ch, 0, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(prog)});
    }
    void control(int ch, int cc, int value) {
        add(ch, 0,
            {static_cast<std::uint8_t>(0xB0 | ch), static_cast<std::uint8_t>(cc), static_cast<std::uint8_t>(value)});
    }
    // Beat positions are in quarter notes.
    void play(int ch, int key, double beat, double length, int velocity) {
        auto t0 = static_cast<std::uint32_t>(std::lround(beat * kPpq));
        // The note ends one tick early, so a repeat of the same key on the next beat isn't cut off
        // by the old note's release. One beat from 0 runs from tick 0 to 479. The length must come
        // to at least one tick, or the end would fall before the start.
        auto t1 = static_cast<std::uint32_t>(std::lround((beat + length) * kPpq)) - 1;
        add(ch, t0,
            {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(key),
             static_cast<std::uint8_t>(velocity)});
        add(ch, t1, {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(key), 0});
    }
    std::string bytes() const {
        std::string out = "MThd";
        auto be32 = [&](std::string& s, std::uint32_t v) {
            for (int i = 3; i >= 0; --i) s += static_cast<char>(v >> (8 * i));
        };
        auto be16 = [&](std::string& s, std::uint16_t v) {
            s += static_cast<char>(v >> 8);
            s += static_cast<char>(v & 255);
        };
        be32(out, 6);
        // Format 0 with a single track holding all channels, timed in kPpq ticks to the quarter
        // note.
        be16(out, 0);
        be16(out, 1);
        be16(out, kPpq);
        std::vector<MidiEvent> ev = events_;
        // The sort has to be stable: events on the same tick must keep the order they were added
        // in, such as an instrument change before its first note.
        std::stable_sort(ev.begin(), ev.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
        std::string track;
        // MIDI's variable-length numbers: seven bits a byte, high bit set on all but the last. The
        // bytes are gathered lowest first and written in reverse, so 480 becomes 0x83 0x60.
        auto vlq = [&](std::uint32_t v) {
            char buf[5];
            int n = 0;
            buf[n++] = static_cast<char>(v & 0x7F);
            while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
            while (n) track += buf[--n];
        };
        // Microseconds for each quarter note, stored in three bytes: 96 beats a minute gives
        // 625000.
        const std::uint32_t tempo = 60000000u / static_cast<std::uint32_t>(bpm_);
        vlq(0);
        track += "\xFF\x51\x03";
        track += static_cast<char>(tempo >> 16);
        track += static_cast<char>(tempo >> 8);
        track += static_cast<char>(tempo);
        std::uint32_t last = 0;
        for (const MidiEvent& e : ev) {
            vlq(e.tick - last);
            last = e.tick;
            for (auto b : e.bytes) track += static_cast<char>(b);
        }
        // The track ends four beats after its last event, leaving time for notes to ring out.
        vlq(kPpq * 4);
        track += "\xFF\x2F";
        // Added on its own because a zero byte inside the string literal above would end the text
        // being appended.
        track += '\0';
        out += "MTrk";
        be32(out, static_cast<std::uint32_t>(track.size()));
        return out + track;
    }
    double secondsPerBeat() const { return 60.0 / bpm_; }

private:
    static constexpr int kPpq = 480;
    void add(int, std::uint32_t tick, std::vector<std::uint8_t> b) { events_.push_back({tick, std::move(b)}); }
    int bpm_;
    std::vector<MidiEvent> events_;
};

Audio render(const Context& ctx, const Score& score, const std::filesystem::path& work, const std::string& name) {
    const auto mid = work / (name + ".mid");
    const auto wav = work / (name + "-render.wav");
    writeFile(mid, score.bytes());
    const std::string sf2 = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    (void)ctx;
    // Renders to the WAV file instead of a sound device; -n and -i turn off MIDI input and the
    // interactive shell, so the program ends by itself.
    run({"fluidsynth", "-ni", "-q", "-g", "0.5", "-r", std::to_string(kRate), "-o", "synth.reverb.room-size=0.5", "-F",
         wav.string(), sf2, mid.string()});
    return readWav(wav);
}

// The game's music: a calm, curious waltz in D minor / F major, 32 bars of
// three beats (the chords twice, a new melody each time), looped without a gap.
Score composeMusic(std::uint64_t seed, double& loopBeats) {
    Random rng(seed, "music");
    Score s(96);
    s.program(0, 46);  // harp: arpeggios
    s.program(1, 48);  // strings: pad
    s.program(2, 73);  // flute: melody
    s.program(3, 45);  // pizzicato: bass
    s.control(1, 7, 70);
    s.control(2, 7, 92);
    s.control(0, 7, 88);
    s.control(3, 7, 96);
    // Chords as (root, third, fifth) keys, two bars each.
    const int chords[8][3] = {{50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {53, 57, 60},
                              {50, 53, 57}, {43, 46, 50}, {45, 49, 52}, {50, 53, 57}};
    const int scale[] = {62, 64, 65, 67, 69, 70, 72, 74, 76, 77};
    double beat = 0;
    int melodyIdx = 4;
    for (int bar = 0; bar < 32; ++bar) {
        // Two bars to a chord: eight chords fill 16 bars, and the 32 bars go through them twice.
        const int* c = chords[(bar / 2) % 8];
        s.play(3, c[0] - 12, beat, 0.9, 90);
        s.play(3, c[2] - 12, beat + 1, 0.8, 70);
        s.play(3, c[2] - 12, beat + 2, 0.8, 70);
        if (bar % 2 == 0)
            for (int k = 0; k < 3; ++k) s.play(1, c[k] + 12, beat, 5.95, 52);
        // A rising arpeggio in half beats: the three chord tones, then the same an octave higher,
        // with the first note played louder.
        for (int k = 0; k < 6; ++k) {
            int key = c[k % 3] + 12 + (k >= 3 ? 12 : 0);
            s.play(0, key, beat + k * 0.5, 1.2, 58 + (k == 0 ? 12 : 0));
        }
        // Melody: from chord tones with passing steps; bars 7-8 and 15-16 rest on long notes.
        if (bar % 8 == 7 || bar % 8 == 6) {
            // One held note, the chord's fifth two octaves up, covers both resting bars; the
            // second of them adds nothing. In bar index 6 that is 60 + 24 = 84.
            if (bar % 2 == 0) s.play(2, c[bar % 8 == 6 ? 2 : 0] + 24, beat, 5.5, 76);
        } else {
            double t = 0;
            while (t < 3) {
                double len = rng.chance(0.3) ? 0.5 : (rng.chance(0.6) ? 1.0 : 1.5);
                // The last note is shortened to fit, so each melody bar fills its three beats
                // exactly and the next one starts on its downbeat.
                if (t + len > 3) len = 3 - t;
                // The melody wanders from its last place in the scale, and the clamp keeps the
                // index within the ten entries.
                melodyIdx = std::clamp(melodyIdx + rng.between(-2, 2), 0, 9);
                int key = scale[melodyIdx];
                if (t == 0) {
                    // Land on a chord tone on the downbeat.
                    int best = key, bestD = 99;
                    for (int k = 0; k < 3; ++k)
                        for (int o = 12; o <= 24; o += 12) {
                            int d = std::abs(c[k] + o - key);
                            // On a tie the earlier candidate stays. Key 67 over the chord 50, 53,
                            // 57 is two away from both 65 and 69, and 65 wins.
                            if (d < bestD) {
                                bestD = d;
                                best = c[k] + o;
                            }
                        }
                    // melodyIdx is left where it was, so the walk goes on from the scale note it
                    // had reached, not from the chord tone played.
                    key = best;
                }
                s.play(2, key, beat + t, len * 0.95, 70 + rng.between(0, 14));
                t += len;
            }
        }
        beat += 3;
    }
    // 32 bars of three beats make 96, which at 96 beats a minute is a loop of exactly 60 seconds.
    loopBeats = beat;
    return s;
}

// Cuts a rendered score to its loop length and folds the tail that rings past
// the loop point back onto the start, so the loop has no seam.
void makeLoop(Audio& a, double seconds) {
    // Counting whole frames first keeps the loop a multiple of the channel count, so the folded
    // tail lands on the matching channel.
    const std::size_t loop = static_cast<std::size_t>(seconds * kRate) * static_cast<std::size_t>(a.channels);
    if (a.samples.size() <= loop) {
        a.samples.resize(loop, 0.0f);
        return;
    }
    // The modulo lets a tail longer than the loop itself wrap round more than once.
    for (std::size_t i = loop; i < a.samples.size(); ++i) a.samples[(i - loop) % loop] += a.samples[i];
    a.samples.resize(loop);
}

// The happy version climbs a major chord and the other falls to a minor one. In both, the strings
// enter together with the last melody note: at beat 1.5, or at 3 * 0.6 = 1.8.
Score jingle(bool happy) {
    Score s(120);
    s.program(0, 9);   // glockenspiel
    s.program(1, 48);  // strings
    s.program(2, 56);  // trumpet
    if (happy) {
        const int mel[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) s.play(0, mel[i], i * 0.5, 0.5, 100);
        s.play(2, 72, 0, 0.45, 90);
        s.play(2, 76, 0.5, 0.45, 90);
        s.play(2, 79, 1.0, 0.45, 95);
        s.play(2, 84, 1.5, 2.2, 105);
        for (int k : {60, 64, 67, 72}) s.play(1, k, 1.5, 2.4, 70);
    } else {
        const int mel[] = {67, 65, 63, 60};
        // Replaces the trumpet set above: both changes are at tick 0 and the later call comes last
        // in the file.
        s.program(2, 71);  // clarinet
        for (int i = 0; i < 4; ++i) s.play(2, mel[i], i * 0.6, i == 3 ? 2.0 : 0.55, 85);
        for (int k : {48, 55, 60, 63}) s.play(1, k, 1.8, 2.2, 60);
    }
    return s;
}

}  // namespace

void buildSounds(const Context& ctx) {
    const auto dir = ctx.out / kProfile1024.folder / "sounds";
    const auto work = ctx.out / ".sound-work";
    // Made first, since render and encodeMp3 write their intermediate files here. It is removed at
    // the end, but stays behind if a step throws.
    std::filesystem::create_directories(work);
    const double fx = 0.16;  // effects' common loudness (RMS)

    struct Fx {
        const char* name;
        Audio audio;
    };
    std::vector<Fx> effects;
    effects.push_back(
        {"tap_button",
         synth(0.12, {{880, 0, 0.1, 0.8, 0.002, 45, 2, -1.5}, {1760, 0, 0.05, 0.25, 0.001, 70, 1}}, 0.3, 0.015, 0.8)});
    effects.push_back({"tap_correct", synth(0.6, {{note(88), 0, 0.55, 0.6, 0.003, 7, 3},
                                                  {note(95), 0.07, 0.5, 0.55, 0.003, 7, 3},
                                                  {note(100), 0.07, 0.4, 0.2, 0.003, 9, 1}})});
    effects.push_back(
        {"tap_error", synth(0.32, {{196, 0, 0.3, 0.7, 0.004, 9, 5, -0.6}, {185, 0, 0.3, 0.5, 0.004, 9, 5, -0.6}})});
    {
        std::vector<Voice> v;
        const int arp[] = {79, 83, 86, 91, 95, 98};
        // Notes start 0.07 s apart and overlap. The last begins at 0.35 s and lasts 0.6 s, so it
        // ends within the one-second buffer.
        for (int i = 0; i < 6; ++i) v.push_back({note(arp[i]), i * 0.07, 0.6, 0.45, 0.004, 5, 2});
        effects.push_back({"hint", synth(1.0, v, 0.08, 0.8, 0.9, ctx.seed)});
    }
    {
        std::vector<Voice> v;
        const int arp[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) v.push_back({note(arp[i]), i * 0.09, 0.7, 0.5, 0.003, 4, 3});
        v.push_back({note(96), 0.45, 0.5, 0.3, 0.003, 5, 2});
        effects.push_back({"skill_bonus", synth(1.1, v)});
    }
    effects.push_back(
        {"popup", synth(0.35, {{note(79), 0.08, 0.25, 0.5, 0.004, 12, 2, 0.5}}, 0.35, 0.2, 0.15, ctx.seed + 1)});
    effects.push_back({"turn_page", synth(0.28, {}, 0.9, 0.26, 0.35, ctx.seed + 2)});
    for (Fx& e : effects) {
        // The button tap comes often: keep it a little softer than the rest.
        balance(e.audio, std::string(e.name) == "tap_button" ? fx * 0.75 : fx);
        encodeMp3(e.audio, work, dir / (std::string(e.name) + ".mp3"), 96);
    }

    for (bool happy : {true, false}) {
        Audio a = render(ctx, jingle(happy), work, happy ? "complete" : "over");
        // Trimming goes before balancing: a long silent tail would lower the measured RMS and make
        // the jingle come out too loud.
        trimTail(a);
        balance(a, fx * 0.9);
        encodeMp3(a, work, dir / (happy ? "game_complete.mp3" : "game_over.mp3"), 128);
    }

    double beats = 0;
    Score music = composeMusic(ctx.seed, beats);
    Audio m = render(ctx, music, work, "music");
    // The music is folded, not trimmed, because its length must match the beats exactly. Balancing
    // follows, as the added tail can raise the level at the start.
    makeLoop(m, beats * music.secondsPerBeat());
    balance(m, 0.11);
    encodeMp3(m, work, dir / "in_game.mp3", 128);
    std::filesystem::remove_all(work);
}

}  // namespace assetgen
