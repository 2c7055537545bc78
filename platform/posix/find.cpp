#include "platform/find.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"

namespace platform {

namespace {

constexpr const char* kDosAttrib = "user.DOSATTRIB";

bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

DateTime to_datetime(const struct timespec& ts) {
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return d;
}

std::uint8_t dos_attributes(const std::string& host_path) {
    char buf[64];
    ssize_t n = ::lgetxattr(host_path.c_str(), kDosAttrib, buf, sizeof buf - 1);
    if (n <= 2) return 0;
    buf[n] = 0;
    if (buf[0] == '0' && (buf[1] == 'x' || buf[1] == 'X'))
        return static_cast<std::uint8_t>(std::strtoul(buf + 2, nullptr, 16) & 0xFF);
    return 0;
}

bool set_dos_attributes(const std::string& host_path, std::uint8_t attr) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "0x%x", attr);
    return ::lsetxattr(host_path.c_str(), kDosAttrib, buf, static_cast<std::size_t>(n) + 1, 0) == 0;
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
    if (d.code != 0) return d.code == kInvalidName ? kInvalidName : d.code;
    struct stat sb;
    if (!d.exists || ::stat(d.host.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return kPathNotFound;

    std::vector<std::pair<std::string, std::string>> names;  // host, windows
    if (!has_wildcard(pat)) {
        Resolved one = resolve(dir == "." ? pat : dir + pat);
        if (one.code != 0 || !one.exists) return kFileNotFound;
        std::string hn = one.host.substr(one.host.find_last_of('/') + 1);
        std::string wn;
        if (win_name(hn, wn)) names.emplace_back(hn, wn);
    } else {
        DIR* dp = ::opendir(d.host.c_str());
        if (dp == nullptr) return code_from_errno(errno) == kFileNotFound ? kPathNotFound : kAccessDenied;
        while (dirent* e = ::readdir(dp)) {
            std::string hn = e->d_name;
            if (hn == "." || hn == "..") continue;
            std::string wn;
            if (!win_name(hn, wn)) continue;
            if (match_pattern(pat, wn)) names.emplace_back(hn, wn);
        }
        ::closedir(dp);
        std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
            std::string ua = cp1252_upper(a.second), ub = cp1252_upper(b.second);
            return ua != ub ? ua < ub : a.second < b.second;
        });
    }
    std::string base = d.host == "/" ? "" : d.host;
    for (auto& [hn, wn] : names) {
        std::string full = base + "/" + hn;
        struct stat es;
        if (::stat(full.c_str(), &es) != 0 && ::lstat(full.c_str(), &es) != 0) continue;
        SearchRec r;
        r.name = wn;
        std::uint8_t a = dos_attributes(full) & (kAttrHidden | kAttrSystem);
        if (!wn.empty() && wn[0] == '.') a |= kAttrHidden;
        if (S_ISDIR(es.st_mode))
            a |= kAttrDirectory;
        else
            a |= kAttrArchive;
        if ((es.st_mode & S_IWUSR) == 0) a |= kAttrReadOnly;
        if ((a & (kAttrHidden | kAttrSystem | kAttrDirectory)) & ~mask) continue;
        r.attr = a;
        r.size = S_ISDIR(es.st_mode) ? 0 : static_cast<std::int64_t>(es.st_size);
        r.time = to_datetime(es.st_mtim);
        found_.push_back(std::move(r));
    }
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
