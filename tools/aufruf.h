// The command line of the tools: which arguments are options and which are names.
#pragma once

#include <string>
#include <vector>

namespace felmor::werkzeug {

// The names among the arguments, in order. An argument that begins with '-' is an option
// unless a "--" came before it; a tool without options of its own calls the first one it
// meets unknown: false, with it in option.
inline bool nur_namen(const std::vector<std::string>& argumente, std::vector<std::string>& namen,
                      std::string& option) {
    bool optionen = true;
    for (const std::string& a : argumente) {
        if (optionen && a == "--") {
            optionen = false;
        } else if (optionen && a.size() > 1 && a[0] == '-') {
            option = a;
            return false;
        } else {
            namen.push_back(a);
        }
    }
    return true;
}

}  // namespace felmor::werkzeug
