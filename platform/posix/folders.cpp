// The names of the folders a run looks into, kept from one listing each and brought up to
// date by inotify: the kernel queues a notice of every name made, renamed or deleted in a
// watched folder, by any process, as the change is made. Before a kept folder answers, the
// notices queued are applied, and its change time (to the nanosecond) is compared with the
// one it had, and its rights and owner: a folder that changed without a notice (its inode
// replaced, its rights changed, a file system that does not tell) is listed anew. Only file
// systems whose every change passes through this machine's kernel give notices that can be
// trusted; any other, or a folder that cannot be watched, is listed at every lookup as
// Windows' answer would require. A name the folder holds in capitals needs none of this.
#include "platform/posix/folders.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

// A host name as Windows compares names: its Windows-1252 form in capitals, for a name of
// ASCII characters alone (as most are, and their own Windows-1252 form) made on the stack, as a
// folder's names are folded while it is listed. Empty for a name without a Windows-1252 form,
// which no lookup can mean.
class Folded {
public:
    explicit Folded(std::string_view host) {
        bool ascii = host.size() <= kOnStack;
        for (std::size_t i = 0; ascii && i < host.size(); ++i) {
            const char c = host[i];
            ascii = (c & 0x80) == 0;
            text_[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        if (ascii) {
            view_ = std::string_view(text_.data(), host.size());
            return;
        }
        // Names with other letters, and longer ones than an ASCII name can be (a file system
        // of Windows gives up to 255 characters of three bytes each), on the heap.
        if (!win_name(std::string(host), other_)) return;
        other_ = cp1252_upper(other_);
        view_ = other_;
    }
    Folded(const Folded&) = delete;
    Folded& operator=(const Folded&) = delete;

    std::string_view view() const { return view_; }
    std::uint32_t hash() const {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(view_));
    }

private:
    static constexpr std::size_t kOnStack = 255;  // NAME_MAX
    std::array<char, kOnStack> text_;             // not cleared: only what view_ shows is read
    std::string other_;
    std::string_view view_;
};

// The host names of a folder by their folded form, those that differ only in case side by
// side: the names one after the other in one string, and a table open to probing that holds
// where each begins. A folder of 100,000 names takes about 4 MB. The folded forms that two
// names have shared are noted as the names come, so that the twins are found without going
// through the others.
class Names {
public:
    std::size_t size() const { return count_; }

    // Adds a host name that has a Windows-1252 form, unless it is there already.
    void add(std::string_view host) {
        const Folded f(host);
        if (f.view().empty()) return;
        if ((count_ + gone_ + 1) * 2 > slots_.size()) rebuild();
        const auto at = static_cast<std::uint32_t>(text_.size());
        text_.append(host);
        text_.push_back('\0');
        if (!enter({at, f.hash()})) text_.resize(at);
    }

    // Room for a listing of the size given, more than its names take (up to 64 MB): only
    // what is written of it takes memory, and no growing copies the names.
    void expect(std::size_t bytes) {
        bytes = std::min(bytes, std::size_t{64} << 20);
        text_.reserve(text_.size() + bytes);
        listed_.reserve(listed_.size() + bytes / 16);
    }

    // The names of a listing: taken as they come, then put in their places together in a
    // table made for all of them (settle), in the order of their places as far as the cache
    // of the processor goes.
    void take(std::string_view host) {
        const Folded f(host);
        if (f.view().empty()) return;
        listed_.push_back({static_cast<std::uint32_t>(text_.size()), f.hash()});
        text_.append(host);
        text_.push_back('\0');
    }
    void settle() {
        std::vector<Slot> listed;
        listed.swap(listed_);
        if ((count_ + gone_ + listed.size() + 1) * 2 > slots_.size()) resize(listed.size() + 1);
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (i + kAhead < listed.size())
                __builtin_prefetch(&slots_[first_slot(listed[i + kAhead].hash)]);
            if (!enter(listed[i])) gone_text_ += name(listed[i]).size() + 1;
        }
    }

