// Reading ahead on a thread of its own: the thread fills a ring of buffers in file order, the
// caller empties them in the same order. Only the thread touches the file; only the caller
// touches the counts and faults of the seams and the pending result.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/file.h"
#include "platform/seams.h"
#include "platform/sysfile.h"

namespace platform {

namespace {
// Two buffers: one with the caller while the thread reads into the other.
constexpr std::size_t kBuffers = 2;
}  // namespace

struct ReadAhead::Shared {
    struct Buffer {
        std::vector<std::uint8_t> bytes;
        std::size_t length = 0;
        int code = 0;
        bool full = false;
    };
    std::mutex mutex;
    std::condition_variable changed;
    Buffer buffers[kBuffers];
    bool stop = false;
    std::size_t next_to_take = 0;
    std::size_t held = kBuffers;  // the buffer with the caller; none at first
    bool ended = false;           // the caller has had the last chunk
    int failure = 0;              // the code of the read that failed
    std::thread thread;
};

ReadAhead::ReadAhead(File& file, std::size_t chunk, std::size_t room)
    : file_(file), chunk_(chunk), room_(room), shared_(std::make_unique<Shared>()) {
    for (auto& b : shared_->buffers) b.bytes.resize(room_ + chunk_);
    shared_->thread = std::thread([this] { run(); });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->changed.notify_all();
    shared_->thread.join();
}

void ReadAhead::run() {
    Shared& s = *shared_;
    for (std::size_t k = 0;; k = (k + 1) % kBuffers) {
        Shared::Buffer& b = s.buffers[k];
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.changed.wait(lock, [&] { return s.stop || !b.full; });
            if (s.stop) return;
        }
        int code = 0;
        const std::size_t got = sys::read(file_.fd_, b.bytes.data() + room_, chunk_, code);
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            b.length = got;
            b.code = code;
            b.full = true;
        }
        s.changed.notify_all();
        // After the end of the file or a failure there is nothing more to read.
        if (got < chunk_) return;
    }
}

std::span<std::uint8_t> ReadAhead::take() {
    Shared& s = *shared_;
    if (int f = seams::fault_for(seams::Op::kRead)) {
        set_io_result(f);
        return {};
    }
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.held < kBuffers) {
        s.buffers[s.held].full = false;
        s.held = kBuffers;
        s.changed.notify_all();
    }
    // After the end of the file or a failure the thread has stopped: nothing more comes, and a
    // failure stays the answer.
    if (s.ended) {
        if (s.failure != 0) set_io_result(s.failure);
        return {};
    }
    Shared::Buffer& b = s.buffers[s.next_to_take];
    s.changed.wait(lock, [&] { return b.full; });
    if (b.length < chunk_ || b.code != 0) s.ended = true;
    if (b.code != 0) {
        s.failure = b.code;
        set_io_result(b.code);
        return {};
    }
    s.held = s.next_to_take;
    s.next_to_take = (s.next_to_take + 1) % kBuffers;
    return {b.bytes.data() + room_, b.length};
}

}  // namespace platform
