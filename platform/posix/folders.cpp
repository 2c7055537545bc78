// The names of the folders a run looks into, kept from one listing each and brought up to
// date by inotify: the kernel queues a notice of every name made, renamed or deleted in a
// watched folder, by any process, as the change is made. Before a kept folder answers, the
// notices queued are applied, and its change time (to the nanosecond) is compared with the
// one it had: a folder that changed without a notice (its inode replaced, its rights
// changed, a file system that does not tell) is listed anew. Only file systems whose every
// change passes through this machine's kernel give notices that can be trusted; any other,
// or a folder that cannot be watched, is listed at every lookup as Windows' answer would
// require.
#include "platform/posix/folders.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/intern.h"

namespace platform::folders {

namespace {

// A host name as Windows compares names: its Windows-1252 form in capitals; empty for a name
// without a Windows-1252 form, which no lookup can mean.
std::string folded(std::string_view host) {
    std::string f(host);
    // A name of ASCII characters alone, as most are, is its own Windows-1252 form.
    if (std::all_of(f.begin(), f.end(), [](char c) { return (c & 0x80) == 0; })) {
        for (char& c : f)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return f;
    }
    std::string w;
    return win_name(f, w) ? cp1252_upper(w) : std::string();
}

std::uint32_t hash_of(std::string_view folded_name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(folded_name));
}

// The host names of a folder by their folded form, those that differ only in case side by
// side: the names one after the other in one string, and a table open to probing that holds
// where each begins. A folder of 100,000 names takes a few megabytes.
class Names {
public:
    std::size_t size() const { return count_; }

    // Adds a host name that has a Windows-1252 form, unless it is there already.
    void add(std::string_view host) {
        const std::string f = folded(host);
        if (f.empty()) return;
        const std::uint32_t h = hash_of(f);
        if (find(host, h) != kNone) return;
        if ((count_ + gone_ + 1) * 2 > slots_.size()) rebuild();
        const auto at = static_cast<std::uint32_t>(text_.size());
        text_.append(host);
        text_.push_back('\0');
        place({at, h});
        ++count_;
    }

    void remove(std::string_view host) {
        const std::string f = folded(host);
        if (f.empty()) return;
        const std::size_t i = find(host, hash_of(f));
        if (i == kNone) return;
        slots_[i].at = kGone;
        --count_;
        ++gone_;
    }

    // The host names that the folded name stands for, in byte order.
    int all_of(const std::string& want, std::vector<std::string>& found) const {
        found.clear();
        const std::uint32_t h = hash_of(want);
        for (std::size_t i = first_slot(h); i != kNone && slots_[i].at != kEmpty; i = next(i))
            if (taken(slots_[i]) && slots_[i].hash == h && folded(name(slots_[i])) == want)
                found.emplace_back(name(slots_[i]));
        std::sort(found.begin(), found.end());
        return found.empty() ? kFileNotFound : kOk;
    }

    // Every host name, in no particular order.
    template <typename F>
    void each(F f) const {
        for (const Slot& s : slots_)
            if (taken(s)) f(name(s));
    }

