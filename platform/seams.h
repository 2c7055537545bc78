// In-process test seams. Nothing here is reachable from the environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::seams {

// Free bytes reported for a drive letter; a negative value removes the override.
void set_free_bytes(char drive, std::int64_t bytes);
// Added to every tick count.
void set_tick_offset(std::uint32_t offset);
// Let time pass for the tick count without waiting.
void advance_ticks(std::uint32_t ms);
// Platform identifier reported by platform_id().
void set_platform_id(int id);

// Tone recorder: while on, beep() and the speaker record tones instead of playing them,
// and advance the tick offset by the duration instead of waiting.
struct Tone {
    std::uint32_t frequency;
    std::uint32_t ms;
    bool operator==(const Tone&) const = default;
};
void record_tones(bool on);
std::vector<Tone> recorded_tones();
void clear_tones();

// Fault injection: the n-th operation (1-based, counted from the call) of a kind fails
// with code. Kinds: every file-system operation counts as kAny as well. kFlush counts the
// flushes of files and of folders, kSetTime the setting of a file's last-write time.
enum class Op { kAny, kOpen, kCreate, kRead, kWrite, kSeek, kClose, kErase, kMkDir, kRmDir,
                kChDir, kFind, kFlush, kRename, kSetTime, kCount };
void inject_fault(Op kind, int nth, int code);
// Removes the faults and the dead stop below and starts the counts afresh.
void clear_faults();
// Number of operations of a kind since the last clear_faults().
int operation_count(Op kind);
// Called by the platform layer before each operation: 0 or the code to fail with.
int fault_for(Op kind);

// Dead stop, for crash tests: the process ends at the n-th file operation of any kind
// (1-based, counted from the call like kAny above), before that operation runs. It ends as
// a killed process does: no cleanup, no termination procedures, no flush of buffered
// output; the exit code is kDeadStopExit. What earlier operations wrote stays, as it stays
// in the kernel's cache when a process is killed. 0 switches it off.
inline constexpr int kDeadStopExit = 86;
void stop_dead_at(int nth);

// Recording of what the file operations change on the disks, for tests of the order in which
// a run writes (the power-loss model and the check of the protocol). After each operation
// that succeeded, the recorder gets the change with host paths (a file written or flushed
// through its handle: the Windows name it was assigned):
//   kCreate  a file created, or an existing one opened afresh (cut: it held bytes, now gone);
//            handle: the new handle
//   kWrite   bytes written through handle
//   kFlush   a file written through to the disk (handle), or a folder (path, handle -1)
//   kErase   path deleted
//   kRename  path renamed to to; through: both folders written through with it
//   kMkDir, kRmDir  the folder path made or removed
struct Change {
    Op op = Op::kAny;
    std::string path;
    std::string to;
    int handle = -1;
    bool cut = false;
    bool through = false;
};
using Recorder = void (*)(const Change&);
// nullptr switches the recording off.
void record_changes(Recorder recorder);

// Runs at the dead stop, right before the process ends (nullptr: nothing runs).
void at_dead_stop(void (*before)());

// Everything back to the defaults.
void reset_all();

#ifndef _WIN32
// The folder of the Windows programs that the named mutexes of the Linux layer start under
// Wine when a wineserver runs (felmor-mutex.exe, felmor-mutex32.exe for a prefix made for
// 32-bit programs; else they are looked for beside the program and where it is installed);
// "" asks no Wine at all. The next mutex decides afresh whether to ask Wine.
void set_wine_helpers(const std::string& folder);
// The folder that stands for /run/user/UID where the wineserver of a prefix is looked for;
// "" takes /run/user/UID again.
void set_run_user_folder(const std::string& folder);
#endif

}  // namespace platform::seams
