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
// Writes a temporary file in the same folder, then renames it over the target,
// so a failed save never leaves a half-written file.
bool SaveFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// A GBK text file as UTF-8 lines; nullopt when unreadable or not GBK.
std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path);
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

// Writes a file as a stream: into a temporary file in the target's folder,
// renamed over the target by Commit, so a failed save never leaves a
// half-written file. A symbolic link is written through to its target, and
// an existing target keeps its mode. Without Commit the temporary file is
// removed.
class TAtomicFileWriter {
public:
    explicit TAtomicFileWriter(const std::filesystem::path& path);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    // False once anything has failed; later writes are ignored.
    bool Ok() const { return fd_ >= 0; }
    bool Write(std::string_view bytes);
    int64_t BytesWritten() const { return written_; }
    bool Commit();

private:
    bool Flush();
    bool WriteThrough(std::string_view bytes);
    void Abandon();

    std::filesystem::path target_, temp_;
    int fd_ = -1;
    std::string buffer_;
    int64_t written_ = 0;
};

} // namespace velquor
