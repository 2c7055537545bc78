// Windows of fixed size under Wayland: a request to maximise them leaves them as they are.
//
// Where Qt draws the window frame itself (Wayland without server-side frames: weston,
// GNOME), the frame has a maximise box whatever the window's size limits say. A compositor
// that grants the maximised state (weston does) sends the size of its work area and requires
// the window to take exactly that size; a window held at its fixed size answers with its own,
// and the compositor ends the program with a protocol error. The window of fixed size
// therefore takes the maximised state for as long as the compositor needs to see it, asks for
// its normal state at once and gets its size limits back when the compositor has returned it.
#pragma once

class QWidget;

namespace felmor {

// Watches a window of the program for a request to maximise it, under Wayland; elsewhere the
// window system keeps a window of fixed size out of the maximised state itself, and nothing
// is done. Call it as the window is shown; calling it again changes nothing.
void halte_normalzustand(QWidget* fenster);

// Qt's Wayland platform takes a window for hidden when the compositor has not answered its
// last picture within 100 ms (the frame callback), as happens on a busy machine, and Qt 6.4
// then applies a configure without telling the compositor the new geometry: for a maximised
// window a protocol error. Gives the compositor a second instead, unless the environment sets
// QT_WAYLAND_FRAME_CALLBACK_TIMEOUT itself. Call it before the first window is created.
void gib_compositor_zeit();

}  // namespace felmor
