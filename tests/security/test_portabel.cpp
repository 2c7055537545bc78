// Only the platform layer knows an operating system: the program's folders and the tools
// include no header of POSIX, Linux or Windows and call none of their routines, so that the
// windows build for Windows with Qt's own MinGW kit. Code only, as in the scan for commands.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/quelltext.h"

namespace {

const std::regex& systemnah() {
    static const std::regex r(
        R"(#\s*include\s*<\s*(unistd\.h|fcntl\.h|dirent\.h|pthread\.h|termios\.h|dlfcn\.h|pwd\.h|grp\.h|poll\.h|spawn\.h|sys/[^>]*|linux/[^>]*|alsa/[^>]*|windows\.h|io\.h|direct\.h)\s*>)"
        R"(|(^|[^.>\w])(fork|vfork|getuid|geteuid|getpid|getppid|setenv|unsetenv|mkdtemp|mkstemp|mkostemp|fsync|fdatasync|realpath|readlink|symlink|flock|fcntl|ioctl|mmap|munmap|dlopen|pipe|waitpid|pread|pwrite|lstat|fstat|statvfs|opendir|readdir|chown|fchmod|umask|nanosleep|clock_gettime|localtime_r|getcwd|chdir)\s*\()");
    return r;
}

}  // namespace

TEST(Portabel, TheScanFindsSystemInterfacesButNotCommentsOrOwnNames) {
    for (const char* fund : {"#include <unistd.h>", "# include <sys/stat.h>", "#include <linux/fs.h>",
                             "#include <windows.h>", "pid_t p = fork();", "::fsync(fd);",
                             "if (getuid() == 0)", "x = realpath(p, b);"})
        EXPECT_TRUE(std::regex_search(testing_felmor::nur_code(fund), systemnah())) << fund;
    for (const char* kein : {"// #include <unistd.h>", "/* fork() */", "f(\"getuid()\");",
                             "hf::sync(fd_, e);", "datei.fstat_cache(x);", "my_fork(1);",
                             "#include <filesystem>", "obj->pipe(x);"})
        EXPECT_FALSE(std::regex_search(testing_felmor::nur_code(kein), systemnah())) << kein;
}

TEST(Portabel, OnlyThePlatformLayerUsesTheSystem) {
    int dateien = 0;
    for (const std::string& fund : testing_felmor::funde_im_code(
             {"app", "runtime", "paket", "backup", "table", "forms", "tools"}, systemnah(),
             dateien))
        ADD_FAILURE() << fund;
    EXPECT_GT(dateien, 50);
}
