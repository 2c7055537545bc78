// The caption of a top-level window on Windows: the window's text.
#include "platform/window.h"

#include <windows.h>

#include <string>

namespace platform {

void set_window_caption(void* /*connection*/, std::uintptr_t window, const std::string& utf8) {
    if (window == 0) return;
    std::wstring text;
    if (!utf8.empty()) {
        const int n =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        text.resize(static_cast<std::size_t>(n));
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    }
    SetWindowTextW(reinterpret_cast<HWND>(window), text.c_str());
}

}  // namespace platform
