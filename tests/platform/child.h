// A child process that does something, tells the parent, and waits until it is released.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_felmor {

class Child {
public:
    // Runs setup in a forked child, which then holds its state until release() or the
    // destructor.
    explicit Child(const std::function<void()>& setup) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            setup();
            char c = 1;
            [[maybe_unused]] auto w = ::write(up[1], &c, 1);
            [[maybe_unused]] auto r = ::read(down[0], &c, 1);
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        char c;
        [[maybe_unused]] auto r = ::read(up[0], &c, 1);
        ::close(up[0]);
        release_fd_ = down[1];
    }
    ~Child() { release(); }
    void release() {
        if (pid_ <= 0) return;
        ::close(release_fd_);
        int status;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    // End the child abruptly, as a crash would.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status;
        ::waitpid(pid_, &status, 0);
        ::close(release_fd_);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_fd_ = -1;
};

}  // namespace testing_felmor
