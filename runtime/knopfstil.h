// The look of the buttons: the push button with the focus shows a dotted frame inside, so
// that it stands apart from the default button (which the style marks by its colour) and
// Enter is seen to press it; a radio button with the focus has the frame around its text.
// A group box has its caption in the top line of its frame.
// And every control is drawn with the font its layout stands for (nimm_vorlagenschrift), as
// it is polished.
#pragma once

namespace felmor {

// Puts the frame over the application's style; called once at start.
void setze_knopfstil();

}  // namespace felmor
