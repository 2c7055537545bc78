// The medium chooser: the folders below the mount roots that hold an installation package,
// before the setup window opens (see medienwahl).
#pragma once

#include <string>
#include <vector>

#include "runtime/zeiglws.h"

namespace felmor {

class Tmediumwahlfrm : public Tzeiglwsfrm {
    Q_OBJECT
public:
    // ordner: host paths (UTF-8), one item each.
    explicit Tmediumwahlfrm(std::vector<std::string> ordner);

    // The folder picked; empty while none is.
    std::string wahl() const;

private:
    std::vector<std::string> ordner_;
};

}  // namespace felmor
