#include "runtime/helfer.h"

#include "platform/codes.h"
#include "platform/file.h"
#include "platform/system.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {
void (*g_sanduhr_an)() = nullptr;
void (*g_sanduhr_aus)() = nullptr;
}  // namespace

std::string zahl_text(std::int32_t wert, std::uint8_t breite) {
    std::string s = std::to_string(wert);
    if (breite > 0 && s.size() < breite) s.insert(0, breite - s.size(), ' ');
    return kurz(s, 20);
}

std::string hol_leerzeichen(std::uint8_t anzahl) {
    return std::string(anzahl > 162 ? 162 : anzahl, ' ');
}

namespace {

// A copy that broke off: a part of the file is no copy of it, so the target goes.
void verwirf_ziel(platform::File& z, platform::File& q) {
    z.close();
    q.close();
    platform::io_result();
    z.erase();
    platform::io_result();
}

}  // namespace

bool kopiere_datei(const std::string& quelle, const std::string& ziel, bool durchschreiben) {
    platform::File q, z;
    q.assign(kurz(quelle, 80));
    q.reset(1, 0);
    io_fehler = platform::io_result();
    if (io_fehler != 0) return false;

    std::int64_t bedarf = q.size() + 4096;
    platform::io_result();
    std::int64_t frei = platform::free_bytes(0);
    if (frei < bedarf) {
        q.close();
        platform::io_result();
        return false;
    }

    z.assign(kurz(ziel, 80));
    z.rewrite(1);
    io_fehler = platform::io_result();
    if (io_fehler != 0) {
        q.close();
        platform::io_result();
        return false;
    }
    // Before the first byte: what the source keeps from others, its copy keeps too.
    z.limit_permissions_to(q);
    if (const int code = platform::io_result(); code != 0) {
        io_fehler = code;
        verwirf_ziel(z, q);
        return false;
    }

    // Blocks of 1 MiB, copied in the kernel where the file system allows it.
    constexpr std::size_t kBlock = 1 << 20;
    for (;;) {
        if (q.eof()) {
            // The copy keeps the source's last-write time, as a copy does on Windows: a
            // staged backup keeps its age among the others.
            z.set_last_write_time(q.last_write_time());
            if (durchschreiben) z.flush();
            if (const int code = platform::io_result(); code != 0) {
                io_fehler = code;
                verwirf_ziel(z, q);
                return false;
            }
            z.close();
            q.close();
            platform::io_result();
            return true;
        }
        std::size_t n = 0, m = 0;
        q.copy_to(z, kBlock, &n, &m);
        const int code = platform::io_result();
        if (n == 0 || (code != 0 && m == n)) {
            // A read that fails before the end would otherwise repeat for ever; one that
            // fails in the middle of a block has taken bytes that never reach the copy.
            io_fehler = code != 0 ? code : platform::kReadPastEnd;
            verwirf_ziel(z, q);
            return false;
        }
        if (m != n) {
            verwirf_ziel(z, q);
            return false;
        }
    }
}

std::string vorlaeufiger_name(const std::string& pfad) {
    const std::size_t schnitt = pfad.find_last_of("\\:");
    const std::size_t name = schnitt == std::string::npos ? 0 : schnitt + 1;
    return pfad.substr(0, name) + "~" + pfad.substr(name);
}

int veroeffentliche(const std::string& pfad, bool durchschreiben) {
    const std::string vorlaeufig = vorlaeufiger_name(pfad);
    const int code = platform::rename_file(vorlaeufig, pfad, durchschreiben);
    if (code != 0) platform::delete_file(vorlaeufig);
    return code;
}

void raeume_vorlaeufig_weg(const std::string& pfad) {
    const std::string vorlaeufig = vorlaeufiger_name(pfad);
    if (platform::file_exists(vorlaeufig)) platform::delete_file(vorlaeufig);
}

std::string ordner_von(const std::string& pfad) {
    const std::size_t schnitt = pfad.find_last_of('\\');
    if (schnitt == std::string::npos) {
        const std::size_t laufwerk = pfad.find(':');
        return laufwerk == std::string::npos ? "." : pfad.substr(0, laufwerk + 1) + ".";
    }
    std::string ordner = pfad.substr(0, schnitt);
    if (ordner.empty() || ordner.back() == ':') ordner += '\\';
    return ordner;
}

int lege_ordner_an(const std::string& pfad) {
    platform::make_directory(pfad);
    const int code = platform::io_result();
    if (code == 0 || code == platform::kAlreadyExists) platform::flush_directory(ordner_von(pfad));
    return code;
}

void setze_cursor_routinen(void (*an)(), void (*aus)()) {
    g_sanduhr_an = an;
    g_sanduhr_aus = aus;
}
void sanduhr_an() {
    if (g_sanduhr_an != nullptr) g_sanduhr_an();
}
void sanduhr_aus() {
    if (g_sanduhr_aus != nullptr) g_sanduhr_aus();
}

}  // namespace felmor
