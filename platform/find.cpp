// Directory search, the same on both systems over the folder listing of platform/sysfile.h.
#include "platform/find.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"
#include "platform/sysfile.h"

namespace platform {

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
        std::string ua = cp1252_upper(a.name), ub = cp1252_upper(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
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
