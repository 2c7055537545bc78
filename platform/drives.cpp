// What both systems do alike with drive letters.
#include "platform/drives.h"

#include "platform/codes.h"
#include "platform/intern.h"
#include "platform/system.h"

namespace platform {

char drive_letter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? c : 0;
}

std::int64_t free_bytes(char drive) {
    // 0 means the current drive, whose letter opens the current directory. The override is asked
    // before drive_root, so it can answer even for a letter that has no drive.
    if (drive == 0) drive = current_directory()[0];
    if (const char l = drive_letter(drive); l != 0) drive = l;
    std::int64_t v;
    if (seams::free_bytes_override(drive, v)) return v;
    std::string root;
    if (drive_root(drive, root) != kOk) return -1;
    return volume_free_bytes(root);
}

}  // namespace platform
