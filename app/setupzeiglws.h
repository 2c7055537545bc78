// The drive chooser: the drives on which the installation search found the installation
// folder (see laufwerkswahl).
#pragma once

#include "runtime/zeiglws.h"

namespace felmor {

class Tsetupzeiglwsfrm : public Tzeiglwsfrm {
    Q_OBJECT
public:
    // The drives of lw_liste (see laufwerkswahl), or those described.
    explicit Tsetupzeiglwsfrm(QWidget* owner);
    Tsetupzeiglwsfrm(QWidget* owner, Auswahl auswahl);
};

}  // namespace felmor
