/* FELMOR.EXE of the demo medium: a small Windows program in the place of the bookkeeping
 * program. It shows what the setup installed beside it: the firm and the data version of the
 * master record BUCH\STAMM.DAT and the data files of the folder BUCH with their sizes. Like
 * FELMOR it holds the mutex "FELMOR.EXE" while it runs, so that the setup refuses to run
 * beside it, and it does not start while another program holds that name. It ends when its
 * window is closed.
 *
 * What the window shows goes line by line to standard output as well, in UTF-8, where the
 * program has one (started from a terminal or a test under Wine). */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
/* after windows.h, which they build on */
#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "felmor_res.h"

#define STAMM_GROESSE 3480
#define FIRMA_STELLE 0
#define FIRMA_KAPAZITAET 40
#define VERSION_STELLE 108
#define VERSION_KAPAZITAET 18
#define AKTUELLE_VERSION L"3.7"

#define ID_LISTE 101
#define ID_SUMME 102

enum { RAND = 12, ZEILE = 22, BREITE = 460, HOEHE = 420, LINKS = 120 };

static const wchar_t kTitel[] = L"FELMOR \u2013 Demo";

static HFONT schrift, fett;
static HWND liste;
static wchar_t firma[FIRMA_KAPAZITAET + 1];
static wchar_t version[VERSION_KAPAZITAET + 1];
static wchar_t stamm_hinweis[200];
static wchar_t datenordner[MAX_PATH];
static wchar_t summe[120];

/* One line to standard output, in UTF-8, when there is one. */
static void protokolliere(const wchar_t* zeile) {
    HANDLE aus = GetStdHandle(STD_OUTPUT_HANDLE);
    if (aus == NULL || aus == INVALID_HANDLE_VALUE) return;
    char puffer[1024];
    int n = WideCharToMultiByte(CP_UTF8, 0, zeile, -1, puffer, sizeof puffer - 1, NULL, NULL);
    if (n <= 0) return;
    puffer[n - 1] = '\n';
    DWORD geschrieben;
    WriteFile(aus, puffer, (DWORD)n, &geschrieben, NULL);
}

/* A short string of the master record (a length byte, then Windows-1252 characters). */
static void kurzer_text(const unsigned char* feld, unsigned kapazitaet, wchar_t* ziel) {
    unsigned n = feld[0] > kapazitaet ? kapazitaet : feld[0];
    int m = MultiByteToWideChar(1252, 0, (const char*)feld + 1, (int)n, ziel, (int)kapazitaet);
    ziel[m > 0 ? m : 0] = L'\0';
}

/* A number with the German thousands separator. */
static void zahl_text(unsigned long long z, wchar_t* ziel, size_t platz) {
    wchar_t ziffern[32];
    int n = swprintf(ziffern, 32, L"%llu", z);
    size_t k = 0;
    for (int i = 0; i < n && k + 2 < platz; ++i) {
        if (i > 0 && (n - i) % 3 == 0) ziel[k++] = L'.';
        ziel[k++] = ziffern[i];
    }
    ziel[k] = L'\0';
}

/* The folder of this program: the installation folder \ZARUZORI. */
static void programmordner(wchar_t* ziel) {
    DWORD n = GetModuleFileNameW(NULL, ziel, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) {
        wcscpy(ziel, L"C:\\ZARUZORI");
        return;
    }
    wchar_t* strich = wcsrchr(ziel, L'\\');
    if (strich != NULL) *strich = L'\0';
}

static void lies_stamm(void) {
    wchar_t pfad[MAX_PATH + 16];
    swprintf(pfad, MAX_PATH + 16, L"%ls\\STAMM.DAT", datenordner);
    HANDLE h = CreateFileW(pfad, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    unsigned char satz[STAMM_GROESSE];
    DWORD gelesen = 0;
    BOOL ok = h != INVALID_HANDLE_VALUE && ReadFile(h, satz, sizeof satz, &gelesen, NULL) &&
              gelesen == sizeof satz;
    DWORD fehler = GetLastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!ok) {
        firma[0] = version[0] = L'\0';
        if (h != INVALID_HANDLE_VALUE)
            wcscpy(stamm_hinweis, L"Die Stammdaten STAMM.DAT sind unvollst\u00e4ndig.");
        else
            swprintf(stamm_hinweis, 200,
                     L"Keine Stammdaten: STAMM.DAT fehlt oder ist nicht lesbar (Fehler %lu).",
                     (unsigned long)fehler);
        return;
    }
    kurzer_text(satz + FIRMA_STELLE, FIRMA_KAPAZITAET, firma);
    kurzer_text(satz + VERSION_STELLE, VERSION_KAPAZITAET, version);
    if (wcscmp(version, AKTUELLE_VERSION) != 0)
        swprintf(stamm_hinweis, 200,
                 L"Die Daten sind nicht auf dem Stand dieser Version "
                 L"(" AKTUELLE_VERSION L"): Bitte installieren Sie erneut.");
    else
        stamm_hinweis[0] = L'\0';
}

