// The look of the buttons: the one with the focus shows a dotted frame inside, as the
// original's buttons do, so that it stands apart from the default button (which the style
// marks by its colour) and Enter is seen to press it.
#pragma once

namespace felmor {

// Puts the frame over the application's style; called once at start.
void setze_knopfstil();

}  // namespace felmor
