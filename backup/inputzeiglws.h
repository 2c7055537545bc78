// The chooser between the drives on which the backup folder was found (see
// sicherungslaufwerkswahl), over the backup drive dialog of a restore.
#pragma once

#include "runtime/zeiglws.h"

namespace felmor {

class Tinputzeiglwsfrm : public Tzeiglwsfrm {
    Q_OBJECT
public:
    explicit Tinputzeiglwsfrm(QWidget* owner);
    Tinputzeiglwsfrm(QWidget* owner, Auswahl auswahl);
};

}  // namespace felmor