/* The data files of the folder, by name, into the list and to the protocol. */
static void lies_dateien(void) {
    wchar_t muster[MAX_PATH + 4];
    swprintf(muster, MAX_PATH + 4, L"%ls\\*", datenordner);
    WIN32_FIND_DATAW f;
    HANDLE s = FindFirstFileW(muster, &f);
    unsigned anzahl = 0;
    unsigned long long bytes = 0;
    if (s != INVALID_HANDLE_VALUE) {
        do {
            if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            unsigned long long groesse =
                ((unsigned long long)f.nFileSizeHigh << 32) | f.nFileSizeLow;
            wchar_t text[32];
            zahl_text(groesse, text, 32);
            LVITEMW eintrag = {0};
            eintrag.mask = LVIF_TEXT;
            eintrag.iItem = (int)anzahl;
            eintrag.pszText = f.cFileName;
            int zeile = (int)SendMessageW(liste, LVM_INSERTITEMW, 0, (LPARAM)&eintrag);
            LVITEMW spalte = {0};
            spalte.iSubItem = 1;
            spalte.pszText = text;
            SendMessageW(liste, LVM_SETITEMTEXTW, (WPARAM)zeile, (LPARAM)&spalte);
            wchar_t protokoll[MAX_PATH + 48];
            swprintf(protokoll, MAX_PATH + 48, L"Datei %ls %llu", f.cFileName, groesse);
            protokolliere(protokoll);
            ++anzahl;
            bytes += groesse;
        } while (FindNextFileW(s, &f));
        FindClose(s);
    }
    wchar_t text[32];
    zahl_text(bytes, text, 32);
    swprintf(summe, 120, L"%u Dateien, %ls Bytes", anzahl, text);
}

static HWND beschriftung(HWND eltern, const wchar_t* text, int x, int y, int b, int id) {
    HWND h = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, x, y, b,
                             ZEILE - 4, eltern, (HMENU)(INT_PTR)id, NULL, NULL);
    SendMessageW(h, WM_SETFONT, (WPARAM)schrift, FALSE);
    return h;
}

static void ueberschrift(HWND eltern, const wchar_t* text, int x, int y, int b) {
    SendMessageW(beschriftung(eltern, text, x, y, b, 0), WM_SETFONT, (WPARAM)fett, FALSE);
}

static void baue_fenster(HWND f) {
    RECT r;
    GetClientRect(f, &r);
    const int b = r.right - 2 * RAND;
    int y = RAND;
    ueberschrift(f, L"Buchf\u00fchrungsprogramm FELMOR (Demo)", RAND, y, b);
    y += ZEILE + 4;
    beschriftung(f, L"Firma:", RAND, y, LINKS - RAND, 0);
    beschriftung(f, firma[0] ? firma : L"\u2013", LINKS, y, b - LINKS + RAND, 0);
    y += ZEILE;
    beschriftung(f, L"Datenversion:", RAND, y, LINKS - RAND, 0);
    beschriftung(f, version[0] ? version : L"\u2013", LINKS, y, b - LINKS + RAND, 0);
    y += ZEILE;
    beschriftung(f, L"Datenordner:", RAND, y, LINKS - RAND, 0);
    beschriftung(f, datenordner, LINKS, y, b - LINKS + RAND, 0);
    y += ZEILE;
    if (stamm_hinweis[0]) {
        beschriftung(f, stamm_hinweis, RAND, y, b, 0);
        y += ZEILE;
    }
    y += 4;

    const int knopf_h = 26, knopf_b = 100;
    const int liste_h = r.bottom - y - RAND - knopf_h - ZEILE - 8;
    liste = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"Dateien",
                            /* by name, as Windows Explorer lists a folder */
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                LVS_SHOWSELALWAYS | LVS_SORTASCENDING,
                            RAND, y, b, liste_h, f, (HMENU)ID_LISTE, NULL, NULL);
    SendMessageW(liste, WM_SETFONT, (WPARAM)schrift, FALSE);
    SendMessageW(liste, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVCOLUMNW spalte = {0};
    spalte.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    spalte.fmt = LVCFMT_LEFT;
    spalte.cx = b - 150;
    spalte.pszText = L"Datei";
    SendMessageW(liste, LVM_INSERTCOLUMNW, 0, (LPARAM)&spalte);
    spalte.fmt = LVCFMT_RIGHT;
    spalte.cx = 126;
    spalte.pszText = L"Gr\u00f6\u00dfe (Bytes)";
    SendMessageW(liste, LVM_INSERTCOLUMNW, 1, (LPARAM)&spalte);
    lies_dateien();
    y += liste_h + 4;
    beschriftung(f, summe, RAND, y, b, ID_SUMME);

    HWND knopf = CreateWindowExW(0, L"BUTTON", L"S&chlie\u00dfen",
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                 r.right - RAND - knopf_b, r.bottom - RAND - knopf_h, knopf_b,
                                 knopf_h, f, (HMENU)IDCANCEL, NULL, NULL);
    SendMessageW(knopf, WM_SETFONT, (WPARAM)schrift, FALSE);
    SetFocus(knopf);
}

