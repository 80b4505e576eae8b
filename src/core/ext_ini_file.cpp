/*
 * Holds an INI-style file as one UTF-8 string of lines plus the start offset of each line, loaded
 * from GBK on disk and saved back as GBK with CR LF. Load streams the file in 64 KiB pieces and
 * splits lines at CR, LF or CR LF. It keeps ASCII lines as they are and converts the others
 * through one iconv descriptor, counting and leaving out damaged lines. Reads find a header by
 * case-insensitive name and scan its body up to the next empty line or header. Every edit keeps
 * text_ and starts_ in step, and writes save at once while AutoSave is set.
 */
#include "core/ext_ini_file.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case is ignored for ASCII letters only, and the line must be exactly "[" + section + "]" with no
// blanks, so "[Plan]" matches "plan".
bool IsHeaderOf(std::string_view line, std::string_view section) {
    if (line.size() != section.size() + 2 || line.front() != '[' || line.back() != ']')
        return false;
    for (size_t i = 0; i < section.size(); ++i)
        if (UpperAscii(line[i + 1]) != UpperAscii(section[i])) return false;
    return true;
}

// An empty line ends a section body just as the next header does.
bool EndsBody(std::string_view line) {
    return line.empty() || line[0] == '[';
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// One conversion descriptor for all the lines of a file.
class TConverter {
public:
    TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~TConverter() {
        if (Usable()) iconv_close(cd_);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    // Appends the converted text to out; false, with out as it was, when
    // the input is not valid in the source encoding. room: the output size
    // expected for the input, grown when it is not enough.
    bool Append(std::string_view in, std::string& out, size_t room) {
        if (!Usable()) return false;
        // Resets the shift state so that each call converts its input from scratch.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const size_t at = out.size();
        out.resize(at + room);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t done = at;
        for (;;) {
            char* dst = out.data() + done;
            size_t dstLeft = out.size() - done;
            const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            done = out.size() - dstLeft;
            if (r != static_cast<size_t>(-1)) break;
            // On E2BIG the buffer grows by three bytes per unread input byte plus eight, and the
            // loop goes on from done. Any other error, such as invalid or incomplete input,
            // restores out to its old size.
            if (errno != E2BIG) {
                out.resize(at);
                return false;
            }
            out.resize(out.size() + srcLeft * 3 + 8);
        }
        // Cuts off the room that was not used.
        out.resize(done);
        return true;
    }

private:
    // iconv_open gives (iconv_t)-1 when the conversion is not available, and then every Append
    // fails.
    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

} // namespace

TExtIniFile::TExtIniFile(fs::path fileName) : fileName_(std::move(fileName)) {
    Load();
}

// A refusal drops every line read so far. starts_ keeps its leading 0 so that LineCount is 0.
void TExtIniFile::Refuse(std::string reason) {
    text_ = std::string();
    starts_ = {0};
    skipped_ = 0;
    refused_ = true;
    loadError_ = std::move(reason);
}

void TExtIniFile::AppendLine(std::string_view line) {
    text_.append(line);
    // Each line adds its end offset, which is also the start of the next line.
    starts_.push_back(text_.size());
}

// The file is read in pieces and converted a line at a time, so memory holds
// the lines kept and little else.
void TExtIniFile::Load() {
    std::error_code ec;
    // A path that is not a regular file is not an error: the object stays empty and LoadError
    // stays empty.
    if (!fs::is_regular_file(fileName_, ec)) return;
    const std::string tooLarge = "文件超过 " + std::to_string(kMaxFileSize >> 20) + " MB";
    const std::string tooMany = "文件超过 " + std::to_string(kMaxLineCount) + " 行";
    const auto size = fs::file_size(fileName_, ec);
    if (ec) return Refuse("文件无法读取");
    if (size > kMaxFileSize) return Refuse(tooLarge);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName_.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) return Refuse("文件无法读取");
    // Converted Chinese text takes about half again as many bytes in UTF-8 as in GBK, hence the
    // extra half.
    text_.reserve(size + size / 2 + 16);

    TConverter gbk("UTF-8", "CP936");
    constexpr size_t kElsewhere = std::string::npos;
    size_t lineNo = 0, firstBad = 0;
    const char* firstReason = "";
    // One line of the file, either elsewhere or already at the end of text_
    // from at on (a line read in several pieces). False when the file has
    // more lines than any file of the program.
    auto take = [&](std::string_view raw, size_t at) {
        // The count is checked first, so line kMaxLineCount + 1 refuses the file.
        if (++lineNo > kMaxLineCount) return false;
        const char* reason = nullptr;
        for (unsigned char c : raw) {
            // Any byte below 0x20 other than tab and 0x07 marks the line as damaged.
            if (c < 0x20 && c != '\t' && c != 0x07) {
                reason = "含有非文本字符";
                break;
            }
        }
        const bool header = !raw.empty() && raw[0] == '[';
        // A clean ASCII line needs no conversion; a line already at the end of text_ only gets its
        // end offset.
        if (!reason && IsAscii(raw)) {
            if (at == kElsewhere) text_.append(raw);
            starts_.push_back(text_.size());
            return true;
        }
        std::string moved;
        // A pending line sits at the end of text_, exactly where the converted text must go. Its
        // bytes are therefore copied out first and text_ is cut back to at; a damaged pending line
        // is simply cut.
        if (at != kElsewhere) {
            if (!reason) moved.assign(raw);
            text_.resize(at);
            raw = moved;
        }
        if (!reason) {
            if (gbk.Append(raw, text_, raw.size() + raw.size() / 2 + 8)) {
                starts_.push_back(text_.size());
                return true;
            }
            reason = "不是 GBK 编码的文本";
        }
        // Only the first damaged line's number and reason are kept for LoadError; later ones are
        // just counted.
        if (++skipped_ == 1) {
            firstBad = lineNo;
            firstReason = reason;
        }
        // A damaged header still leaves an empty line, which ends the section before it.
        if (header) AppendLine({});
        return true;
    };

    std::string chunk(1 << 16, '\0');
    // Where a line that runs on from an earlier piece begins in text_: its
    // bytes wait there, so that a long line of plain text is held once.
    size_t pending = kElsewhere;
    uintmax_t total = 0;
    bool afterCr = false;
    for (;;) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (n == 0) break;
        total += n;
        // The running total bounds the read again, in case more bytes arrive than file_size
        // reported.
        if (total > kMaxFileSize) return Refuse(tooLarge);
        // A CR that ended the previous piece pairs with an LF at the start of this one, so a CR LF
        // split across two reads makes one line break.
        size_t start = afterCr && chunk[0] == '\n' ? 1 : 0;
        afterCr = false;
        for (size_t i = start; i < n; ++i) {
            const char c = chunk[i];
            if (c != '\r' && c != '\n') continue;
            const std::string_view piece(chunk.data() + start, i - start);
            bool more;
            // With no pending line, the piece is taken straight from chunk. Otherwise it is
            // appended to the waiting bytes and the whole line is taken from text_.
            if (pending == kElsewhere) {
                more = take(piece, kElsewhere);
            } else {
                text_.append(piece);
                more = take(std::string_view(text_).substr(pending), pending);
                pending = kElsewhere;
            }
            if (!more) return Refuse(tooMany);
            if (c == '\r') {
                if (i + 1 == n)
                    afterCr = true;
                else if (chunk[i + 1] == '\n')
                    ++i;
            }
            start = i + 1;
        }
        // The unfinished tail waits in text_ as raw bytes. pending is set only on the first piece
        // of such a line, so it marks where the line begins.
        if (start < n) {
            if (pending == kElsewhere) pending = text_.size();
            text_.append(chunk.data() + start, n - start);
        }
    }
    if (std::ferror(file.get())) return Refuse("文件无法读取");
    // A last line without a line break is still pending here.
    if (pending != kElsewhere && !take(std::string_view(text_).substr(pending), pending))
        return Refuse(tooMany);
    if (skipped_ > 0) {
        loadError_ = "第 " + std::to_string(firstBad) + " 行" + firstReason;
        if (skipped_ > 1) loadError_ += "，共 " + std::to_string(skipped_) + " 行无法读取";
    }
}

