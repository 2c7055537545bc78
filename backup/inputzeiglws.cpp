#include "backup/inputzeiglws.h"

#include "backup/datensicherlw.h"

namespace felmor {

Tinputzeiglwsfrm::Tinputzeiglwsfrm(QWidget* owner)
    : Tzeiglwsfrm(owner, sicherungslaufwerkswahl()) {}

Tinputzeiglwsfrm::Tinputzeiglwsfrm(QWidget* owner, Auswahl auswahl)
    : Tzeiglwsfrm(owner, std::move(auswahl)) {}

}  // namespace felmor