static LRESULT CALLBACK fensterroutine(HWND f, UINT nachricht, WPARAM w, LPARAM l) {
    switch (nachricht) {
        case WM_CREATE:
            baue_fenster(f);
            return 0;
        case WM_COMMAND:
            if (LOWORD(w) == IDCANCEL || LOWORD(w) == IDOK) DestroyWindow(f);
            return 0;
        case WM_CTLCOLORSTATIC:
            SetBkMode((HDC)w, TRANSPARENT);
            return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(f, nachricht, w, l);
}

int WINAPI wWinMain(HINSTANCE instanz, HINSTANCE vorige, PWSTR zeile, int zeigen) {
    (void)vorige;
    (void)zeile;
    /* Held until the process ends: the setup and a second FELMOR see it. */
    HANDLE mutex = CreateMutexW(NULL, TRUE, L"FELMOR.EXE");
    if (mutex == NULL || GetLastError() == ERROR_ALREADY_EXISTS) {
        protokolliere(L"FELMOR l\u00e4uft bereits!");
        MessageBoxW(NULL, L"FELMOR l\u00e4uft bereits!", kTitel, MB_OK | MB_ICONINFORMATION);
        return 1;
    }

    programmordner(datenordner);
    wcsncat(datenordner, L"\\BUCH", MAX_PATH - wcslen(datenordner) - 1);
    lies_stamm();
    wchar_t zeile_text[240];
    swprintf(zeile_text, 240, L"Firma: %ls", firma);
    protokolliere(zeile_text);
    swprintf(zeile_text, 240, L"Datenversion: %ls", version);
    protokolliere(zeile_text);
    if (stamm_hinweis[0]) protokolliere(stamm_hinweis);

    INITCOMMONCONTROLSEX cc = {sizeof cc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&cc);
    NONCLIENTMETRICSW m = {0};
    m.cbSize = sizeof m;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) {
        schrift = CreateFontIndirectW(&m.lfMessageFont);
        m.lfMessageFont.lfWeight = FW_BOLD;
        fett = CreateFontIndirectW(&m.lfMessageFont);
    } else {
        schrift = fett = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    }

    WNDCLASSEXW klasse = {0};
    klasse.cbSize = sizeof klasse;
    klasse.lpfnWndProc = fensterroutine;
    klasse.hInstance = instanz;
    klasse.hIcon = LoadIconW(instanz, MAKEINTRESOURCEW(ID_SYMBOL));
    klasse.hIconSm =
        (HICON)LoadImageW(instanz, MAKEINTRESOURCEW(ID_SYMBOL), IMAGE_ICON,
                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
    klasse.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    klasse.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    klasse.lpszClassName = L"FELMOR";
    if (!RegisterClassExW(&klasse)) return 1;

    const DWORD stil = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r = {0, 0, BREITE, HOEHE};
    AdjustWindowRectEx(&r, stil, FALSE, 0);
    HWND f = CreateWindowExW(0, L"FELMOR", kTitel, stil, CW_USEDEFAULT, CW_USEDEFAULT,
                             r.right - r.left, r.bottom - r.top, NULL, NULL, instanz, NULL);
    if (f == NULL) return 1;
    ShowWindow(f, zeigen);
    UpdateWindow(f);
    protokolliere(L"bereit");

    MSG n;
    while (GetMessageW(&n, NULL, 0, 0) > 0) {
        if (IsDialogMessageW(f, &n)) continue;
        TranslateMessage(&n);
        DispatchMessageW(&n);
    }
    CloseHandle(mutex);
    return 0;
}