std::vector<std::string> TExtIniFile::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(LineCount());
    for (size_t i = 0; i < LineCount(); ++i) lines.emplace_back(Line(i));
    return lines;
}

void TExtIniFile::ReplaceLine(size_t i, std::string_view line) {
    // The new text takes line i's place, and every later start shifts by the difference in length.
    const size_t old = starts_[i + 1] - starts_[i];
    text_.replace(starts_[i], old, line);
    for (size_t k = i + 1; k < starts_.size(); ++k) starts_[k] = starts_[k] - old + line.size();
}

void TExtIniFile::InsertLine(size_t i, std::string_view line) {
    text_.insert(starts_[i], line);
    // The new line starts where line i started. That start is duplicated and every start after it
    // moves by the line's length, so the new line becomes i and the old one i + 1.
    starts_.insert(starts_.begin() + static_cast<ptrdiff_t>(i), starts_[i]);
    for (size_t k = i + 1; k < starts_.size(); ++k) starts_[k] += line.size();
}

void TExtIniFile::EraseLines(size_t from, size_t to) {
    // Erases lines [from, to). After the shift, the start that was at to becomes the old start of
    // from.
    const size_t bytes = starts_[to] - starts_[from];
    text_.erase(starts_[from], bytes);
    starts_.erase(starts_.begin() + static_cast<ptrdiff_t>(from),
                  starts_.begin() + static_cast<ptrdiff_t>(to));
    for (size_t k = from; k < starts_.size(); ++k) starts_[k] -= bytes;
}

