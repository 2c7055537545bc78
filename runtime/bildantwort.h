// Under Wayland a window closes only once the compositor has answered its last picture.
//
// Qt 6.4 receives the compositor's answer to a window's picture (the frame callback) on a
// thread of its own, which destroys the answer's object and then reports to the window.
// Hiding the window destroys the same object on the main thread, without a lock against
// that thread. When the answer arrives as the window closes (a window answered or closed
// right after it painted itself; under load that thread can pause for milliseconds in
// between), the object is destroyed twice and the program ends on libwayland's assertion
// "proxy->refcount > 0", or the thread reports to a window already deleted, a
// segmentation fault. No picture is outstanding once the answer has been received: then
// hiding the window finds nothing to destroy, and nothing more comes for it.
#pragma once

namespace felmor {

// Under Qt's Wayland platform: every window that is asked to close (its close box, close(),
// QDialog::done(), also of Qt's own dialogs) first waits for the compositor's answer to its
// last picture, taking no input meanwhile, for a second at most; a window that is not
// shown, or that Qt takes for hidden because the compositor has not answered for that long,
// does not wait. Elsewhere nothing is done. Call it once the application object exists.
void schliesse_nach_bildantwort();

}  // namespace felmor
