// What the disks hold after a power loss, kept beside a run from the changes the platform
// layer records (platform::seams::record_changes). The model is that of a journalling file
// system that keeps nothing back once it was written through, and nothing else:
// - a file's bytes are on the disk as they were at its last flush (a file that was never
//   flushed holds none); a file opened afresh is cut to nothing at once, as a journal commits
//   the change of a size by itself;
// - a folder's names are on the disk as they were at its last flush: every name made,
//   renamed or deleted in it since then is undone, and a folder whose own name is not on the
//   disk is lost with all it holds.
// The same record checks the order of a run's writes: a file renamed before its bytes were
// flushed, a file that was there before the run and is cut, written in place or deleted,
// and, at a moment the run chooses (its success message), what is not yet on the disk.
#pragma once

#include <string>
#include <vector>

namespace testing_felmor::stromausfall {

// Starts the record: the files and folders below the host folders wurzeln count as on the
// disk as they are now. Paths in the findings are relative to basis.
void beginne(const std::vector<std::string>& wurzeln, const std::string& basis);

// Puts the disks below the roots into the state a power loss now would leave them in:
// what is not on the disk goes, what the disk still holds comes back (with its last-write
// time). Ends the record.
void falle_aus();

// A finding of the check of the order, one line each: a kind and a path.
//   umbenannt-ungesichert  a file renamed while bytes of it were not on the disk
//   gekuerzt, ueberschrieben, geloescht  a file that was there before the run, cut to nothing,
//                          written in place or deleted
//   name-offen             a name made, renamed or deleted in a folder not flushed since
//   inhalt-offen           a file written and not flushed since
// The first three kinds are found as they happen, each once per path; the last two are
// what stand_jetzt finds at the moment it is called.
struct Befund {
    std::string art;
    std::string pfad;
    bool operator<(const Befund& b) const {
        return art != b.art ? art < b.art : pfad < b.pfad;
    }
    bool operator==(const Befund& b) const = default;
};
std::vector<Befund> verstoesse();
std::vector<Befund> stand_jetzt();

}  // namespace testing_felmor::stromausfall
