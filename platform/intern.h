// Shared between the units of the platform layer; not for use outside it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/seams.h"

namespace platform {

std::string host_name(const std::string& cp1252_name);       // a component to UTF-8
bool win_name(const std::string& utf8_name, std::string& out);  // UTF-8 to Windows-1252
bool is_dir(const std::string& host_path);      // a folder, or a link to one
// The order of the names of an NTFS folder, which a search gives whatever the file system:
// by the Windows-1252 name in capitals, names that differ only in case in byte order.
bool in_folder_order(const std::string& a, const std::string& b);
std::string real(const std::string& host_path);  // without links; "" when missing

#ifdef _WIN32
// A code of the system's GetLastError as the run time reports it.
int code_from_win32(unsigned long err);
// The file time of the two halves of a FILETIME.
std::int64_t file_time_of(unsigned long low, unsigned long high);
#else
// The system's file time (100-nanosecond steps since 1601, UTC) of a host time stamp.
std::int64_t file_time_of(const struct timespec& ts);

// Wine: the prefix whose Windows programs the named mutexes concern (that of the drive
// folder when it is a prefix's dosdevices, else $WINEPREFIX, else ~/.wine), and a name
// created under Wine as well and held there while this process lives: 183 when a Windows
// program holds it, 0 when it is free there or no Wine needs asking (no wineserver runs for
// the prefix); another code, with why in failure (German, UTF-8), when a wineserver runs but
// Wine could not be asked or did not answer.
std::string wine_prefix();
// The prefix whose dosdevices folder is the drive folder (one Wine made, or the user's own,
// also as the setup lays it out before Wine first runs there); empty when it is none.
std::string drives_wine_prefix();
// $WINEPREFIX, else ~/.wine (whether it is there or not).
std::string user_wine_prefix();
// Where the drive folder is (drives_folder()), without making anything.
std::string drives_folder_place();
// Whether Wine is installed: a program "wine" on the path.
bool wine_installed();
int wine_mutex(const std::string& name, std::string& failure);
#endif

// Seconds east of UTC of the local time as it is now (daylight-saving time included).
std::int64_t utc_offset_now();

// Ends the process at once with the code, as a crash would: no termination procedures, no
// exit handlers, no flush of buffered output.
[[noreturn]] void end_dead(int code);

// The upper-case drive letter of c (a-z folded to A-Z); 0 when c is no letter.
char drive_letter(char c);
// Free bytes for this user on the volume of an existing host folder; -1 when unknown.
std::int64_t volume_free_bytes(const std::string& host_folder);

// A path component that is no name of a file on Windows though made of allowed characters:
// dots and blanks alone, or the name of a device (code 123 on both systems).
bool reserved_component(const std::string& component);
// A component as Windows takes it: the last one of a path without its trailing dots and
// blanks, one on the way without its last dot ("." and ".." stay).
std::string fold_name(const std::string& component, bool last);

// Read the hidden/system bits of the user.DOSATTRIB attribute of a host path.
std::uint8_t dos_attributes(const std::string& host_path);

// Tones of the system below: a square wave played synchronously (false when there is no
// sound device), a plain wait, and the continuous tone of the emulated speaker.
bool play_square(std::uint32_t frequency, std::uint32_t ms);
void sleep_ms(std::uint32_t ms);
void speaker_sound(bool on, std::uint32_t frequency);

}  // namespace platform

namespace platform::seams {
bool free_bytes_override(char drive, std::int64_t& bytes);
std::uint32_t tick_offset();
int platform_id_override();
bool recording_tones();
// Record a tone; advance moves the tick offset by its duration (nothing was waited).
void record_tone(std::uint32_t frequency, std::uint32_t ms, bool advance);
// Whether a recorder of changes is attached, and the change handed to it.
bool recording_changes();
void record_change(const Change& change);
}  // namespace platform::seams