    // Every host name that differs only in case from another one, in no particular order.
    // Only names whose folded forms have the same hash are folded and compared.
    void twins(std::vector<std::string>& found) const {
        std::vector<const Slot*> all;
        for (const Slot& s : slots_)
            if (taken(s)) all.push_back(&s);
        std::sort(all.begin(), all.end(),
                  [](const Slot* a, const Slot* b) { return a->hash < b->hash; });
        for (std::size_t from = 0, to = 0; from < all.size(); from = to) {
            while (to < all.size() && all[to]->hash == all[from]->hash) ++to;
            for (std::size_t i = from; i < to && to - from > 1; ++i)
                for (std::size_t j = from; j < to; ++j)
                    if (i != j && folded(name(*all[i])) == folded(name(*all[j]))) {
                        found.emplace_back(name(*all[i]));
                        break;
                    }
        }
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF, kGone = 0xFFFFFFFE;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Slot {
        std::uint32_t at = kEmpty;  // where the name begins in text_; kGone once removed
        std::uint32_t hash = 0;     // the hash of its folded form
    };

    static bool taken(const Slot& s) { return s.at != kEmpty && s.at != kGone; }
    std::string_view name(const Slot& s) const { return std::string_view(text_.c_str() + s.at); }
    std::size_t first_slot(std::uint32_t h) const {
        return slots_.empty() ? kNone : h & (slots_.size() - 1);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    std::size_t find(std::string_view host, std::uint32_t h) const {
        for (std::size_t i = first_slot(h); i != kNone && slots_[i].at != kEmpty; i = next(i))
            if (taken(slots_[i]) && slots_[i].hash == h && name(slots_[i]) == host) return i;
        return kNone;
    }
    void place(const Slot& s) {
        std::size_t i = first_slot(s.hash);
        while (taken(slots_[i])) i = next(i);
        if (slots_[i].at == kGone) --gone_;
        slots_[i] = s;
    }
    // Room for twice the names there are, without the ones removed.
    void rebuild() {
        std::size_t n = 64;
        while (n < (count_ + 1) * 4) n *= 2;
        std::vector<Slot> alt(n);
        alt.swap(slots_);
        std::string text;
        text.reserve(text_.size());
        for (const Slot& s : alt) {
            if (!taken(s)) continue;
            const std::string_view host = std::string_view(text_.c_str() + s.at);
            const auto at = static_cast<std::uint32_t>(text.size());
            text.append(host);
            text.push_back('\0');
            place({at, s.hash});
        }
        text_.swap(text);
        gone_ = 0;
    }

    std::string text_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0, gone_ = 0;
};

// File systems on which every change is made by this machine's kernel, which notices it:
// ext2/3/4, tmpfs, ramfs, XFS, Btrfs, F2FS, JFS, ReiserFS, ZFS, FAT, exFAT, NTFS, HFS+,
// overlayfs, and the read-only ones of CDs and images (ISO 9660, UDF, SquashFS). Network
// and FUSE file systems are none of them: other machines and programs change them unseen.
bool notices_complete(const std::string& dir) {
    struct statfs fs;
    if (::statfs(dir.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL) {
        case 0xEF53UL:      // ext2, ext3, ext4
        case 0x01021994UL:  // tmpfs
        case 0x858458F6UL:  // ramfs
        case 0x58465342UL:  // XFS
        case 0x9123683EUL:  // Btrfs
        case 0xF2F52010UL:  // F2FS
        case 0x3153464AUL:  // JFS
        case 0x52654973UL:  // ReiserFS
        case 0x2FC12FC1UL:  // ZFS
        case 0x4D44UL:      // FAT
        case 0x2011BAB0UL:  // exFAT
        case 0x5346544EUL:  // NTFS
        case 0x482BUL:      // HFS+
        case 0x794C7630UL:  // overlayfs
        case 0x9660UL:      // ISO 9660
        case 0x15013346UL:  // UDF
        case 0x73717368UL:  // SquashFS
            return true;
        default:
            return false;
    }
}

// Lists the folder into names; false (with errno) when it cannot be listed.
bool list(const std::string& dir, Names& names) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return false;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.add(e->d_name);
    }
    ::closedir(d);
    return true;
}

// The lookup without a kept folder: the folder listed now.
int list_and_match(const std::string& dir, const std::string& name,
                   std::vector<std::string>& found) {
    Names names;
    if (!list(dir, names)) {
        // A folder that may be passed but not listed: the name as given, or nothing.
        const int err = errno;
        const std::string exact = host_name(name);
        struct stat sb;
        if (::lstat((dir + "/" + exact).c_str(), &sb) == 0) {
            found = {exact};
            return kOk;
        }
        if (errno == ENOENT && err == EACCES) return kFileNotFound;
        return code_from_errno(errno == ENOENT ? err : errno);
    }
    return names.all_of(cp1252_upper(name), found);
}

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct Key {
    dev_t dev;
    ino_t ino;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(k.ino) * 31 +
                                          static_cast<std::uint64_t>(k.dev));
    }
};

struct Folder {
    int watch = -1;
    timespec changed{};    // its change time as it was listed or last brought up to date
    bool noticed = false;  // a notice of a name in it was applied since then
    Names names;
};

// More than this many folders or names are not kept: the folders kept are forgotten and the
// run goes on with those it looks into next.
constexpr std::size_t kMostFolders = 256;
constexpr std::size_t kMostNames = 1000000;

constexpr std::uint32_t kNoticesWanted =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ATTRIB | IN_ONLYDIR;

class Cache {
public:
    Cache() {
        pthread_atfork([] { cache().mutex_.lock(); }, [] { cache().mutex_.unlock(); },
                       [] {
                           // The child reads no notice that is the parent's: it starts afresh.
                           Cache& c = cache();
                           if (c.notices_ >= 0) ::close(c.notices_);
                           c.notices_ = -1;
                           c.forked_ = true;
                           c.mutex_.unlock();
                       });
    }

    static Cache& cache() {
        static Cache c;
        return c;
    }

    int match(const std::string& dir, const std::string& name, std::vector<std::string>& found) {
        std::lock_guard<std::mutex> lock(mutex_);
        const Folder* f = folder(dir);
        return f != nullptr ? f->names.all_of(cp1252_upper(name), found)
                            : list_and_match(dir, name, found);
    }

    bool names(const std::string& dir, std::vector<std::string>& hosts, bool twins_only) {
        std::lock_guard<std::mutex> lock(mutex_);
        hosts.clear();
        const Folder* f = folder(dir);
        Names listed;
        if (f == nullptr && !list(dir, listed)) return false;
        const Names& names = f != nullptr ? f->names : listed;
        if (twins_only)
            names.twins(hosts);
        else
            names.each([&hosts](std::string_view h) { hosts.emplace_back(h); });
        return true;
    }

    void forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (forked_) reset();
        forget_all();
    }