    void remove(std::string_view host) {
        const Folded f(host);
        if (f.view().empty()) return;
        const std::size_t i = find(host, f.hash());
        if (i == kNone) return;
        slots_[i].at = kGone;
        --count_;
        ++gone_;
        gone_text_ += host.size() + 1;
    }

    // The host names that the folded name stands for, in byte order.
    int all_of(const std::string& want, std::vector<std::string>& found) const {
        found.clear();
        const std::uint32_t h =
            static_cast<std::uint32_t>(std::hash<std::string_view>{}(std::string_view(want)));
        for (std::size_t i = first_slot(h); i != kNone && slots_[i].at != kEmpty; i = next(i))
            if (taken(slots_[i]) && slots_[i].hash == h && Folded(name(slots_[i])).view() == want)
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
    void twins(std::vector<std::string>& found) const {
        std::vector<std::uint32_t> hashes = twinned_;
        std::sort(hashes.begin(), hashes.end());
        hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
        std::vector<std::string_view> same;
        for (const std::uint32_t h : hashes) {
            same.clear();
            for (std::size_t i = first_slot(h); i != kNone && slots_[i].at != kEmpty; i = next(i))
                if (taken(slots_[i]) && slots_[i].hash == h) same.push_back(name(slots_[i]));
            for (std::size_t i = 0; i < same.size(); ++i)
                for (std::size_t j = 0; j < same.size(); ++j)
                    if (i != j && Folded(same[i]).view() == Folded(same[j]).view()) {
                        found.emplace_back(same[i]);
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

    // Puts the name whose text begins at s.at in its place, unless it is there already (then
    // false); notes it when another name has its folded form. There is room for it.
    bool enter(const Slot& s) {
        const std::string_view host = name(s);
        std::size_t i = first_slot(s.hash), free = kNone;
        bool twin = false;
        for (; slots_[i].at != kEmpty; i = next(i)) {
            if (slots_[i].at == kGone) {
                if (free == kNone) free = i;
            } else if (slots_[i].hash == s.hash) {
                if (name(slots_[i]) == host) return false;
                twin = twin || Folded(name(slots_[i])).view() == Folded(host).view();
            }
        }
        if (twin) twinned_.push_back(s.hash);
        if (free != kNone) {
            i = free;
            --gone_;
        }
        slots_[i] = s;
        ++count_;
        return true;
    }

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
    // A table with room for twice the names there are and more, without the ones removed.
    void resize(std::size_t more) {
        std::size_t n = 64;
        while (n < (count_ + more) * 2) n *= 2;
        std::vector<Slot> alt(n);
        alt.swap(slots_);
        gone_ = 0;
        for (const Slot& s : alt)
            if (taken(s)) place(s);
    }
    // The same for one name more; the text of the names removed goes too once it is half of
    // all.
    void rebuild() {
        if (gone_text_ * 2 > text_.size()) {
            std::string text;
            text.reserve(text_.size() - gone_text_);
            for (Slot& s : slots_) {
                if (!taken(s)) continue;
                const std::string_view host = name(s);
                s.at = static_cast<std::uint32_t>(text.size());
                text.append(host);
                text.push_back('\0');
            }
            text_.swap(text);
            gone_text_ = 0;
        }
        resize(1);
    }

    std::string text_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0, gone_ = 0, gone_text_ = 0;
    std::vector<std::uint32_t> twinned_;  // hashes of folded forms that two names have had
                                          // (once for each name that came to another)
    std::vector<Slot> listed_;            // names taken from a listing, not yet in their places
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
    // The folder's size in bytes, as most file systems give it, is more than its names take.
    struct stat sb;
    if (::fstat(::dirfd(d), &sb) == 0 && sb.st_size > 0)
        names.expect(static_cast<std::size_t>(sb.st_size));
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name != "." && name != "..") names.take(name);
    }
    names.settle();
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
    // Its rights and owner as it was listed: a change of them is a change of what may be
    // listed, and it is listed anew.
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    Names names;
};

// More than this many folders or names are not kept: the folders kept are forgotten and the
// run goes on with those it looks into next.
constexpr std::size_t kMostFolders = 256;
constexpr std::size_t kMostNames = 1000000;

// Only notices of the folder's names: a watch for notices of the files in it as well (of their
// attributes, IN_ATTRIB) costs the kernel a walk over every name of the folder it has in its
// cache, milliseconds at 100,000 names. The folder's own rights are compared at each lookup.
constexpr std::uint32_t kNoticesWanted =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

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

    bool names(const std::string& dir, const std::function<void(std::string_view)>& visit) {
        std::lock_guard<std::mutex> lock(mutex_);
        const Folder* f = folder(dir);
        Names listed;
        if (f == nullptr && !list(dir, listed)) return false;
        (f != nullptr ? f->names : listed).each(visit);
        return true;
    }

    bool twins(const std::string& dir, std::vector<std::string>& hosts) {
        std::lock_guard<std::mutex> lock(mutex_);
        hosts.clear();
        const Folder* f = folder(dir);
        Names listed;
        if (f == nullptr && !list(dir, listed)) return false;
        (f != nullptr ? f->names : listed).twins(hosts);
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
        const Folder* f = kept(key, sb);
        return f != nullptr ? f : keep(dir, key);
    }

    // The folder kept for key when it can answer: changed only as its notices said, its
    // rights and owner as they were.
    Folder* kept(const Key& key, const struct stat& now) {
        const auto it = folders_.find(key);
        if (it == folders_.end()) return nullptr;
        Folder& f = it->second;
        if ((!same_time(f.changed, now.st_ctim) && !f.noticed) || f.mode != now.st_mode ||
            f.owner != now.st_uid || f.group != now.st_gid) {
            drop(key);
            return nullptr;
        }
        f.changed = now.st_ctim;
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
        f.mode = sb.st_mode;
        f.owner = sb.st_uid;
        f.group = sb.st_gid;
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
        // The folder itself deleted: it is listed anew.
        if ((e.mask & IN_DELETE_SELF) != 0) return drop(key);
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

// Whether the spelling of a Windows-1252 name in capitals comes first in byte order among all
// the host spellings of the name: a capital's host form comes before each small letter's that
// it stands for (A before a, Ä before ä, Š before š), except Ÿ, which comes after ÿ.
bool capitals_come_first(const std::string& capitals) {
    static const std::array<bool, 256> later = [] {
        std::array<bool, 256> l{};
        for (int c = 0; c < 256; ++c) {
            const auto small = static_cast<unsigned char>(c);
            const unsigned char big = cp1252_upper(small);
            if (cp1252_to_utf8(std::string(1, static_cast<char>(small))) <
                cp1252_to_utf8(std::string(1, static_cast<char>(big))))
                l[big] = true;
        }
        return l;
    }();
    return std::none_of(capitals.begin(), capitals.end(),
                        [](char c) { return later[static_cast<unsigned char>(c)]; });
}

// The lookup of a name whose spelling in capitals the folder holds, the first of its spellings:
// Windows finds that one, and it is found here with one question to the file system, without
// the folder's names. Any other name (one not there, or there only in another spelling) goes to
// the folder's names.
bool found_in_capitals(const std::string& dir, const std::string& name, std::string& found) {
    const std::string capitals = cp1252_upper(name);
    if (capitals.empty() || capitals == "." || capitals == ".." ||
        capitals.find_first_of(std::string_view("/\0", 2)) != std::string::npos ||
        !capitals_come_first(capitals))
        return false;
    const std::string host = host_name(capitals);
    struct stat sb;
    if (::lstat(((dir == "/" ? "" : dir) + "/" + host).c_str(), &sb) != 0) return false;
    found = host;
    return true;
}

}  // namespace

int match(const std::string& dir, const std::string& name, std::string& found) {
    if (found_in_capitals(dir, name, found)) return kOk;
    std::vector<std::string> all;
    const int code = Cache::cache().match(dir, name, all);
    if (code == kOk) found = all.front();
    return code;
}

bool names(const std::string& dir, const std::function<void(std::string_view)>& visit) {
    return Cache::cache().names(dir, visit);
}

bool twins(const std::string& dir, std::vector<std::string>& hosts) {
    return Cache::cache().twins(dir, hosts);
}

void forget() {
    Cache::cache().forget();
}

}  // namespace platform::folders
