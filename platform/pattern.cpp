// Windows names and name patterns, the same on both systems.
#include <string>

#include "platform/codepage.h"
#include "platform/drives.h"
#include "platform/find.h"
#include "platform/intern.h"

namespace platform {

namespace {

bool match_from(const std::string& p, std::size_t pi, const std::string& n, std::size_t ni) {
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

bool match_pattern(const std::string& pattern, const std::string& name) {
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

}  // namespace platform