long TExtIniFile::FindHeader(std::string_view section) const {
    for (size_t i = 0; i < LineCount(); ++i)
        if (IsHeaderOf(Line(i), section)) return static_cast<long>(i);
    return -1;
}

// For a header on the last line this gives h + 1, an empty body.
size_t TExtIniFile::BodyEnd(size_t h) const {
    size_t i = h + 1;
    while (i < LineCount() && !EndsBody(Line(i))) ++i;
    return i;
}

std::string TExtIniFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    const long h = FindHeader(section);
    if (h < 0) return std::string(def);
    // The key must begin its line exactly, with no blanks before "=", and the first such line in
    // the body wins.
    const std::string prefix = std::string(key) + "=";
    const size_t end = BodyEnd(static_cast<size_t>(h));
    for (size_t i = static_cast<size_t>(h) + 1; i < end; ++i)
        if (StartsWith(Line(i), prefix)) return std::string(Line(i).substr(prefix.size()));
    return std::string(def);
}

void TExtIniFile::ReadSection(std::string_view section, std::vector<std::string>& keys) const {
    for (const auto& entry : ReadSectionValues(section)) keys.emplace_back(entry.Name);
}

std::vector<TIniEntry> TExtIniFile::ReadSectionValues(std::string_view section) const {
    std::vector<TIniEntry> entries;
    std::error_code ec;
    // Unlike ReadString, this gives nothing when the file is not on disk, even if lines are held
    // in memory.
    if (!fs::is_regular_file(fileName_, ec)) return entries;
    const long h = FindHeader(section);
    if (h < 0) return entries;
    const size_t end = BodyEnd(static_cast<size_t>(h));
    // A line begins with name + "=" exactly when its own first "=" ends that
    // name, so the first line of each name holds the value ReadString gives.
    const size_t body = static_cast<size_t>(h) + 1;
    std::unordered_map<std::string_view, std::string_view> first;
    first.reserve(end - body);
    entries.reserve(end - body);
    bool unnamed = false;
    for (size_t i = body; i < end; ++i) {
        const std::string_view line = Line(i);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            unnamed = true;
            entries.push_back({});
            continue;
        }
        // emplace keeps the first value of a repeated name, so every entry of that name carries
        // the first value. The views point into text_.
        const auto it = first.emplace(line.substr(0, eq), line.substr(eq + 1)).first;
        entries.push_back({it->first, it->second});
    }
    // A line without "=" has the empty name, whose value may come later.
    if (const auto it = first.find(std::string_view()); unnamed && it != first.end())
        for (auto& e : entries)
            if (e.Name.empty()) e.Value = it->second;
    return entries;
}

void TExtIniFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::string prefix = std::string(key) + "=";
    const long h = FindHeader(section);
    // A missing section is appended at the end of the file as a header followed by the key line.
    if (LineCount() == 0 || h < 0) {
        AppendLine("[" + std::string(section) + "]");
        AppendLine(keyLine);
    } else {
        // Replaces the first matching key line in the body. Otherwise it inserts before the empty
        // line or header that ends the body, or appends when the body runs to the end of the file.
        for (size_t i = static_cast<size_t>(h) + 1;; ++i) {
            if (i == LineCount()) {
                AppendLine(keyLine);
                break;
            }
            if (StartsWith(Line(i), prefix)) {
                ReplaceLine(i, keyLine);
                break;
            }
            if (EndsBody(Line(i))) {
                InsertLine(i, keyLine);
                break;
            }
        }
    }
    if (AutoSave) Save();
}

