/* A stand-in for FELMOR.EXE under Wine, for the end-to-end test of an installation into a
 * Wine prefix: it reads the installed data through the Windows API as the application does
 * and holds the application's mutex.
 *
 *   attrappe.exe [MUTEX]
 *
 * Writes to its standard error "Version V" (the data version of the master record of
 * C:\ZARUZORI\BUCH\STAMM.DAT) and "Datei NAME BYTES" for every file of that folder, or
 * "keine Daten N" when the master record cannot be read (N: the system's error code). With a
 * mutex name it then creates that mutex as its owner: "besetzt" and exit code 3 when it
 * existed, else "bereit", and holds it until its standard input ends. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#define STAMM_GROESSE 3480
#define VERSION_STELLE 108

static void lies_daten(void) {
    HANDLE h = CreateFileA("C:\\ZARUZORI\\BUCH\\STAMM.DAT", GENERIC_READ, FILE_SHARE_READ, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    unsigned char satz[STAMM_GROESSE];
    DWORD gelesen = 0;
    if (h == INVALID_HANDLE_VALUE || !ReadFile(h, satz, sizeof satz, &gelesen, NULL) ||
        gelesen != sizeof satz) {
        fprintf(stderr, "keine Daten %lu\n", (unsigned long)GetLastError());
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        return;
    }
    CloseHandle(h);
    unsigned laenge = satz[VERSION_STELLE] > 18 ? 18 : satz[VERSION_STELLE];
    fprintf(stderr, "Version %.*s\n", (int)laenge, (const char*)&satz[VERSION_STELLE + 1]);

    WIN32_FIND_DATAA f;
    HANDLE s = FindFirstFileA("C:\\ZARUZORI\\BUCH\\*", &f);
    if (s == INVALID_HANDLE_VALUE) return;
    do {
        if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        fprintf(stderr, "Datei %s %llu\n", f.cFileName,
                ((unsigned long long)f.nFileSizeHigh << 32) | f.nFileSizeLow);
    } while (FindNextFileA(s, &f));
    FindClose(s);
}

int main(int argc, char** argv) {
    _setmode(_fileno(stderr), _O_BINARY);
    setvbuf(stderr, NULL, _IONBF, 0);
    lies_daten();
    if (argc < 2) return 0;
    HANDLE m = CreateMutexA(NULL, TRUE, argv[1]);
    if (m == NULL || GetLastError() == ERROR_ALREADY_EXISTS) {
        fprintf(stderr, "besetzt\n");
        return 3;
    }
    fprintf(stderr, "bereit\n");
    char puffer[64];
    DWORD n;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), puffer, sizeof puffer, &n, NULL) && n > 0) {
    }
    CloseHandle(m);
    return 0;
}
