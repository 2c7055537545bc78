// Services of the operating system: free space, named mutexes, the tick count, the
// platform identifier, the error mode, termination procedures and the date-time text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/find.h"

namespace platform {

// Free bytes of a drive (letter A..Z, or 0 for the current drive); -1 when unknown. The
// free space is that of the nearest existing folder of the drive root.
std::int64_t free_bytes(char drive = 0);

// Named mutex. create_mutex returns a handle (> 0, or 0 on failure) and sets the last
// error to 183 when another process already holds a mutex of that name. On Linux the
// mutexes live as lock files in a private folder of the user (mode 0700), and while a
// wineserver runs for the Wine prefix of the drives, in Wine as well, held there until the
// process ends: the Windows programs under Wine see them, and they are seen. A creation
// that fails (handle 0, last error neither 0 nor 183: the folder is not private, Wine does
// not answer) cannot tell whether another process holds the name; mutex_failure() says
// why (German, UTF-8; "" after a creation that did not fail).
std::intptr_t create_mutex(const std::string& name);
int last_error();
std::string mutex_failure();
void close_handle(std::intptr_t handle);
std::string mutex_folder();

// Milliseconds since an arbitrary start, wrapping after 2^32.
std::uint32_t tick_count();

// Operating-system family: 2 = NT family.
int platform_id();

// Accepted and remembered; no effect on Linux.
unsigned set_error_mode(unsigned mode);

// The console shows what the program writes (UTF-8) as it is meant: on Windows the console's
// output code page becomes UTF-8; elsewhere terminals take UTF-8 already. A Windows program
// with windows has no console of its own: where it was given no output (a file, a pipe), it
// writes to the console of the program that started it, if that has one.
void console_utf8();

// Termination procedures: run once, newest first, by the orderly stop.
using ExitProc = void (*)();
void add_exit_proc(ExitProc proc);
// Orderly stop: run the termination procedures, then end the process with code.
[[noreturn]] void orderly_stop(int code = 0);
// Immediate end: no termination procedures; output streams are flushed.
[[noreturn]] void exit_process(int code);

// German standard text of a date and time: "dd.mm.yyyy hh:mm:ss"; the time is left out
// when it is exactly midnight.
std::string datetime_text(const DateTime& t);
DateTime now();

}  // namespace platform
