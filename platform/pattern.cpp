// Windows names and name patterns, the same on both systems.
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/drives.h"
#include "platform/find.h"
#include "platform/intern.h"

namespace platform {

namespace {

bool match_from(std::string_view p, std::size_t pi, std::string_view n, std::size_t ni) {
    while (pi < p.size()) {
        unsigned char pc = static_cast<unsigned char>(p[pi]);
        if (pc == '*') {
            while (pi < p.size() && p[pi] == '*') ++pi;
            if (pi == p.size()) return true;
            for (std::size_t k = ni; k <= n.size(); ++k)
                if (match_from(p, pi, n, k)) return true;
            return false;
        }
        if (ni >= n.size()) {
            // "name.*" matches "name"; a trailing "." or "?" may stand for nothing.
            if (pc == '.' && pi + 1 < p.size() && p[pi + 1] == '*' && pi + 2 == p.size()) return true;
            return false;
        }
        if (pc != '?' && cp1252_upper(pc) != cp1252_upper(static_cast<unsigned char>(n[ni])))
            return false;
        ++pi;
        ++ni;
    }
    return ni == n.size();
}

}  // namespace

bool match_pattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    return match_from(pattern, 0, name, 0);
}

bool invalid_component(const std::string& c) {
    for (unsigned char ch : c) {
        if (ch < 32) return true;
        switch (ch) {
            case '<': case '>': case ':': case '"': case '|': case '?': case '*': return true;
            default: break;
        }
    }
    return false;
}

bool device_name(const std::string& c) {
    std::string base = cp1252_upper(c);
    if (base == "CONIN$" || base == "CONOUT$") return true;
    base = base.substr(0, base.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    if (base.size() != 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
        return false;
    const auto digit = static_cast<unsigned char>(base[3]);
    return (digit >= '0' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

bool reserved_component(const std::string& c) {
    // Dots and blanks alone are no name (but "." and ".." are steps): Windows drops trailing
    // dots and blanks, so such a name would come to nothing, or to a step it does not say.
    if (c != "." && c != ".." && !c.empty() && c.find_first_not_of(". ") == std::string::npos)
        return true;
    return device_name(c);
}

std::string fold_name(const std::string& c, bool last) {
    if (c == "." || c == "..") return c;
    std::string out = c;
    if (last) {
        while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    } else if (!out.empty() && out.back() == '.') {
        out.pop_back();
    }
    return out;
}

}  // namespace platform
