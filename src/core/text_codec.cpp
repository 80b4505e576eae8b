/*
 * Converts text between GBK (iconv's CP936) and UTF-8, splits and joins lines, and writes files so
 * that a target is replaced whole or not at all. TAtomicFile does the writing: Open creates a
 * temporary file beside the target, Write buffers, Finish flushes and syncs, Commit renames the
 * temporary over the target, and Abort or the destructor deletes it. CommitAll replaces several
 * targets together and can undo earlier renames. TLineReader reads fixed chunks and hands out
 * lines as views.
 */
#include "core/text_codec.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <random>

namespace velquor {

namespace {

// Opens a converter for each call and doubles the output whenever iconv reports it full. Returns
// nullopt when the encodings cannot be opened or the input is invalid or cut off.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t done = 0;
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = out.data() + done;
        size_t dstLeft = out.size() - done;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // done is measured before any resize, so bytes already converted stay in place when the
        // string grows.
        done = out.size() - dstLeft;
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            ok = false; // EILSEQ, EINVAL: invalid or truncated input
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(done);
    return out;
}

} // namespace

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return Convert("UTF-8", "CP936", gbk);
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return std::nullopt;
    return Convert("CP936", "UTF-8", utf8);
}

// Decodes each multi-byte sequence and refuses overlong forms, code points above U+10FFFF, and
// surrogates. For example, C0 80 decodes to 0, which is below the two-byte minimum of 0x80.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs bytes i+1..i+extra, so i + extra must lie inside s.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// CR, LF and CR LF each end a line, and a last line with no end is kept only when non-empty. So
// "a\r\n\nb" gives "a", "", "b", and "a\n" gives just "a".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Every line, the last included, ends with CR LF, so SplitLines gives back the same lines as long
// as none of them holds a CR or LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Follows a chain of links to the file it ends at, so a commit renames over that file and leaves
// the links in place. A relative link is resolved from the link's own folder; an error ends the
// walk at the current path.
std::filesystem::path ResolveLinks(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path at = path;
    for (int hop = 0; hop < 40; ++hop) { // the system's own limit on a chain of links
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) return at;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

namespace {

std::string RandomSuffix() {
    // Each thread has its own generator, seeded once; every call gives 16 hex digits.
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(gen()));
    return buf;
}

// The rename itself reaches the disk only with its folder; a file system
// that cannot sync a folder has nothing more to do.
void SyncFolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A free name beside the target, created exclusively with the target's mode.
int CreateBeside(const std::filesystem::path& target, std::filesystem::path& made) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The name is placed in the target's folder so that the rename stays within one file system.
    // O_EXCL never opens an existing name: a clash retries with a new suffix up to 16 times, and
    // any other error returns -1 at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        made = folder / ("~" + target.filename().string() + "." + RandomSuffix() + ".part");
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The target's present content under a second name beside it: a hard link,
// or a copy where the file system has none.
bool KeepCopy(const std::filesystem::path& target, std::filesystem::path& kept) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 16; ++attempt) {
        kept = folder / ("~" + target.filename().string() + "." + RandomSuffix() + ".old");
        // Only a name clash retries. Any other error, such as a file system without links, falls
        // back to a copy made through a TAtomicFile.
        if (::link(target.c_str(), kept.c_str()) == 0) return true;
        if (errno != EEXIST) break;
    }
    const auto bytes = ReadFileBytes(target);
    if (!bytes) return false;
    TAtomicFile copy(kept);
    return copy.Open() && copy.Write(*bytes) && copy.Commit();
}

} // namespace

TAtomicFile::TAtomicFile(const std::filesystem::path& target) : target_(ResolveLinks(target)) {}

TAtomicFile::~TAtomicFile() {
    Abort();
}

bool TAtomicFile::Open() {
    // Reopening discards any earlier temporary and clears the failed and finished states.
    Abort();
    failed_ = finished_ = false;
    fd_ = CreateBeside(target_, temp_);
    if (fd_ < 0) {
        temp_.clear();
        failed_ = true;
        return false;
    }
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) {
        // A directory cannot be replaced by a file, so Open fails here and removes the new
        // temporary.
        if (S_ISDIR(old.st_mode)) {
            Abort();
            failed_ = true;
            return false;
        }
        // The replacement is the same file to its owner: same mode, same
        // owner where the system lets us keep it.
        (void)::fchown(fd_, old.st_uid, old.st_gid);
        (void)::fchmod(fd_, old.st_mode & 07777);
    }
    return true;
}

namespace {
// Writes are gathered up to this size; a single write at least this large goes straight to the
// file.
constexpr size_t kWriteChunk = size_t{1} << 20;
} // namespace

bool TAtomicFile::WriteRaw(std::string_view bytes) {
    // write may take fewer bytes than asked, so the loop continues from where it stopped. An
    // interruption retries; any other error marks the file failed.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool TAtomicFile::Flush() {
    if (!WriteRaw(buffer_)) return false;
    buffer_.clear();
    return true;
}

