/*
 * Keeps a model of files and folders beside the real ones and, on demand, rewrites the real ones
 * to what would have outlived a power loss. beginne reads the roots and hooks aufzeichnen into the
 * platform layer, which then reports changes to it; falle_aus ends the record and restores the
 * roots. All of it shares one static Modell: nodes hold flushed bytes, and folders hold two maps
 * from names to nodes, one current and one flushed. A flush copies the current state into the
 * flushed one. Findings about the order of writes are gathered on the way.
 */
#include "stromausfall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "platform/seams.h"

namespace fs = std::filesystem;

namespace testing_felmor::stromausfall {

namespace {

using platform::seams::Op;

// A file or a folder, from the moment it is made (or found at the start) on.
struct Knoten {
    bool ordner = false;
    bool anfang = false;     // there when the record began
    bool veraendert = false;  // file: written since its last flush
    // A file made during the record starts empty here and gets its bytes at its first flush.
    std::string inhalt;      // file: its bytes on the disk
    timespec zeit{};         // file: its last-write time on the disk
    std::pair<dev_t, ino_t> inode{};
    std::string pfad;  // where it is now (for the findings)
};

// The names of a folder: as they are, as the disk holds them, and those changed since its
// last flush.
struct Ordner {
    // Both maps lead to the same nodes. After a flushed file a is renamed to b without a folder
    // flush, jetzt has b and dauerhaft still has a, so a power loss brings the bytes back under a.
    std::map<std::string, int> jetzt, dauerhaft;
    std::set<std::string> offen;
};

struct Modell {
    bool an = false;
    std::string basis;
    std::vector<int> wurzeln;
    // Within one record nodes are only added, so an index stays good even for a deleted file that
    // a dauerhaft map still names. A reference into the vector may not survive neuer_knoten.
    std::vector<Knoten> knoten;
    std::map<std::pair<dev_t, ino_t>, int> nach_inode;  // the files as they are
    std::map<int, Ordner> ordner;                       // by their node
    std::map<std::string, int> ordner_nach_pfad;        // the folders as they are
    std::set<Befund> verstoesse;
};

Modell& m() {
    static Modell x;
    return x;
}

std::string relativ(const std::string& pfad) {
    return fs::path(pfad).lexically_relative(m().basis).string();
}

void befund(const char* art, const std::string& pfad) {
    // This is a set, so the same kind and path is kept once however often it happens.
    m().verstoesse.insert({art, relativ(pfad)});
}

std::string lies(int fd) {
    std::string s;
    char buf[65536];
    off_t an = 0;
    for (;;) {
        // pread leaves the file position of the handle alone, which the run goes on using.
        const ssize_t n = ::pread(fd, buf, sizeof buf, an);
        if (n <= 0) break;
        s.append(buf, static_cast<std::size_t>(n));
        an += n;
    }
    return s;
}

std::string lies(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Appends a node and makes it findable: a folder by its path, a file by device and inode, since a
// write or a file flush is looked up by its handle. Returns the index of the node.
int neuer_knoten(bool ordner, const struct stat& sb, bool anfang, const std::string& pfad) {
    Knoten k;
    k.ordner = ordner;
    k.anfang = anfang;
    k.zeit = sb.st_mtim;
    k.inode = {sb.st_dev, sb.st_ino};
    k.pfad = pfad;
    m().knoten.push_back(k);
    const int nr = static_cast<int>(m().knoten.size()) - 1;
    if (ordner) {
        m().ordner[nr];
        m().ordner_nach_pfad[pfad] = nr;
    } else {
        m().nach_inode[k.inode] = nr;
    }
    return nr;
}

// The file is gone from where it was: its inode may come back for another.
void vergiss(int k) {
    auto it = m().nach_inode.find(m().knoten[k].inode);
    // The inode may already lead to a newer node, whose entry must stay.
    if (it != m().nach_inode.end() && it->second == k) m().nach_inode.erase(it);
}

void erfasse(int ordner_knoten, const std::string& pfad) {
    for (const auto& e : fs::directory_iterator(pfad)) {
        const std::string p = e.path().string();
        struct stat sb;
        // lstat does not follow links, so a link is neither folder nor regular file here and stays
        // out of the model.
        if (::lstat(p.c_str(), &sb) != 0) continue;
        const std::string name = e.path().filename().string();
        if (S_ISDIR(sb.st_mode)) {
            const int k = neuer_knoten(true, sb, true, p);
            m().ordner[ordner_knoten].jetzt[name] = k;
            erfasse(k, p);
        } else if (S_ISREG(sb.st_mode)) {
            const int k = neuer_knoten(false, sb, true, p);
            m().knoten[k].inhalt = lies(p);
            m().ordner[ordner_knoten].jetzt[name] = k;
        }
    }
    Ordner& o = m().ordner[ordner_knoten];
    // What is found at the start counts as flushed, so both maps begin alike.
    o.dauerhaft = o.jetzt;
}

// The folder (a node of the record) that holds pfad, and the name in it; false when the
// folder is not one of the record.
bool teile(const std::string& pfad, int& ordner, std::string& name) {
    std::error_code ec;
    const fs::path p(pfad);
    // Only the parent is resolved, because the folder keys are canonical paths. The last part may
    // already be gone, as after an erase.
    const std::string o = fs::canonical(p.parent_path(), ec).string();
    if (ec) return false;
    auto it = m().ordner_nach_pfad.find(o);
    if (it == m().ordner_nach_pfad.end()) return false;
    ordner = it->second;
    name = p.filename().string();
    return true;
}

int knoten_von(int handle) {
    struct stat sb;
    if (::fstat(handle, &sb) != 0) return -1;
    // A file outside the record, or one deleted since, gives -1, and the callers then ignore the
    // change.
    auto it = m().nach_inode.find({sb.st_dev, sb.st_ino});
    return it == m().nach_inode.end() ? -1 : it->second;
}

void geaendert(int ordner, const std::string& name) {
    m().ordner[ordner].offen.insert(name);
}

void geschrieben(int ordner) {
    Ordner& o = m().ordner[ordner];
    // A folder flush makes the name changes in it lasting, but leaves the flushed bytes of its
    // files as they were.
    o.dauerhaft = o.jetzt;
    o.offen.clear();
}

void aufzeichnen(const platform::seams::Change& c) {
    Modell& s = m();
    if (!s.an) return;
    int o = -1;
    std::string name;
    switch (c.op) {
        case Op::kCreate: {
            struct stat sb;
            if (!teile(c.path, o, name) || ::fstat(c.handle, &sb) != 0) return;
            auto& jetzt = s.ordner[o].jetzt;
            auto it = jetzt.find(name);
            // The same inode under the same name is a file opened again, not a new one. Its node
            // is kept, and with it the mark that it was there at the start.
            if (it != jetzt.end() && s.knoten[it->second].inode ==
                                         std::pair<dev_t, ino_t>{sb.st_dev, sb.st_ino}) {
                Knoten& k = s.knoten[it->second];
                if (c.cut) {
                    k.inhalt.clear();
                    k.zeit = sb.st_mtim;
                    if (k.anfang) befund("gekuerzt", k.pfad);
                }
                return;
            }
            // Another inode under a known name means the old file was replaced. Only its inode
            // entry goes, as dauerhaft may still lead to its node.
            if (it != jetzt.end()) vergiss(it->second);
            jetzt[name] = neuer_knoten(false, sb, false, s.knoten[o].pfad + "/" + name);
            geaendert(o, name);
            return;
        }
        case Op::kWrite: {
            const int k = knoten_von(c.handle);
            if (k < 0) return;
            s.knoten[k].veraendert = true;
            if (s.knoten[k].anfang) befund("ueberschrieben", s.knoten[k].pfad);
            return;
        }
        case Op::kFlush: {
            if (c.handle >= 0) {
                const int k = knoten_von(c.handle);
                struct stat sb;
                if (k < 0 || ::fstat(c.handle, &sb) != 0) return;
                // The bytes are read back through the handle, so it must be open for reading too,
                // or the node would end up empty.
                s.knoten[k].inhalt = lies(c.handle);
                s.knoten[k].zeit = sb.st_mtim;
                s.knoten[k].veraendert = false;
                return;
            }
            std::error_code ec;
            auto it = s.ordner_nach_pfad.find(fs::canonical(c.path, ec).string());
            if (!ec && it != s.ordner_nach_pfad.end()) geschrieben(it->second);
            return;
        }
        case Op::kErase: {
            if (!teile(c.path, o, name)) return;
            auto& jetzt = s.ordner[o].jetzt;
            auto it = jetzt.find(name);
            if (it == jetzt.end()) return;
            if (s.knoten[it->second].anfang) befund("geloescht", s.knoten[it->second].pfad);
            vergiss(it->second);
            jetzt.erase(it);
            geaendert(o, name);
            return;
        }
        case Op::kRename: {
            int ziel = -1;
            std::string ziel_name;
            if (!teile(c.path, o, name) || !teile(c.to, ziel, ziel_name)) return;
            auto& von = s.ordner[o].jetzt;
            auto it = von.find(name);
            if (it == von.end()) return;
            const int k = it->second;
            // Judged before the name moves, so the finding carries the old path.
            if (s.knoten[k].veraendert) befund("umbenannt-ungesichert", s.knoten[k].pfad);
            von.erase(it);
            auto& nach = s.ordner[ziel].jetzt;
            // A rename onto an existing name replaces that file. The check against k keeps a
            // rename onto itself from forgetting the node.
            if (auto alt = nach.find(ziel_name); alt != nach.end() && alt->second != k)
                vergiss(alt->second);
            nach[ziel_name] = k;
            s.knoten[k].pfad = s.knoten[ziel].pfad + "/" + ziel_name;
            if (c.through) {
                // Written through: both folders as they are now.
                geschrieben(o);
                geschrieben(ziel);
            } else {
                // The two folders are flushed separately. If a file with a flushed name moves and
                // only the target folder is flushed before the power goes, it comes back under
                // both names; if only the source folder is, under neither.
                geaendert(o, name);
                geaendert(ziel, ziel_name);
            }
            return;
        }
        case Op::kMkDir: {
            struct stat sb;
            if (!teile(c.path, o, name)) return;
            const std::string neu = s.knoten[o].pfad + "/" + name;
            if (::lstat(neu.c_str(), &sb) != 0) return;
            s.ordner[o].jetzt[name] = neuer_knoten(true, sb, false, neu);
            geaendert(o, name);
            return;
        }
        case Op::kRmDir: {
            if (!teile(c.path, o, name)) return;
            auto& jetzt = s.ordner[o].jetzt;
            auto it = jetzt.find(name);
            if (it == jetzt.end()) return;
            // The path may be made again later, and that folder then gets a node of its own.
            s.ordner_nach_pfad.erase(s.knoten[it->second].pfad);
            jetzt.erase(it);
            geaendert(o, name);
            return;
        }
        default:
            return;
    }
}

// What the disk holds below a folder after a power loss, by path.
struct Soll {
    bool ordner = false;
    std::string inhalt;
    timespec zeit{};
};

void sammle(int ordner, const std::string& pfad, std::map<std::string, Soll>& soll) {
    // Only flushed names are walked, so flushed bytes alone do not save a file: its name and those
    // of the folders above it must be flushed too.
    for (const auto& [name, k] : m().ordner[ordner].dauerhaft) {
        const std::string p = pfad + "/" + name;
        const Knoten& n = m().knoten[k];
        if (n.ordner) {
            soll[p] = {true, {}, {}};
            sammle(k, p, soll);
        } else {
            soll[p] = {false, n.inhalt, n.zeit};
        }
    }
}

void stelle_her(int wurzel) {
    const std::string pfad = m().knoten[wurzel].pfad;
    std::map<std::string, Soll> soll;
    sammle(wurzel, pfad, soll);
    // What is not on the disk goes; deeper paths first.
    std::vector<std::pair<std::string, bool>> ist;
    // The list is finished before anything is removed, since removing entries would upset a
    // running iterator.
    for (auto it = fs::recursive_directory_iterator(pfad); it != fs::recursive_directory_iterator();
         ++it)
        ist.emplace_back(it->path().string(), it->is_directory() && !it->is_symlink());
    for (auto it = ist.rbegin(); it != ist.rend(); ++it) {
        auto s = soll.find(it->first);
        // A file where a folder should be, or the other way round, also goes, to make room for the
        // right kind.
        if (s == soll.end() || s->second.ordner != it->second) fs::remove_all(it->first);
    }
    // What the disk holds comes back: a path sorts before the paths below it.
    for (const auto& [p, s] : soll) {
        if (s.ordner) {
            fs::create_directory(p);
            continue;
        }
        struct stat sb;
        const bool da = ::lstat(p.c_str(), &sb) == 0;
        if (da && lies(p) == s.inhalt && sb.st_mtim.tv_sec == s.zeit.tv_sec &&
            sb.st_mtim.tv_nsec == s.zeit.tv_nsec)
            continue;
        if (da) fs::remove(p);
        {
            // The inner block closes the stream before the time is set; bytes written out later
            // would replace that time with the present one.
            std::ofstream f(p, std::ios::binary);
            f.write(s.inhalt.data(), static_cast<std::streamsize>(s.inhalt.size()));
        }
        const timespec zeiten[2] = {{0, UTIME_OMIT}, s.zeit};
        ::utimensat(AT_FDCWD, p.c_str(), zeiten, 0);
    }
}

// Walks the current names, not the flushed ones. A file deleted with unflushed bytes is therefore
// reported by its name alone.
void offen_unter(int ordner, std::vector<Befund>& aus) {
    const std::string& pfad = m().knoten[ordner].pfad;
    for (const std::string& name : m().ordner[ordner].offen)
        aus.push_back({"name-offen", relativ(pfad + "/" + name)});
    for (const auto& [name, k] : m().ordner[ordner].jetzt) {
        if (m().knoten[k].ordner)
            offen_unter(k, aus);
        else if (m().knoten[k].veraendert)
            aus.push_back({"inhalt-offen", relativ(m().knoten[k].pfad)});
    }
}

}  // namespace

void beginne(const std::vector<std::string>& wurzeln, const std::string& basis) {
    Modell& s = m();
    s = Modell{};
    s.basis = fs::canonical(basis).string();
    for (const std::string& w : wurzeln) {
        const std::string p = fs::canonical(w).string();
        // Two roots that resolve to the same folder are taken once, or it would get a second node.
        if (s.ordner_nach_pfad.count(p) != 0) continue;
        struct stat sb;
        if (::lstat(p.c_str(), &sb) != 0) continue;
        const int k = neuer_knoten(true, sb, true, p);
        s.wurzeln.push_back(k);
        erfasse(k, p);
    }
    // Switched on once the start state is complete. A dead stop then leads to falle_aus through
    // the second hook.
    s.an = true;
    platform::seams::record_changes(&aufzeichnen);
    platform::seams::at_dead_stop(&falle_aus);
}

void falle_aus() {
    // The record ends first, so that nothing done while restoring can enter the model being read.
    m().an = false;
    platform::seams::record_changes(nullptr);
    for (const int w : m().wurzeln) stelle_her(w);
}

std::vector<Befund> verstoesse() {
    return {m().verstoesse.begin(), m().verstoesse.end()};
}

std::vector<Befund> stand_jetzt() {
    std::vector<Befund> aus;
    for (const int w : m().wurzeln) offen_unter(w, aus);
    return aus;
}

}  // namespace testing_felmor::stromausfall
