// The caption of a top-level window as the window system has it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Sets the caption of a top-level window exactly as given (UTF-8), also an empty one: the
// window toolkit fills an empty caption with the program's name. window is the window
// system's handle of the window (an X11 window id, a window handle on Windows);
// connection is the toolkit's connection to the display where the window system has one
// (an xcb connection on X11), else null. On X11 nothing happens without a connection.
void set_window_caption(void* connection, std::uintptr_t window, const std::string& utf8);

// Asks the window manager for a title bar without buttons and no way to close, minimise,
// maximise or resize the window: only to move it (Motif hints on X11, which Qt sends for
// such a window as functions only, so that window managers that draw buttons by the
// decorations still draw them). Same arguments; call it before the window is mapped.
void set_window_without_buttons(void* connection, std::uintptr_t window);

}  // namespace platform
