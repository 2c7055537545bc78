// What the file and search code of the layer asks of the system below: a few small steps on
// handles, names and folders, one implementation per system. Each answers with the run time's
// codes, so that the code above them is the same on both systems; where the system itself
// does not answer as Windows does, its implementation adds the missing check. Not for use
// outside the layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/find.h"

namespace platform::sys {

// A handle is a small number, -1 for none (on Windows a descriptor of the C run time that
// holds the system's handle).
enum class Open {
    kExisting,  // the file must exist
    kAlways,    // opened, or created when missing
    kNew,       // created; 80 when the name exists
};
// Opens a file for reading, shared with other readers, or for reading and writing, shared
// with nobody; a conflict with a handle held elsewhere gives 32. Only a plain file is
// opened, without waiting on anything else (5), and one opened for writing never through a
// symbolic link at its name (5).
int open(const std::string& host, bool write, Open how, int& handle);
// Closes; the code of a failure (the handle is gone all the same).
int close(int handle);

// Reads or writes n bytes at the position; fewer only at the end of the file or on a
// failure, whose code goes to code (else 0). Returns the bytes moved.
std::size_t read(int handle, void* buf, std::size_t n, int& code);
std::size_t write(int handle, const void* buf, std::size_t n, int& code);
// Writes the pieces one after the other; returns how many reached the file whole. A piece
// cut short gives 101 in code, a failure its own code.
std::size_t write_pieces(int handle, const std::span<const std::uint8_t>* pieces,
                         std::size_t count, int& code);
// Copies up to count bytes between the positions of two handles inside the system, adding
// to moved what it copied. True when the source ended; false when what is left (of count)
// is to go through a buffer, as it all does where the system has no such copy.
bool copy(int from, int to, std::size_t count, std::size_t& moved);

// The position and size in bytes.
bool position(int handle, std::int64_t& bytes);
bool seek(int handle, std::int64_t bytes);
int size(int handle, std::int64_t& bytes);
// Cuts the file (or lengthens it) to bytes.
int set_end(int handle, std::int64_t bytes);
// Writes what the system holds of the file through to the disk.
int flush(int handle);
// Starts the write-back of the file without waiting for it; nothing where the system has no
// such step.
void start_flush(int handle);
// The last-write time as the system's file time (100-nanosecond steps since 1601, UTC).
int write_time(int handle, std::int64_t& file_time);
int set_write_time(int handle, std::int64_t file_time);
// Takes from the file of handle the rights of its group and of others that the file of source
// lacks: a copy is never more open than what it copies. Its owner's rights stay, as the owner
// may change them anyway. Windows gives a new file the rights of its folder: nothing there.
int limit_permissions(int handle, int source);

// A file that may not be written (5).
bool read_only(const std::string& host);
// The folder that holds host refuses new entries (19). Windows answers that itself when it
// is asked to write, so there it is never so.
bool folder_write_protected(const std::string& host);
// Deletes a closed file: 32 while it is open elsewhere, 5 when it is read-only.
int remove_file(const std::string& host);
// Makes a folder whose name is free, and removes an existing one (as the system answers:
// 32 for the current directory).
int make_folder(const std::string& host);
int remove_folder(const Resolved& folder);
// Renames a closed file over another of the same drive; with write_through the change is on
// the disk when the call returns.
int rename(const std::string& from_host, const std::string& to_host, bool write_through);
// Writes a folder's entries through to the disk.
int flush_folder(const std::string& host);

// The entries of an existing folder whose names match a Windows pattern, "." and ".." left
// out, in any order, each with all its attributes, size and time. 0, also when nothing
// matches, or why the folder cannot be read (3 when it is no folder).
int list_folder(const Resolved& folder, const std::string& pattern,
                std::vector<SearchRec>& entries);

}  // namespace platform::sys
