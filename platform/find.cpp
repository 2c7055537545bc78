// Directory search, the same on both systems over the folder listing of platform/sysfile.h.
#include "platform/find.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"
#include "platform/sysfile.h"

namespace platform {

namespace {

// The date of a day counted from 1 January 1970 (proleptic Gregorian calendar).
void civil_date(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

DateTime local_time(std::int64_t file_time) {
    constexpr std::int64_t kSecond = 10000000;                      // file-time steps
    constexpr std::int64_t kUnixEpoch = 11644473600LL * kSecond;  // 1970 in file time
    const std::int64_t steps = file_time - kUnixEpoch + utc_offset_now() * kSecond;
    const std::int64_t seconds = floor_div(steps, kSecond);
    const std::int64_t days = floor_div(seconds, 86400);
    const std::int64_t in_day = seconds - days * 86400;
    DateTime d;
    civil_date(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(in_day / 3600);
    d.minute = static_cast<int>(in_day / 60 % 60);
    d.second = static_cast<int>(in_day % 60);
    d.millisecond = static_cast<int>((steps - seconds * kSecond) / 10000);
    return d;
}

bool in_folder_order(const std::string& a, const std::string& b) {
    const std::string ua = cp1252_upper(a), ub = cp1252_upper(b);
    return ua != ub ? ua < ub : a < b;
}

int Search::first(const std::string& win_pattern, std::uint8_t mask, SearchRec& rec) {
    found_.clear();
    pos_ = 0;
    if (int f = seams::fault_for(seams::Op::kFind)) return f;
    std::size_t cut = win_pattern.find_last_of("\\/");
    std::string dir, pat;
    if (cut != std::string::npos) {
        dir = win_pattern.substr(0, cut + 1);
        pat = win_pattern.substr(cut + 1);
    } else if (win_pattern.size() >= 2 && win_pattern[1] == ':') {
        dir = win_pattern.substr(0, 2);
        pat = win_pattern.substr(2);
    } else {
        dir = ".";
        pat = win_pattern;
    }
    if (pat.empty()) return kFileNotFound;
    Resolved d = resolve(dir);
    if (d.code != 0) return d.code;
    if (!d.exists) return kPathNotFound;

    std::vector<SearchRec> entries;
    if (int code = sys::list_folder(d, pat, entries)) return code;
    // Directories, hidden and system entries only when the mask names them.
    const std::uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
    for (SearchRec& e : entries)
        if ((e.attr & special & ~mask) == 0) found_.push_back(std::move(e));
    // In the order of an NTFS folder, whatever the file system gives.
    std::sort(found_.begin(), found_.end(), [](const SearchRec& a, const SearchRec& b) {
        return in_folder_order(a.name, b.name);
    });
    if (found_.empty()) return kFileNotFound;
    rec = found_[0];
    pos_ = 1;
    return kOk;
}

int Search::next(SearchRec& rec) {
    if (pos_ >= found_.size()) return kFileNotFound;
    rec = found_[pos_++];
    return kOk;
}

void Search::close() {
    found_.clear();
    pos_ = 0;
}

}  // namespace platform
