// Files in the style of the run time: assign a name, open, read and write records or byte
// counts, with a pending result code instead of exceptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// The pending I/O result: a failing operation leaves its code; io_result() reads and
// clears it. The first failure stays pending until it is read.
int io_result();
void set_io_result(int code);

// Process-wide mode for opening existing files: 0 read-only, 2 read/write (the default).
void set_file_mode(int mode);
int file_mode();

class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Name the file (a Windows path, resolved at open time against the then current
    // directory). Closes nothing.
    void assign(const std::string& win_path);
    const std::string& name() const { return name_; }

    // Open an existing file with the given record size, in the file mode. Reading takes a
    // shared lock, writing an exclusive one; a conflicting lock elsewhere gives 32.
    void reset(std::uint32_t record_size = 128);
    // The same with an explicit mode (0 read-only, 2 read/write) instead of the file mode.
    void reset(std::uint32_t record_size, int mode);
    // Create the file, or truncate an existing one, for reading and writing.
    void rewrite(std::uint32_t record_size = 128);
    // Create the file for reading and writing only when nothing of that name exists;
    // an existing file or folder is left alone and gives 80 (file exists).
    void create_new(std::uint32_t record_size = 128);

    bool is_open() const { return fd_ >= 0; }
    std::uint32_t record_size() const { return rec_; }

    // One record into buf. A short read keeps what was read, leaves the rest of buf
    // untouched and sets 100. Returns the bytes read.
    std::size_t read(void* buf);
    // One record from buf; a short write sets 101 (112 when the disk is full).
    void write(const void* buf);

    // count records; *done receives the whole records transferred. A short transfer is
    // no error when done is given (as the run time's block read and block write do).
    void block_read(void* buf, std::size_t count, std::size_t* done = nullptr);
    void block_write(const void* buf, std::size_t count, std::size_t* done = nullptr);

    // The pieces one after the other, in as few writes as the system allows; counts as one
    // write per piece. *done receives the pieces that reached the file whole; a failure
    // leaves its code pending (a short write 101).
    void write_pieces(const std::span<const std::uint8_t>* pieces, std::size_t count,
                      std::size_t* done);
    // Copy up to count bytes from the current position of this file to the current position
    // of target (in the kernel where it can). *read receives the bytes taken from this file,
    // *written those that reached target; a failure leaves its code pending and the result
    // names the end that failed.
    enum class CopyEnd { kNone, kSource, kTarget };
    CopyEnd copy_to(File& target, std::size_t count, std::size_t* read, std::size_t* written);

    // Write what the system still holds of this file through to the disk. A file open for
    // reading only gives 5.
    void flush();
    // Starts writing what the system holds of this file to the disk and returns at once: a
    // later flush then finds less to wait for. Promises nothing (no result is left).
    void start_flush();

    // Last-write time in the system's file time: 100-nanosecond steps since 1 January 1601
    // (UTC). The getter gives 0 and leaves its code on failure; setting needs a file open
    // for writing (else 5) and must follow the last write, as any write sets the time anew.
    std::int64_t last_write_time();
    void set_last_write_time(std::int64_t file_time);

    // For a copy of source, both open: this file loses the rights of its group and of others
    // that source lacks (a link's target's, where source was opened through a link), so that
    // the copy is never more open than what it copies.
    void limit_permissions_to(File& source);

    void seek(std::int64_t record);
    std::int64_t size();      // in whole records
    std::int64_t position();  // in records
    bool eof();
    void close();
    // Delete the assigned file; the file must be closed.
    void erase();

private:
    friend class ReadAhead;  // reads through the handle on its thread
    bool check_open();
    // Closes what is open and takes the record size of the next open.
    void start_open(std::uint32_t record_size);
    std::string name_;
    int fd_ = -1;
    std::uint32_t rec_ = 128;
    bool writable_ = false;
};

// Reading ahead, for one long run through a file: a thread of its own reads the file on from
// its current position, chunk bytes at a time, into a few buffers, while the caller works on
// what it has taken. take() hands the chunks out in order. Every chunk taken counts as one
// read of the file, and faults and the dead stop of the seams apply there, in the caller's
// thread: a run counts the same operations whatever the thread has read meanwhile. The file
// must not be used otherwise while this object lives; where its position is then is not said.
class ReadAhead {
public:
    // room bytes before each chunk are the caller's, e.g. to put what is left of the previous
    // chunk in front of the next one.
    ReadAhead(File& file, std::size_t chunk, std::size_t room);
    ~ReadAhead();  // stops the thread and waits for its read
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next chunk, with the room before it (data() - room is the caller's to write); the
    // chunk taken before is given back to the thread. Shorter than chunk only at the end of
    // the file (empty there) or on a failure, whose code is left pending; a chunk that
    // failed is not read again.
    std::span<std::uint8_t> take();
    std::size_t room() const { return room_; }

private:
    struct Shared;
    void run();
    File& file_;
    std::size_t chunk_, room_;
    std::unique_ptr<Shared> shared_;
};

// Folders and names. Each sets the pending result as the run time does.
void make_directory(const std::string& win_path);
void remove_directory(const std::string& win_path);
// True when a file (not a folder) of that name exists. Leaves no pending result.
bool file_exists(const std::string& win_path);
// Delete a file; true on success. Leaves no pending result.
bool delete_file(const std::string& win_path);

// Rename a closed file, replacing a file of the new name, as one step that either happens
// whole or not at all, and write the change through to the disk. Without write_through the
// change reaches the disk with the next flush_directory of the folder (several renames in a
// folder, one flush). Both names lie in the same
// folder or at least on the same drive (else 17). Returns the result code and leaves no
// pending result: 2 source missing, 3 folder or drive missing, 5 source or target a folder,
// target read-only or open elsewhere, 19 folder write-protected, 32 source open elsewhere
// (either also in this process), 123 invalid name.
int rename_file(const std::string& from_win_path, const std::string& to_win_path,
                bool write_through = true);

// Write a folder's entries (names created, renamed or deleted in it) through to the disk.
// Returns the result code and leaves no pending result: 3 folder or drive missing, 21.
int flush_directory(const std::string& win_path);

// Host path of a Windows path whose final component may be missing; empty on error.
std::string host_path(const std::string& win_path);
// The same as a person finds it on the host: the links on its way resolved (a drive's
// entry to the folder it points to), as far as it exists.
std::string real_host_path(const std::string& win_path);

}  // namespace platform
