#include "app/setupzeiglws.h"

#include "app/lwsuche.h"

namespace felmor {

Tsetupzeiglwsfrm::Tsetupzeiglwsfrm(QWidget* owner) : Tzeiglwsfrm(owner, laufwerkswahl()) {}

Tsetupzeiglwsfrm::Tsetupzeiglwsfrm(QWidget* owner, Auswahl auswahl)
    : Tzeiglwsfrm(owner, std::move(auswahl)) {}

}  // namespace felmor
