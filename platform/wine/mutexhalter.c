/* The named mutexes of the setup inside Wine: a small Windows program that the Linux layer
 * starts under Wine when a wineserver runs for the prefix of its drives, so that the guard
 * sees the Windows programs running there (FELMOR.EXE and its tools), and they see the setup.
 *
 * It reads one mutex name a line from its standard input and answers each with one line:
 * the name's creation with this process as its owner, "0" when it was made afresh, "183"
 * when it existed already (another Windows program holds it), or the system's error code.
 * It holds every name until its standard input ends, that is until the setup ends. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(void) {
    char name[MAX_PATH];
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    setvbuf(stdout, NULL, _IONBF, 0);
    while (fgets(name, sizeof name, stdin) != NULL) {
        size_t n = strcspn(name, "\r\n");
        if (name[n] == '\0' && n == sizeof name - 1) return 2; /* a name longer than a line */
        name[n] = '\0';
        SetLastError(0);
        HANDLE h = CreateMutexA(NULL, TRUE, name);
        DWORD e = GetLastError();
        /* The handle stays open: the name is held until this process ends. */
        printf("%lu\n", h == NULL ? (unsigned long)(e != 0 ? e : 1) : (unsigned long)e);
    }
    return 0;
}
