// The menu entry on Windows: a shortcut NAME.lnk in the Programs folder of the user's Start
// menu, made through the shell's own link object. Under Wine the shell makes Wine's menu
// entry of the desktop from it as it saves it, and takes that away again when Wine's menu
// builder is told to clear the entries whose shortcut is gone.
#include "platform/menu.h"

#include <windows.h>
// after windows.h, which they build on
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "platform/codes.h"
#include "platform/intern.h"

namespace platform {

namespace {

std::wstring wide(const std::string& cp1252) {
    if (cp1252.empty()) return {};
    const int n =
        MultiByteToWideChar(1252, 0, cp1252.data(), static_cast<int>(cp1252.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(1252, 0, cp1252.data(), static_cast<int>(cp1252.size()), w.data(), n);
    return w;
}

// The shortcut's path; empty when the Start menu has no Programs folder.
std::wstring link_path(const MenuEntry& e) {
    wchar_t folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAMS | CSIDL_FLAG_CREATE, nullptr, 0, folder)))
        return {};
    return std::wstring(folder) + L"\\" + wide(e.name) + L".lnk";
}

int code_of(HRESULT hr) {
    return HRESULT_FACILITY(hr) == FACILITY_WIN32 ? code_from_win32(HRESULT_CODE(hr))
                                                  : kAccessDenied;
}

// COM for this thread while the object lives (the shell's link object needs it).
class Com {
public:
    Com() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~Com() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;

private:
    HRESULT hr_;
};

template <class T>
class Ptr {
public:
    Ptr() = default;
    ~Ptr() {
        if (p_ != nullptr) p_->Release();
    }
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
    T** out() { return &p_; }
    T* operator->() const { return p_; }

private:
    T* p_ = nullptr;
};

HRESULT new_link(Ptr<IShellLinkW>& link) {
    return CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                            reinterpret_cast<void**>(link.out()));
}

// Whether the shortcut at path starts the program.
bool link_starts(const std::wstring& path, const std::wstring& program) {
    Ptr<IShellLinkW> link;
    Ptr<IPersistFile> file;
    wchar_t target[MAX_PATH] = L"";
    return SUCCEEDED(new_link(link)) &&
           SUCCEEDED(
               link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.out()))) &&
           SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
           SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
           CompareStringOrdinal(target, -1, program.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Under Wine: its menu builder clears the desktop's entries of shortcuts that are gone.
void clear_wine_entries() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) return;
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    std::wstring program = std::wstring(system) + L"\\winemenubuilder.exe";
    std::wstring line = L"\"" + program + L"\" -r";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &si, &pi))
        return;
    WaitForSingleObject(pi.hProcess, 15000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace

int create_menu_entry(const MenuEntry& e) {
    const std::wstring path = link_path(e);
    if (path.empty()) return kPathNotFound;
    Com com;
    Ptr<IShellLinkW> link;
    Ptr<IPersistFile> file;
    const std::wstring program = wide(e.program);
    HRESULT hr = new_link(link);
    if (SUCCEEDED(hr)) hr = link->SetPath(program.c_str());
    if (SUCCEEDED(hr)) hr = link->SetWorkingDirectory(wide(e.folder).c_str());
    if (SUCCEEDED(hr)) hr = link->SetDescription(wide(e.comment).c_str());
    if (SUCCEEDED(hr)) hr = link->SetIconLocation(program.c_str(), 0);
    if (SUCCEEDED(hr))
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.out()));
    if (SUCCEEDED(hr)) hr = file->Save(path.c_str(), TRUE);
    return SUCCEEDED(hr) ? 0 : code_of(hr);
}

int remove_menu_entry(const MenuEntry& e) {
    const std::wstring path = link_path(e);
    if (path.empty()) return 0;
    {
        Com com;
        if (!link_starts(path, wide(e.program))) return 0;
    }
    if (!DeleteFileW(path.c_str())) {
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND) return code_from_win32(err);
    }
    clear_wine_entries();
    return 0;
}

bool has_menu_entry(const MenuEntry& e) {
    const std::wstring path = link_path(e);
    if (path.empty()) return false;
    Com com;
    return link_starts(path, wide(e.program));
}

}  // namespace platform
