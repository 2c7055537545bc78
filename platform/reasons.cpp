#include <cerrno>

#include "platform/codes.h"
#include "platform/intern.h"

namespace platform {

namespace {

std::string system_error(int n) { return "Systemfehler " + std::to_string(n); }

}  // namespace

std::string code_text(int code) {
    switch (code) {
        case kOk: return "Kein Fehler";
        case kFileNotFound: return "Datei nicht gefunden";
        case kPathNotFound: return "Ordner nicht gefunden";
        case kAccessDenied: return "Zugriff verweigert";
        case kInvalidDrive: return "Laufwerk nicht vorhanden";
        case kNotSameDevice: return "Liegt auf einem anderen Laufwerk";
        case kWriteProtected: return "Der Datenträger ist schreibgeschützt";
        case kNotReady: return "Laufwerk nicht bereit";
        case kSharingViolation: return "Die Datei wird von einem anderen Programm benutzt";
        case kFileExists:
        case kAlreadyExists: return "Schon vorhanden";
        case kReadPastEnd: return "Lesen über das Dateiende hinaus";
        case kWriteFault: return "Schreibfehler";
        case kFileNotOpen: return "Datei nicht geöffnet";
        case kDiskFull: return "Auf dem Laufwerk ist nicht genügend Speicherplatz frei";
        case kInvalidName: return "Ungültiger Name";
        case kMediumFailed: return "Der Datenträger ist beschädigt (Ein-/Ausgabefehler)";
        default: return system_error(code);
    }
}

std::string errno_text(int err) {
    switch (err) {
        case 0: return "Kein Fehler";
        case ENOENT: return "Datei oder Ordner nicht gefunden";
        case ENOTDIR: return "Ein Teil des Pfads ist kein Ordner";
        case EISDIR: return "Ist ein Ordner";
        case EACCES:
        case EPERM: return "Zugriff verweigert";
        case EEXIST: return "Schon vorhanden";
        case ENOTEMPTY: return "Der Ordner ist nicht leer";
#ifdef ETXTBSY
        case ETXTBSY:
#endif
        case EBUSY: return "Wird gerade benutzt";
        case EROFS: return "Der Datenträger ist schreibgeschützt";
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return "Auf dem Laufwerk ist nicht genügend Speicherplatz frei";
        case EFBIG: return "Die Datei ist zu groß";
        case ENAMETOOLONG: return "Der Name ist zu lang";
        case EILSEQ:
        case EINVAL: return "Ungültiges Argument";
        case EIO: return "Der Datenträger ist beschädigt (Ein-/Ausgabefehler)";
#ifdef ENOMEDIUM
        case ENOMEDIUM:
#endif
        case ENXIO:
        case ENODEV: return "Laufwerk nicht bereit";
#ifdef ELOOP
        case ELOOP: return "Zu viele symbolische Verknüpfungen";
#endif
        case EMFILE:
        case ENFILE: return "Zu viele offene Dateien";
        case ENOMEM: return "Nicht genügend Arbeitsspeicher";
        case EXDEV: return "Liegt auf einem anderen Laufwerk";
        case EAGAIN: return "Vorübergehend nicht verfügbar";
        case EBADF: return "Datei nicht geöffnet";
        default: return system_error(err);
    }
}

std::string error_text(const std::error_code& error) {
#ifdef _WIN32
    // The standard library of Windows reports some failures with the system's own codes.
    if (error.category() == std::system_category())
        return code_text(code_from_win32(static_cast<unsigned long>(error.value())));
#endif
    return errno_text(error.value());
}

}  // namespace platform