// The buffer never grows past kWriteChunk, because a write that would overflow it flushes first.
// For example, with 700 KiB buffered, a 400 KiB write flushes the 700 KiB and then buffers the 400
// KiB.
bool TAtomicFile::Write(std::string_view bytes) {
    if (!Ok() || finished_) return false;
    written_ += static_cast<int64_t>(bytes.size());
    if (buffer_.size() + bytes.size() > kWriteChunk && !Flush()) return false;
    if (bytes.size() >= kWriteChunk) return WriteRaw(bytes);
    buffer_.append(bytes);
    return true;
}

// Finish can be called again and returns the same verdict. A failed flush shows through failed_,
// which WriteRaw sets. fsync runs before close, so the data is on disk before Commit renames.
bool TAtomicFile::Finish() {
    if (finished_) return !failed_;
    if (fd_ < 0) return false;
    if (!failed_) Flush();
    if (::fsync(fd_) != 0) failed_ = true;
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    finished_ = true;
    return !failed_;
}

// On any failure the target is left untouched and the temporary is removed.
bool TAtomicFile::Commit() {
    if (!Finish() || temp_.empty()) {
        Abort();
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        Abort();
        failed_ = true;
        return false;
    }
    // Cleared so that a later Abort or the destructor has no temporary left to remove.
    temp_.clear();
    SyncFolderOf(target_);
    return true;
}

// Abort can be called any number of times and leaves no open descriptor and no temporary file.
void TAtomicFile::Abort() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

// Every file is finished, and so synced, before the first rename, and a failure at that stage
// aborts them all. If a later commit fails, the earlier targets are restored in reverse order: a
// kept old copy is renamed back, and a target that did not exist before is removed.
bool CommitAll(const std::vector<TAtomicFile*>& files) {
    for (TAtomicFile* f : files) {
        if (!f->Finish()) {
            for (TAtomicFile* g : files) g->Abort();
            return false;
        }
    }
    // Each replaced target keeps its old content under a second name until
    // every file is in place.
    struct TUndo {
        std::filesystem::path target, kept;
        bool existed;
    };
    std::vector<TUndo> done;
    auto rollBack = [&done] {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (it->existed)
                ::rename(it->kept.c_str(), it->target.c_str());
            else
                ::unlink(it->target.c_str());
        }
    };
    for (size_t i = 0; i < files.size(); ++i) {
        TAtomicFile* f = files[i];
        TUndo undo{f->Target(), {}, false};
        struct stat st {};
        // The last rename either happens or leaves its target alone, so only
        // the targets before it need their old content kept.
        if (i + 1 < files.size() && ::stat(undo.target.c_str(), &st) == 0) {
            if (!KeepCopy(undo.target, undo.kept)) {
                // Aborting starts at i, f included, because f is not yet committed.
                for (size_t k = i; k < files.size(); ++k) files[k]->Abort();
                rollBack();
                return false;
            }
            undo.existed = true;
        }
        if (!f->Commit()) {
            if (undo.existed) ::unlink(undo.kept.c_str());
            for (size_t k = i + 1; k < files.size(); ++k) files[k]->Abort();
            rollBack();
            return false;
        }
        done.push_back(std::move(undo));
    }
    for (const auto& d : done)
        if (d.existed) ::unlink(d.kept.c_str());
    return true;
}

bool SaveFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    TAtomicFile file(path);
    return file.Open() && file.Write(bytes) && file.Commit();
}

std::optional<std::vector<std::string>> ReadGbkLines(const std::filesystem::path& path,
                                                     size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size limit is checked before anything is read, and a size that cannot be read also gives
    // nullopt.
    if (ec || size > maxBytes) return std::nullopt;
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    const auto text = GbkToUtf8(*bytes);
    if (!text) return std::nullopt;
    return SplitLines(*text);
}

bool WriteGbkLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    const auto gbk = Utf8ToGbk(JoinLinesCrLf(lines));
    if (!gbk) return false;
    return SaveFileAtomic(path, *gbk);
}

