// The record of a list file (177 bytes) through its accessors, as the viewer will read the
// records of a list file back. The input is a list file: its whole records one by one (an
// input shorter than a record is taken as the start of one, the rest zero). Every field
// read is within its capacity, and storing what was read gives the same fields again
// without touching the others.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/stuetze.h"
#include "runtime/listensatz.h"

namespace {

using felmor::ListenSatz;

bool gleich(const ListenSatz& a, const ListenSatz& b) {
    return a.schrift() == b.schrift() && a.grund() == b.grund() &&
           a.durchgestrichen() == b.durchgestrichen() && a.kursiv() == b.kursiv() &&
           a.schluessel() == b.schluessel() && a.text() == b.text();
}

void pruefe_satz(const ListenSatz& s) {
    FUZZ_PRUEFE(s.schrift().size() <= 1);
    FUZZ_PRUEFE(s.grund().size() <= 1);
    FUZZ_PRUEFE(s.text().size() <= 164);

    ListenSatz neu;
    neu.set_schrift(s.schrift());
    neu.set_grund(s.grund());
    neu.set_durchgestrichen(s.durchgestrichen());
    neu.set_kursiv(s.kursiv());
    neu.set_schluessel(s.schluessel());
    neu.set_text(s.text());
    FUZZ_PRUEFE(gleich(neu, s));

    // Each field stored on its own leaves the others as they were.
    ListenSatz t = s;
    t.set_text(s.text() + "zu lang");
    FUZZ_PRUEFE(t.schrift() == s.schrift() && t.schluessel() == s.schluessel());
    t = s;
    t.set_schrift("12");
    FUZZ_PRUEFE(t.schrift() == "1" && t.grund() == s.grund() && t.text() == s.text());
    t = s;
    t.set_grund("");
    FUZZ_PRUEFE(t.grund().empty() && t.schrift() == s.schrift() &&
                t.durchgestrichen() == s.durchgestrichen());
    t = s;
    t.set_schluessel(-1);
    FUZZ_PRUEFE(t.schluessel() == -1 && t.kursiv() == s.kursiv() && t.text() == s.text());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ListenSatz s;
    if (size < felmor::kListenSatzGroesse) {
        std::copy(data, data + size, s.bytes.begin());
        pruefe_satz(s);
        return 0;
    }
    for (std::size_t o = 0; o + felmor::kListenSatzGroesse <= size;
         o += felmor::kListenSatzGroesse) {
        std::copy(data + o, data + o + felmor::kListenSatzGroesse, s.bytes.begin());
        pruefe_satz(s);
    }
    return 0;
}
