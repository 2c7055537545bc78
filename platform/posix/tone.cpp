// Square waves through ALSA; a silent wait where there is no sound device.
#include <time.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/intern.h"

#ifdef FELMOR_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform {

namespace {

constexpr unsigned kRate = 22050;

void sleep(std::uint32_t ms) {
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

bool play_alsa(std::uint32_t frequency, std::uint32_t ms) {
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

struct Player {
    std::mutex m;
    std::atomic<std::uint32_t> frequency{0};
    std::atomic<bool> on{false};
    std::thread thread;
};

Player& pl() {
    static Player p;
    return p;
}

#ifdef FELMOR_HAVE_ALSA
void player_loop() {
    auto& k = pl();
    snd_pcm_t* pcm = open_pcm();
    std::vector<std::int16_t> buf(kRate / 50);  // 20 ms
    std::uint64_t phase = 0;
    while (k.on.load()) {
        if (pcm == nullptr) {
            sleep(20);
            continue;
        }
        square(buf, k.frequency.load(), phase);
        snd_pcm_sframes_t n = snd_pcm_writei(pcm, buf.data(), buf.size());
        if (n < 0) snd_pcm_recover(pcm, static_cast<int>(n), 1);
    }
    if (pcm != nullptr) {
        snd_pcm_drop(pcm);
        snd_pcm_close(pcm);
    }
}
#endif

}  // namespace

bool play_square(std::uint32_t frequency, std::uint32_t ms) { return play_alsa(frequency, ms); }

void sleep_ms(std::uint32_t ms) { sleep(ms); }

void speaker_sound(bool on, std::uint32_t frequency) {
#ifdef FELMOR_HAVE_ALSA
    auto& k = pl();
    std::lock_guard lock(k.m);
    k.frequency = frequency;
    if (on && !k.on.load()) {
        if (k.thread.joinable()) k.thread.join();
        k.on = true;
        k.thread = std::thread(player_loop);
    } else if (!on && k.on.load()) {
        k.on = false;
        if (k.thread.joinable()) k.thread.join();
    }
#else
    (void)on;
    (void)frequency;
#endif
}

}  // namespace platform
