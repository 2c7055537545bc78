#include "platform/window.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (r == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

// WM_NAME is Latin-1; characters beyond it become '?'.
std::string latin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size()) {
            out += static_cast<char>(((b & 0x03) << 6) |
                                     (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else if ((b & 0xC0) == 0xC0) {
            out += '?';
        }
    }
    return out;
}

}  // namespace

void set_window_without_buttons(void* connection, std::uintptr_t window) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (c == nullptr || window == 0) return;
    const xcb_atom_t hints = atom(c, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE) return;
    // flags (functions and decorations given), functions (move), decorations (border and
    // title), input mode, status.
    const std::uint32_t motif[5] = {1 | 2, 4, 2 | 8, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), hints, hints,
                        32, 5, motif);
    xcb_flush(c);
}

void set_window_caption(void* connection, std::uintptr_t window, const std::string& utf8) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (c == nullptr || window == 0) return;
    const auto w = static_cast<xcb_window_t>(window);
    const xcb_atom_t net_wm_name = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8_string = atom(c, "UTF8_STRING");
    if (net_wm_name != XCB_ATOM_NONE && utf8_string != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, net_wm_name, utf8_string, 8,
                            static_cast<std::uint32_t>(utf8.size()), utf8.data());
    const std::string l1 = latin1(utf8);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(l1.size()), l1.data());
    xcb_flush(c);
}

}  // namespace platform