void TExtIniFile::WriteStrings(std::string_view section,
                               const std::vector<std::pair<std::string, std::string>>& entries) {
    if (entries.empty()) return;
    // AutoSave is held off so that the whole batch saves once at the end.
    const bool autoSave = AutoSave;
    AutoSave = false;
    size_t next = 0;
    long h = FindHeader(section);
    // When the section is missing, the first entry creates it, which also gives a header to find.
    if (LineCount() == 0 || h < 0) {
        WriteString(section, entries[0].first, entries[0].second);
        h = FindHeader(section);
        next = 1;
    }
    const size_t body = static_cast<size_t>(h) + 1;
    const size_t end = BodyEnd(static_cast<size_t>(h));
    // Where each name's line is: an old body line (below end) or a new one.
    std::unordered_map<std::string, size_t> at;
    // Only the first line of each name is recorded, since that is the line ReadString sees.
    for (size_t i = body; i < end; ++i) {
        const std::string_view line = Line(i);
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos) at.emplace(std::string(line.substr(0, eq)), i);
    }
    std::vector<std::string> replaced(end - body), added;
    std::vector<bool> isReplaced(end - body, false);
    for (; next < entries.size(); ++next) {
        const auto& [key, value] = entries[next];
        // A key with "=" or a leading "[" stops the batch. It and every entry after it go through
        // WriteString one at a time once the gathered entries are written.
        if (key.find('=') != std::string::npos || StartsWith(key, "[")) {
            // Such a key could match other lines: write what is gathered, then it alone.
            break;
        }
        std::string keyLine = key + "=" + value;
        if (const auto it = at.find(key); it != at.end()) {
            // Positions below end are old body lines to replace. Positions at end or above index
            // added, so a repeated new key overwrites its own earlier added line.
            if (it->second < end) {
                replaced[it->second - body] = std::move(keyLine);
                isReplaced[it->second - body] = true;
            } else {
                added[it->second - end] = std::move(keyLine);
            }
        } else {
            at.emplace(key, end + added.size());
            added.push_back(std::move(keyLine));
        }
    }
    // The content is rebuilt once: lines before end with their replacements, then the added lines,
    // then the rest. Added lines thus land where InsertLine would put them, before the line that
    // ends the body.
    std::string text;
    std::vector<size_t> starts;
    text.reserve(text_.size());
    starts.reserve(starts_.size() + added.size());
    starts.push_back(0);
    auto put = [&](std::string_view line) {
        text.append(line);
        starts.push_back(text.size());
    };
    for (size_t i = 0; i < end; ++i)
        put(i >= body && isReplaced[i - body] ? std::string_view(replaced[i - body]) : Line(i));
    for (const auto& line : added) put(line);
    for (size_t i = end; i < LineCount(); ++i) put(Line(i));
    text_ = std::move(text);
    starts_ = std::move(starts);
    for (; next < entries.size(); ++next)
        WriteString(section, entries[next].first, entries[next].second);
    AutoSave = autoSave;
    if (AutoSave) Save();
}

void TExtIniFile::EraseSection(std::string_view section) {
    const long h = FindHeader(section);
    if (h < 0) return;
    size_t end = static_cast<size_t>(h) + 1;
    while (end < LineCount() && (Line(end).empty() || Line(end)[0] != '[')) ++end;
    EraseLines(static_cast<size_t>(h), end);
    Save();
}

void TExtIniFile::SetText(std::string_view text) {
    text_.clear();
    starts_ = {0};
    // Each piece SplitLines gives becomes one line.
    for (const auto& line : SplitLines(text)) AppendLine(line);
}

bool TExtIniFile::Save() {
    saveError_.clear();
    // A file marked by KeepFileAsItIs is never written.
    if (!keepMessage_.empty()) {
        saveError_ = keepMessage_;
        return false;
    }
    // GBK is never longer than the UTF-8 it comes from.
    std::string gbk;
    // The extra two bytes per line are for CR LF.
    gbk.reserve(text_.size() + 2 * LineCount());
    TConverter encoder("CP936", "UTF-8");
    bool ok = true;
    for (size_t i = 0; i < LineCount() && ok; ++i) {
        const std::string_view line = Line(i);
        if (IsAscii(line))
            gbk.append(line);
        else
            ok = IsValidUtf8(line) && encoder.Append(line, gbk, line.size() + 8);
        gbk += "\r\n";
    }
    if (!ok || !SaveFileAtomic(fileName_, gbk)) {
        saveError_ = "对不起，无法写入文件：" + QuoteInput(fileName_.string(), 1000);
        return false;
    }
    return true;
}

} // namespace velquor