bool IsValidGbk(std::string_view gbk) {
    if (std::all_of(gbk.begin(), gbk.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    iconv_t cd = iconv_open("UTF-8", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // The converted text is discarded; only whether iconv accepts all the input matters. So E2BIG
    // just means this scratch buffer is full, and the loop converts on.
    char out[4096];
    char* src = const_cast<char*>(gbk.data());
    size_t srcLeft = gbk.size();
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = out;
        size_t dstLeft = sizeof out;
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) &&
            errno != E2BIG) {
            ok = false; // invalid or truncated input
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

namespace {

constexpr size_t kReadChunk = size_t{1} << 20;

// Returns the first CR, LF or 0x1A byte in [from, to), or to when there is none.
size_t FindLineEnd(const char* p, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (p[i] == '\n' || p[i] == '\r' || p[i] == '\x1A') return i;
    return to;
}

} // namespace

TLineReader::TLineReader(const std::filesystem::path& path, int64_t maxBytes)
    : maxBytes_(maxBytes) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The buffer exists only when the file opened; while fd_ is negative, Next returns false.
    if (fd_ >= 0) buffer_ = std::make_unique<char[]>(kReadChunk);
}

TLineReader::~TLineReader() {
    if (fd_ >= 0) ::close(fd_);
}

// Restarts at the first byte with all state and the byte count cleared, so maxBytes again covers
// the whole file.
bool TLineReader::Rewind() {
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    pos_ = end_ = 0;
    consumed_ = 0;
    eof_ = done_ = failed_ = skipLf_ = false;
    longLine_.reset();
    return true;
}

// consumed_ counts every byte read from the file, and going past maxBytes_ fails the reader for
// good. A read of 0 bytes marks the end of the file.
bool TLineReader::ReadSome(char* to, size_t room, size_t& got) {
    got = 0;
    ssize_t n;
    do {
        n = ::read(fd_, to, room);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        failed_ = true;
        return false;
    }
    got = static_cast<size_t>(n);
    consumed_ += n;
    if (consumed_ > maxBytes_) {
        failed_ = true;
        return false;
    }
    if (n == 0) eof_ = true;
    return true;
}

// Moves the unread rest to the front of the buffer and reads behind it.
bool TLineReader::Fill() {
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    size_t got;
    if (!ReadSome(buffer_.get() + end_, kReadChunk - end_, got)) return false;
    end_ += got;
    return true;
}

// Returns each line without its end, as a view valid only until the next call. A 0x1A byte ends
// the text; the line before it, like a last line with no end, is returned only when non-empty.
bool TLineReader::Next(std::string_view& line) {
    longLine_.reset();
    if (fd_ < 0 || done_ || failed_) return false;
    if (skipLf_) { // the LF of a CR LF may come with the next read
        if (pos_ == end_ && !eof_ && !Fill()) return false;
        if (pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
        skipLf_ = false;
    }
    size_t scanned = pos_;
    for (;;) {
        const size_t i = FindLineEnd(buffer_.get(), scanned, end_);
        if (i < end_) {
            line = std::string_view(buffer_.get() + pos_, i - pos_);
            if (buffer_[i] == '\x1A') {
                done_ = true;
                pos_ = i;
                return !line.empty();
            }
            // The LF of a CR LF may be the next byte, so it is skipped at the start of the next
            // call.
            skipLf_ = buffer_[i] == '\r';
            pos_ = i + 1;
            return true;
        }
        if (eof_) {
            done_ = true;
            line = std::string_view(buffer_.get() + pos_, end_ - pos_);
            pos_ = end_;
            return !line.empty();
        }
        // The whole buffer holds one unfinished line, and the buffer cannot grow, so the line is
        // read separately.
        if (pos_ == 0 && end_ == kReadChunk) return ReadLongLine(line);
        const size_t seen = end_ - pos_;
        if (!Fill()) return false;
        // Fill moved the unread bytes to the front, so the part already searched now ends at seen.
        scanned = seen;
    }
}

// The buffer is full without a line end: the line is found by reading on,
// then read whole into memory of its exact size.
bool TLineReader::ReadLongLine(std::string_view& line) {
    // pos_ is 0 here, so this is the file offset of the line's first byte.
    const int64_t start = consumed_ - static_cast<int64_t>(end_);
    int64_t length = static_cast<int64_t>(end_);
    char terminator = 0;
    for (;;) {
        size_t got;
        // Chunks after the first are only scanned for the line end; pread below reads their bytes
        // again.
        if (!ReadSome(buffer_.get(), kReadChunk, got)) return false;
        pos_ = 0;
        end_ = got;
        if (got == 0) break; // the last line of the file
        const size_t i = FindLineEnd(buffer_.get(), 0, got);
        length += static_cast<int64_t>(i);
        if (i < got) {
            terminator = buffer_[i];
            // The buffer keeps the chunk that holds the line end, and pos_ moves past it so that
            // Next continues from there.
            pos_ = terminator == '\x1A' ? i : i + 1;
            break;
        }
    }
    try {
        longLine_.reset(new char[static_cast<size_t>(length)]);
    } catch (const std::bad_alloc&) {
        failed_ = true;
        return false;
    }
    for (int64_t done = 0; done < length;) {
        // pread reads at an offset without moving the file position that the next chunk read
        // relies on, and it adds nothing to consumed_.
        const ssize_t n =
            ::pread(fd_, longLine_.get() + done, static_cast<size_t>(length - done), start + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        done += n;
    }
    done_ = terminator == '\x1A' || terminator == 0;
    skipLf_ = terminator == '\r';
    line = std::string_view(longLine_.get(), static_cast<size_t>(length));
    return true;
}

} // namespace velquor
