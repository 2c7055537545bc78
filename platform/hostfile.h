// Host files by their host path, for the command-line tools, which work between folders of
// the host and not on drive letters: UTF-8 paths on Linux, the system's own paths on
// Windows. A handle is -1 when nothing is open; a failure gives false or -1 and the system's
// reason in error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/find.h"

namespace platform::hostfile {

// Opens a plain file for reading.
int open_read(const std::string& path, std::string& error);
// Reads up to n bytes at offset, or at the read position when offset is negative (which
// then moves). Fewer only at the end of the file; -1 on a read error.
std::int64_t read(int handle, void* buf, std::size_t n, std::int64_t offset, std::string& error);
// Size in bytes, -1 when unknown.
std::int64_t size(int handle);

// Creates a new file with a name of its own in the folder of target, with the permissions a
// plain creation would give, and names it in temp_path.
int create_beside(const std::string& target, std::string& temp_path, std::string& error);
bool write(int handle, const void* data, std::size_t n, std::string& error);
// Puts what was written on the disk.
bool sync(int handle, std::string& error);
bool close(int handle, std::string& error);
void close(int handle);
// Renames from to to, replacing a file of that name.
bool rename_over(const std::string& from, const std::string& to, std::string& error);
void remove(const std::string& path);

// Local last-write time of a file; false when it cannot be read.
bool last_write(const std::string& path, DateTime& time);

}  // namespace platform::hostfile
