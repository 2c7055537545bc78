// The run time's side of the layer, the same on both systems: the pending I/O result, the
// file mode, termination procedures, the platform identifier and the German date text.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/intern.h"
#include "platform/system.h"

namespace platform {

namespace {

int g_pending = 0;
int g_file_mode = 2;

std::vector<ExitProc>& exit_procs() {
    static std::vector<ExitProc> procs;
    return procs;
}

}  // namespace

int io_result() {
    int c = g_pending;
    g_pending = 0;
    return c;
}

void set_io_result(int code) {
    if (code != 0 && g_pending == 0) g_pending = code;
}

void set_file_mode(int mode) { g_file_mode = mode; }
int file_mode() { return g_file_mode; }

void add_exit_proc(ExitProc proc) { exit_procs().push_back(proc); }

void orderly_stop(int code) {
    auto procs = std::move(exit_procs());
    exit_procs().clear();
    for (auto it = procs.rbegin(); it != procs.rend(); ++it) (*it)();
    exit_process(code);
}

int platform_id() { return seams::platform_id_override(); }

std::string datetime_text(const DateTime& t) {
    char buf[40];
    if (t.hour == 0 && t.minute == 0 && t.second == 0 && t.millisecond == 0)
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.day, t.month, t.year);
    else
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year,
                      t.hour, t.minute, t.second);
    return buf;
}

}  // namespace platform
