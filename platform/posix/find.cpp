// The folder listing of the search on Linux, and the time and DOS attributes of entries.
#include "platform/find.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"
#include "platform/posix/folders.h"
#include "platform/sysfile.h"

namespace platform {

namespace {

constexpr const char* kDosAttrib = "user.DOSATTRIB";

bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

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

namespace sys {

int list_folder(const Resolved& folder, const std::string& pattern,
                std::vector<SearchRec>& entries) {
    if (!is_dir(folder.host)) return kPathNotFound;
    std::vector<std::pair<std::string, std::string>> names;  // host, windows
    if (!has_wildcard(pattern)) {
        // One name, found as a path is (the same one for every spelling).
        const std::string sep = folder.win.back() == '\\' ? "" : "\\";
        Resolved one = resolve(folder.win + sep + pattern);
        if (one.code != 0 || !one.exists) return kOk;
        std::string hn = one.host.substr(one.host.find_last_of('/') + 1);
        std::string wn;
        if (win_name(hn, wn)) names.emplace_back(hn, wn);
    } else {
        // Only the names that match are taken from the folder's.
        const auto take = [&](std::string_view hn) {
            std::string wn;
            if (is_ascii(hn)) {
                if (match_pattern(pattern, hn)) names.emplace_back(hn, hn);
            } else if (win_name(std::string(hn), wn) && match_pattern(pattern, wn)) {
                names.emplace_back(hn, wn);
            }
        };
        if (!folders::names(folder.host, take))
            return code_from_errno(errno) == kFileNotFound ? kPathNotFound : kAccessDenied;
    }
    const std::string base = folder.host == "/" ? "" : folder.host;
    for (auto& [hn, wn] : names) {
        std::string full = base + "/" + hn;
        struct stat es;
        if (::stat(full.c_str(), &es) != 0 && ::lstat(full.c_str(), &es) != 0) continue;
        SearchRec r;
        r.name = wn;
        std::uint8_t a = dos_attributes(full) & (kAttrHidden | kAttrSystem);
        if (!wn.empty() && wn[0] == '.') a |= kAttrHidden;
        a |= S_ISDIR(es.st_mode) ? kAttrDirectory : kAttrArchive;
        if ((es.st_mode & S_IWUSR) == 0) a |= kAttrReadOnly;
        r.attr = a;
        r.size = S_ISDIR(es.st_mode) ? 0 : static_cast<std::int64_t>(es.st_size);
        r.time = local_time(file_time_of(es.st_mtim));
        entries.push_back(std::move(r));
    }
    return kOk;
}

}  // namespace sys

}  // namespace platform
