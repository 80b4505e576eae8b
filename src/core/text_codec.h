// Text at the edge: UTF-8 in memory, GBK (CP936) with CR LF on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquor {

// Conversions fail (nullopt) on bytes that are not valid in the source
// encoding or characters the target encoding lacks.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
bool IsValidUtf8(std::string_view text);

// Splits at CR LF, LF or a lone CR; a final line break does not start a new line.
std::vector<std::string> SplitLines(std::string_view text);
// Joins with CR LF after every line.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Reads a whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// A save that never leaves a half-written file: the bytes go to a temporary
// file beside the target, which Commit renames over it. A symbolic link is
// written through to its target, and a replaced file keeps its mode.
class TAtomicFile {
public:
    explicit TAtomicFile(const std::filesystem::path& target);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Creates the temporary file; false when the folder cannot take it.
    bool Open();
    // Buffered; false once anything has failed, later writes being ignored.
    bool Write(std::string_view bytes);
    bool Ok() const { return fd_ >= 0 && !failed_; }
    int64_t BytesWritten() const { return written_; }
    // Flushes and closes the temporary file; false when anything written was lost.
    bool Finish();
    // Renames the finished temporary file over the target.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abort();

    // The file that is really replaced (the end of a chain of links).
    const std::filesystem::path& Target() const { return target_; }
    bool Failed() const { return failed_; }

private:
    bool Flush();
    bool WriteRaw(std::string_view bytes);

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool failed_ = false;
    bool finished_ = false;
    std::string buffer_;
    int64_t written_ = 0;
};

// Finishes and commits every file, or none: when one cannot be committed,
// the targets already replaced get their old content back.
bool CommitAll(const std::vector<TAtomicFile*>& files);

// The file a path finally names when it is a symbolic link (itself otherwise).
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

// Writes the bytes through a TAtomicFile.
bool SaveFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// A GBK text file as UTF-8 lines; nullopt when unreadable, not GBK, or larger
// than maxBytes (small files of settings and conditions only).
std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path,
                                                     size_t maxBytes = size_t{4} << 20);
// UTF-8 lines written as GBK with CR LF, atomically; false when a line has a
// character GBK lacks or the file cannot be written.
bool WriteGbkLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// True when the bytes are valid GBK; needs no memory of the text's size.
bool IsValidGbk(std::string_view gbk);

// Reads a file line by line through a fixed buffer, so memory grows with the
// longest line, never with the number of lines. Lines end at CR LF, LF or a
// lone CR; the old end-of-file mark 0x1A ends the text. Reading more than
// maxBytes (a device that never ends, a file grown out of bounds) fails.
class TLineReader {
public:
    explicit TLineReader(const std::filesystem::path& path, int64_t maxBytes = INT64_MAX);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The next line without its line break, valid until the next call; false
    // at the end of the text or when reading fails (then Failed()).
    bool Next(std::string_view& line);
    bool Failed() const { return failed_; }
    // Back to the first line.
    bool Rewind();

private:
    bool Fill();
    bool ReadLongLine(std::string_view& line);
    bool ReadSome(char* to, size_t room, size_t& got);

    int fd_ = -1;
    int64_t maxBytes_;
    std::unique_ptr<char[]> buffer_;
    size_t pos_ = 0, end_ = 0;
    int64_t consumed_ = 0; // file bytes read into the buffer so far
    bool eof_ = false, done_ = false, failed_ = false, skipLf_ = false;
    std::unique_ptr<char[]> longLine_; // a line that does not fit the buffer
};

} // namespace velquor
