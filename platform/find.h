// Directory search by name pattern and attribute mask.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum Attr : std::uint8_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolume = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrAnyFile = 0x3F,
};

// Local date and time of an entry's last write.
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted <=>
    auto operator<=>(const DateTime&) const = default;
};

// Local date and time of a file time (100-nanosecond steps since 1601, UTC) by the rule
// Windows applies to the times of a search: with the offset from UTC that holds now, not the
// one that held then. A time of the summer seen in the winter comes out an hour early.
DateTime local_time(std::int64_t file_time);

struct SearchRec {
    std::string name;  // Windows-1252
    std::uint8_t attr = 0;
    std::int64_t size = 0;
    DateTime time;
};

// find-first / find-next / close. Results: 0 found, 2 nothing (more) found, 3 folder or
// drive missing, 21 drive not ready, 123 invalid name. Directories, hidden and system
// entries are found only when the mask names them; "." and ".." are never returned.
class Search {
public:
    int first(const std::string& win_pattern, std::uint8_t mask, SearchRec& rec);
    int next(SearchRec& rec);
    void close();

private:
    std::vector<SearchRec> found_;
    std::size_t pos_ = 0;
};

// Does a name match a Windows pattern ('*', '?', "*.*" matches every name)? Case-insensitive.
bool match_pattern(std::string_view pattern, std::string_view name);

// Mark a host file or folder hidden or system through the user.DOSATTRIB attribute.
bool set_dos_attributes(const std::string& host_path, std::uint8_t attr);

}  // namespace platform
