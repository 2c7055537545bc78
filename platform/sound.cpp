#include "platform/sound.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/intern.h"
#include "platform/system.h"

#ifdef FELMOR_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform {

namespace {

constexpr unsigned kRate = 22050;
constexpr std::uint32_t kTimerClock = 1193181;

void sleep_ms(std::uint32_t ms) {
    struct timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&ts, &ts) != 0) {
    }
}

#ifdef FELMOR_HAVE_ALSA
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* open_pcm() {
    static bool quiet = false;
    if (!quiet) {
        snd_lib_error_set_handler(quiet_alsa);
        quiet = true;
    }
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                           50000) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

// Square wave samples of frequency for a number of samples, continuing at phase.
void square(std::vector<std::int16_t>& buf, std::uint32_t frequency, std::uint64_t& phase) {
    for (auto& s : buf) {
        std::uint64_t half = frequency == 0 ? 0 : (phase * frequency * 2 / kRate) % 2;
        s = frequency == 0 ? 0 : (half == 0 ? 6000 : -6000);
        ++phase;
    }
}
#endif

// Play a square wave synchronously; false when there is no sound device.
bool play(std::uint32_t frequency, std::uint32_t ms) {
#ifdef FELMOR_HAVE_ALSA
    snd_pcm_t* pcm = open_pcm();
    if (pcm == nullptr) return false;
    std::vector<std::int16_t> buf(static_cast<std::size_t>(kRate) * ms / 1000);
    std::uint64_t phase = 0;
    square(buf, frequency, phase);
    std::size_t done = 0;
    while (done < buf.size()) {
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, buf.data() + done, buf.size() - done);
        if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
        if (n < 0) break;
        done += static_cast<std::size_t>(n);
    }
    snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    return true;
#else
    (void)frequency;
    (void)ms;
    return false;
#endif
}

// The emulated PC speaker: port 0x61 and timer channel 2.
struct Speaker {
    std::mutex m;
    SpeakerState s;
    bool low_next = true;          // channel 2 takes the low byte next
    bool sounding = false;
    std::uint32_t since = 0;       // tick at which the current tone began
    std::uint32_t frequency = 0;
    std::atomic<std::uint32_t> play_frequency{0};
    std::atomic<bool> play_on{false};
    std::thread player;
};

Speaker& sp() {
    static Speaker s;
    return s;
}

std::uint32_t current_frequency(const SpeakerState& s) {
    return s.divisor == 0 ? kTimerClock / 65536 : kTimerClock / s.divisor;
}

#ifdef FELMOR_HAVE_ALSA
void player_loop() {
    auto& k = sp();
    snd_pcm_t* pcm = open_pcm();
    std::vector<std::int16_t> buf(kRate / 50);  // 20 ms
    std::uint64_t phase = 0;
    while (k.play_on.load()) {
        if (pcm == nullptr) {
            sleep_ms(20);
            continue;
        }
        square(buf, k.play_frequency.load(), phase);
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, buf.data(), buf.size());
        if (n < 0) snd_pcm_recover(pcm, static_cast<int>(n), 1);
    }
    if (pcm != nullptr) {
        snd_pcm_drop(pcm);
        snd_pcm_close(pcm);
    }
}
#endif

// Called with the lock held after every change of the device.
void update(Speaker& k) {
    bool on = (k.s.port61 & 3) == 3;
    std::uint32_t f = current_frequency(k.s);
    std::uint32_t now = tick_count();
    if (k.sounding && (!on || f != k.frequency)) {
        // A tone that did not last a tick (the divisor set right after switching on) is no tone.
        if (seams::recording_tones() && now != k.since)
            seams::record_tone(k.frequency, now - k.since, false);
        k.sounding = false;
    }
    if (on && !k.sounding) {
        k.sounding = true;
        k.since = now;
        k.frequency = f;
    }
    if (seams::recording_tones()) return;
#ifdef FELMOR_HAVE_ALSA
    k.play_frequency = f;
    if (on && !k.play_on.load()) {
        if (k.player.joinable()) k.player.join();
        k.play_on = true;
        k.player = std::thread(player_loop);
    } else if (!on && k.play_on.load()) {
        k.play_on = false;
        if (k.player.joinable()) k.player.join();
    }
#endif
}

}  // namespace

void beep(std::uint32_t frequency, std::uint32_t ms) {
    if (seams::recording_tones()) {
        seams::record_tone(frequency, ms, true);
        return;
    }
    if (!play(frequency, ms)) sleep_ms(ms);
}

void port_out(std::uint16_t port, std::uint8_t value) {
    auto& k = sp();
    std::lock_guard lock(k.m);
    switch (port) {
        case 0x61:
            k.s.port61 = value;
            break;
        case 0x43:
            k.s.mode = value;
            ++k.s.mode_writes;
            k.low_next = true;
            break;
        case 0x42:
            if (k.low_next)
                k.s.divisor = static_cast<std::uint16_t>((k.s.divisor & 0xFF00) | value);
            else
                k.s.divisor = static_cast<std::uint16_t>((k.s.divisor & 0x00FF) | (value << 8));
            k.low_next = !k.low_next;
            ++k.s.divisor_writes;
            if (!k.low_next) return;  // the counter takes the new value with its high byte
            break;
        default:
            return;
    }
    update(k);
}

std::uint8_t port_in(std::uint16_t port) {
    auto& k = sp();
    std::lock_guard lock(k.m);
    if (port == 0x61) return k.s.port61;
    return 0xFF;
}

SpeakerState speaker_state() {
    auto& k = sp();
    std::lock_guard lock(k.m);
    return k.s;
}

void reset_speaker() {
    auto& k = sp();
    std::lock_guard lock(k.m);
    k.s = SpeakerState{};
    k.low_next = true;
    k.sounding = false;
    k.play_on = false;
    if (k.player.joinable()) k.player.join();
}

}  // namespace platform
