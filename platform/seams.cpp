/*
 * Holds one process-wide set of test settings that the setters write and the platform layer asks
 * for as it works. File operations pass through fault_for, which counts them and then ends the
 * process, returns an injected code or lets them run. Tones and changes take the other direction:
 * the layer reports them here, for a list or a callback. Faults and the dead stop are stored as
 * absolute counts, so they are tied to the counters they were set against.
 */
#include "platform/seams.h"

#include <array>
#include <map>

#include "platform/intern.h"
#include "platform/sound.h"

namespace platform::seams {

namespace {

struct Fault {
    Op kind;
    int nth;
    int code;
};

struct State {
    std::map<char, std::int64_t> free_bytes;
    std::uint32_t tick_offset = 0;
    int platform_id = 2;
    bool recording = false;
    std::vector<Tone> tones;
    std::vector<Fault> faults;
    std::array<int, static_cast<int>(Op::kCount)> counts{};
    int dead_at = 0;  // kAny count at which the process ends; 0: never
    void (*before_dead)() = nullptr;
    Recorder recorder = nullptr;
};

State& st() {
    static State s;
    return s;
}

}  // namespace

// Read by the platform layer.
bool free_bytes_override(char drive, std::int64_t& bytes) {
    auto it = st().free_bytes.find(drive);
    if (it == st().free_bytes.end()) return false;
    bytes = it->second;
    return true;
}
std::uint32_t tick_offset() { return st().tick_offset; }
int platform_id_override() { return st().platform_id; }
bool recording_tones() { return st().recording; }
void record_tone(std::uint32_t frequency, std::uint32_t ms, bool advance) {
    st().tones.push_back({frequency, ms});
    // beep() passes true because the recorded tone replaces its wait; the speaker passes false,
    // since its duration was measured on the tick count and has already passed.
    if (advance) st().tick_offset += ms;
}

void set_free_bytes(char drive, std::int64_t bytes) {
    // Folded to a capital so that 'c' and 'C' share one entry; free_bytes_override looks the
    // letter up as given.
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 32);
    if (bytes < 0)
        st().free_bytes.erase(drive);
    else
        st().free_bytes[drive] = bytes;
}
void set_tick_offset(std::uint32_t offset) { st().tick_offset = offset; }
void advance_ticks(std::uint32_t ms) { st().tick_offset += ms; }
void set_platform_id(int id) { st().platform_id = id; }

void record_tones(bool on) { st().recording = on; }
std::vector<Tone> recorded_tones() { return st().tones; }
void clear_tones() { st().tones.clear(); }

void inject_fault(Op kind, int nth, int code) {
    // The relative nth becomes an absolute count: after three reads, nth 2 is stored as 5 and hits
    // the fifth read.
    st().faults.push_back({kind, st().counts[static_cast<int>(kind)] + nth, code});
}
// Faults and counts go together, because a stored nth means nothing once its counter restarts. The
// recorder and the dead-stop callback stay set.
void clear_faults() {
    st().faults.clear();
    st().counts.fill(0);
    st().dead_at = 0;
}
int operation_count(Op kind) { return st().counts[static_cast<int>(kind)]; }

void stop_dead_at(int nth) {
    st().dead_at = nth > 0 ? st().counts[static_cast<int>(Op::kAny)] + nth : 0;
}

void record_changes(Recorder recorder) { st().recorder = recorder; }
bool recording_changes() { return st().recorder != nullptr; }
void record_change(const Change& change) {
    if (st().recorder != nullptr) st().recorder(change);
}
void at_dead_stop(void (*before)()) { st().before_dead = before; }

int fault_for(Op kind) {
    auto& s = st();
    int any = ++s.counts[static_cast<int>(Op::kAny)];
    // The count is at least 1 here, so a dead_at of 0 never matches. This comes before the fault
    // search, so a dead stop wins over a fault due at the same operation.
    if (any == s.dead_at) {
        if (s.before_dead != nullptr) s.before_dead();
        end_dead(kDeadStopExit);
    }
    // kAny was counted above; a second increment would count the operation twice.
    int own = kind == Op::kAny ? any : ++s.counts[static_cast<int>(kind)];
    for (auto it = s.faults.begin(); it != s.faults.end(); ++it) {
        if ((it->kind == kind && it->nth == own) || (it->kind == Op::kAny && it->nth == any)) {
            int code = it->code;
            // A fault fires once. The code is copied out first and the loop left at once, because
            // erase invalidates the iterator. If several match, the one injected first is taken.
            s.faults.erase(it);
            return code;
        }
    }
    return 0;
}

void reset_all() {
    st() = State{};
    reset_speaker();
}

}  // namespace platform::seams