private:
    // The folder kept for the host folder dir, listed now when it was not; nullptr when it
    // cannot be kept (then it is to be listed for each question).
    const Folder* folder(const std::string& dir) {
        if (forked_) reset();
        if (notices_ == -1 && (notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) < 0)
            notices_ = -2;
        if (notices_ < 0) return nullptr;
        apply_notices();
        struct stat sb;
        if (::stat(dir.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return nullptr;
        const Key key{sb.st_dev, sb.st_ino};
        const Folder* f = kept(key, sb.st_ctim);
        return f != nullptr ? f : keep(dir, key);
    }

    // The folder kept for key when it can answer: changed only as its notices said.
    Folder* kept(const Key& key, const timespec& changed) {
        const auto it = folders_.find(key);
        if (it == folders_.end()) return nullptr;
        Folder& f = it->second;
        if (!same_time(f.changed, changed) && !f.noticed) {
            drop(key);
            return nullptr;
        }
        f.changed = changed;
        f.noticed = false;
        return &f;
    }

    // Watches and lists the folder; nullptr when it cannot be kept.
    Folder* keep(const std::string& dir, const Key& key) {
        if (!notices_complete(dir)) return nullptr;
        if (folders_.size() >= kMostFolders || names_ >= kMostNames) forget_all();
        const int watch = ::inotify_add_watch(notices_, dir.c_str(), kNoticesWanted);
        if (watch < 0) return nullptr;
        // The watch is on the folder the path names now; its time is taken before the
        // listing, so that a change while it lists shows as a change.
        struct stat sb;
        Folder f;
        f.watch = watch;
        if (::stat(dir.c_str(), &sb) != 0 || Key{sb.st_dev, sb.st_ino} != key ||
            by_watch_.count(watch) != 0 || !list(dir, f.names)) {
            if (by_watch_.count(watch) == 0) ::inotify_rm_watch(notices_, watch);
            return nullptr;
        }
        f.changed = sb.st_ctim;
        names_ += f.names.size();
        by_watch_[watch] = key;
        return &(folders_[key] = std::move(f));
    }

    // The notices queued, applied to the folders kept.
    void apply_notices() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(notices_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n < 0 && errno != EAGAIN) forget_all();
                return;
            }
            for (ssize_t o = 0; o < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + o);
                apply(*e);
                o += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

    void apply(const inotify_event& e) {
        if ((e.mask & IN_Q_OVERFLOW) != 0) return forget_all();
        const auto w = by_watch_.find(e.wd);
        if (w == by_watch_.end()) return;
        const Key key = w->second;
        if ((e.mask & IN_IGNORED) != 0) {
            // The watch is gone (the folder deleted, its file system unmounted).
            names_ -= folders_[key].names.size();
            folders_.erase(key);
            by_watch_.erase(w);
            return;
        }
        // The folder itself deleted, or its rights or owner changed: it is listed anew.
        if ((e.mask & IN_DELETE_SELF) != 0 || ((e.mask & IN_ATTRIB) != 0 && e.len == 0))
            return drop(key);
        if (e.len == 0 || (e.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) == 0)
            return;
        Folder& f = folders_[key];
        const std::size_t before = f.names.size();
        if ((e.mask & (IN_CREATE | IN_MOVED_TO)) != 0)
            f.names.add(e.name);
        else
            f.names.remove(e.name);
        names_ += f.names.size() - before;
        f.noticed = true;
    }

    void drop(const Key& key) {
        const auto it = folders_.find(key);
        if (it == folders_.end()) return;
        ::inotify_rm_watch(notices_, it->second.watch);
        by_watch_.erase(it->second.watch);
        names_ -= it->second.names.size();
        folders_.erase(it);
    }

    void forget_all() {
        for (const auto& [watch, key] : by_watch_) ::inotify_rm_watch(notices_, watch);
        by_watch_.clear();
        folders_.clear();
        names_ = 0;
        // What was queued for the watches removed concerns no folder kept.
        alignas(inotify_event) char buffer[16384];
        if (notices_ >= 0)
            while (::read(notices_, buffer, sizeof buffer) > 0) {
            }
    }

    // After a fork, in the child: what the parent kept is the parent's.
    void reset() {
        forked_ = false;
        by_watch_.clear();
        folders_.clear();
        names_ = 0;
    }

    std::mutex mutex_;
    int notices_ = -1;  // the inotify descriptor: -1 before the first lookup, -2 and below none
    bool forked_ = false;
    std::unordered_map<Key, Folder, KeyHash> folders_;
    std::unordered_map<int, Key> by_watch_;
    std::size_t names_ = 0;
};

}  // namespace

int match(const std::string& dir, const std::string& name, std::string& found) {
    std::vector<std::string> all;
    const int code = Cache::cache().match(dir, name, all);
    if (code == kOk) found = all.front();
    return code;
}

bool names(const std::string& dir, std::vector<std::string>& hosts) {
    return Cache::cache().names(dir, hosts, false);
}

bool twins(const std::string& dir, std::vector<std::string>& hosts) {
    return Cache::cache().names(dir, hosts, true);
}

void forget() {
    Cache::cache().forget();
}

}  // namespace platform::folders
