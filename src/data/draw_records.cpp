#include "data/draw_records.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <system_error>

#include "core/lottery.h"
#include "core/str_util.h"
#include "core/text_codec.h"

namespace velquor {

namespace fs = std::filesystem;

namespace {

constexpr size_t kRecordFields = 12;
constexpr std::string_view kSeparator = "  ";
// A draw history grows by a few hundred lines a year; a file far beyond
// that is no draw-record text (or a device that never ends).
constexpr int64_t kMaxImportBytes = int64_t{64} << 20;

constexpr std::string_view kNoNumber = "0";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Issue numbers a note on left-out issues names.
constexpr size_t kNamedLeftOut = 3;

std::string ImportedMessage(int64_t count) {
    return "开奖记录导入完毕，本次共成功导入 " + std::to_string(count) + " 条记录！";
}

// A file name in a message: control bytes and what is no text never reach
// the terminal or the message box as they are.
std::string Shown(const fs::path& file) {
    return QuoteInput(file.string(), 1000);
}

std::string UnreadableMessage(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return "对不起，文件不存在：" + Shown(file);
    return "对不起，无法读取文件：" + Shown(file);
}

// Why a file is not read at all, before a byte of it is: anything but a
// regular file (a pipe would never end, a device never stop) and a file
// beyond the bound. Empty when it may be read.
std::string ReadRefusal(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status)) return UnreadableMessage(file);
    const auto size = fs::file_size(file, ec);
    if (ec) return UnreadableMessage(file);
    if (size > static_cast<uintmax_t>(kMaxImportBytes))
        return "对不起，文件超过 " + std::to_string(kMaxImportBytes >> 20) + " MB，无法导入：" +
               Shown(file);
    return {};
}

enum class TTextEncoding { Gbk, Utf8 };

// The encoding of the whole text: UTF-8 when it begins with a byte-order
// mark, or when every line is UTF-8 and one is more than ASCII (GBK text
// beyond ASCII is next to never valid UTF-8); GBK otherwise. nullopt when
// it is neither, or when reading fails (then reader.Failed()).
std::optional<TTextEncoding> DetectEncoding(TLineReader& reader) {
    bool first = true, bom = false, utf8 = true, gbk = true, beyondAscii = false;
    std::string_view line;
    while ((utf8 || gbk) && reader.Next(line)) {
        if (first && line.starts_with(kUtf8Bom)) {
            bom = true;
            line.remove_prefix(kUtf8Bom.size());
        }
        first = false;
        if (!beyondAscii)
            for (unsigned char c : line)
                if (c >= 0x80) {
                    beyondAscii = true;
                    break;
                }
        utf8 = utf8 && IsValidUtf8(line);
        gbk = gbk && !bom && IsValidGbk(line);
    }
    if (reader.Failed() || !reader.Rewind()) return std::nullopt;
    if (utf8 && (bom || beyondAscii)) return TTextEncoding::Utf8;
    if (gbk) return TTextEncoding::Gbk;
    return std::nullopt;
}

std::optional<int32_t> WholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

TDbValue OptionalText(const std::optional<std::string>& text) {
    if (!text) return std::monostate{};
    return *text;
}

TDbValue OptionalNumber(const std::optional<int32_t>& number) {
    if (!number) return std::monostate{};
    return int64_t{*number};
}

bool IsNone(std::string_view field) {
    return field.empty() || field == kNoNumber;
}

// A text that a data line carries and gives back unchanged: no blanks at
// either end, no control characters and no pair of spaces.
bool Writable(std::string_view field) {
    if (field.empty() || field != TrimView(field)) return false;
    for (unsigned char c : field)
        if (c < 0x20 || c == 0x7F) return false;
    return field.find(kSeparator) == std::string_view::npos;
}

// Reads the lines of a GBK or UTF-8 text after its first header line in one
// transaction; line returns whether it counts. On a read failure everything
// is rolled back.
TRecordsOutcome ImportLines(TdmLottery& db, const fs::path& file,
                            const std::function<bool(std::string_view)>& line,
                            const std::function<std::string(int64_t)>& message) {
    TRecordsOutcome outcome;
    outcome.Message = ReadRefusal(file);
    if (!outcome.Message.empty()) return outcome;
    TLineReader reader(file, kMaxImportBytes);
    if (!reader.IsOpen()) {
        outcome.Message = UnreadableMessage(file);
        return outcome;
    }
    const std::optional<TTextEncoding> encoding = DetectEncoding(reader);
    if (!encoding) {
        outcome.Message =
            reader.Failed() ? UnreadableMessage(file)
                            : "对不起，文件不是 GBK 或 UTF-8 编码的文本，无法导入：" + Shown(file);
        return outcome;
    }
    int64_t count = 0;
    bool readFailed = false;
    const bool committed = db.InTransaction([&] {
        bool inSection = false, first = true;
        std::string_view raw;
        std::string converted;
        while (reader.Next(raw)) {
            if (first && *encoding == TTextEncoding::Utf8 && raw.starts_with(kUtf8Bom))
                raw.remove_prefix(kUtf8Bom.size());
            first = false;
            // Checked above; a line of a file changed since then is skipped.
            std::string_view text = raw;
            if (*encoding == TTextEncoding::Gbk) {
                std::optional<std::string> utf8 = GbkToUtf8(raw);
                if (!utf8) continue;
                converted = std::move(*utf8);
                text = converted;
            } else if (!IsValidUtf8(raw)) {
                continue;
            }
            const std::string_view trimmed = TrimView(text);
            if (trimmed.empty()) continue;
            if (trimmed.front() == '[') {
                inSection = true;
                continue;
            }
            if (inSection && line(trimmed)) ++count;
        }
        readFailed = reader.Failed();
        return !readFailed;
    });
    if (!committed) {
        outcome.Message =
            readFailed ? UnreadableMessage(file) : "对不起，导入失败：" + db.LastError();
        return outcome;
    }
    outcome.Ok = true;
    outcome.Count = count;
    outcome.Message = message(count);
    return outcome;
}

// Writes the lines as GBK with CR LF through an atomic save; nothing is
// written when there is no line.
bool WriteLines(const fs::path& file, const std::vector<std::string>& lines, std::string& error) {
    TAtomicFile out(file);
    bool ok = out.Open();
    for (size_t i = 0; ok && i < lines.size(); ++i) {
        const auto gbk = Utf8ToGbk(lines[i]);
        ok = gbk && out.Write(*gbk) && out.Write("\r\n");
    }
    ok = ok && out.Finish() && out.Commit();
    if (!ok) {
        out.Abort();
        error = "对不起，无法写入文件：" + Shown(file);
    }
    return ok;
}

} // namespace

std::vector<std::string> TDrawRecords::SplitLine(std::string_view line, TMissingFields missing) {
    const std::string_view none = missing == TMissingFields::Zero ? kNoNumber : std::string_view();
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        // Every pair of spaces ends a field, also where two pairs overlap.
        if (line[i] == ' ' && line[i + 1] == ' ') {
            fields.emplace_back(line.substr(start, i < start ? 0 : i - start));
            start = i + 2;
        }
    }
    fields.emplace_back(start <= line.size() ? line.substr(start) : std::string_view());
    for (auto& f : fields) {
        f = Trim(f);
        if (f.empty()) f = none;
    }
    while (fields.size() < kRecordFields) fields.emplace_back(none);
    return fields;
}

std::optional<TDrawRecord> TDrawRecords::ParseFields(const std::vector<std::string>& fields) {
    if (fields.size() < 8) return std::nullopt;
    TDrawRecord r;
    r.LotIssue = fields[0];
    if (!IsNone(fields[1])) {
        double day = 0;
        if (!TextToDayNumber(fields[1], day)) return std::nullopt;
        r.EndTime = DayNumberToText(day);
    }
    // A lone "0" stands for an empty field: no result has one code only.
    if (!IsNone(fields[2])) r.Result = fields[2];
    std::optional<int32_t>* numbers[] = {&r.Sale, &r.Count1, &r.Bonus1, &r.Count2, &r.Bonus2};
    for (size_t i = 0; i < std::size(numbers); ++i) {
        if (fields[3 + i].empty()) {
            *numbers[i] = std::nullopt;
            continue;
        }
        const auto n = WholeNumber(fields[3 + i]);
        if (!n) return std::nullopt;
        *numbers[i] = *n;
    }
    return r;
}

std::string TDrawRecords::FormatRecord(const TDrawRecord& r) {
    std::string line = r.LotIssue;
    for (const std::string& f : {r.EndTime ? DateOnly(*r.EndTime) : std::string(kNoNumber),
                                 r.Result.empty() ? std::string(kNoNumber) : r.Result}) {
        line += kSeparator;
        line += f;
    }
    // An unknown figure is an empty field, one more space in the run before
    // the next field; those at the end are left off.
    const std::optional<int32_t> numbers[] = {r.Sale, r.Count1, r.Bonus1, r.Count2, r.Bonus2};
    size_t known = std::size(numbers);
    while (known > 0 && !numbers[known - 1]) --known;
    for (size_t i = 0; i < known; ++i) {
        if (!numbers[i]) {
            line += ' ';
            continue;
        }
        line += kSeparator;
        line += std::to_string(*numbers[i]);
    }
    return line;
}

TRecordsOutcome TDrawRecords::Import(TdmLottery& db, const fs::path& file, TMissingFields missing) {
    return ImportLines(
        db, file,
        [&db, missing](std::string_view line) {
            const auto record = ParseFields(SplitLine(line, missing));
            // An issue already present makes the insert fail: it is skipped.
            return record &&
                   db.ExecSql("INSERT INTO FL_Issue(LotIssue, EndTime, Result, Sale, Count1, "
                              "Bonus1, Count2, Bonus2) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                              {record->LotIssue, OptionalText(record->EndTime), record->Result,
                               OptionalNumber(record->Sale), OptionalNumber(record->Count1),
                               OptionalNumber(record->Bonus1), OptionalNumber(record->Count2),
                               OptionalNumber(record->Bonus2)});
        },
        ImportedMessage);
}

namespace {

// Issues an export leaves out: how many, and the first few numbers.
struct TLeftOut {
    int64_t Count = 0;
    std::vector<std::string> Named;
    void Add(const std::string& issue) {
        if (Count++ < static_cast<int64_t>(kNamedLeftOut)) Named.push_back(issue);
    }
    // The note for the user; empty when nothing was left out.
    std::string Note(std::string_view what, std::string_view why) const {
        if (Count == 0) return {};
        std::string note = "注意：有 " + std::to_string(Count) + " 期的" + std::string(what) +
                           "含有" + std::string(why) + "，没有导出（期号";
        for (size_t i = 0; i < Named.size(); ++i)
            note += (i > 0 ? "、“" : "“") + QuoteInput(Named[i], 40) + "”";
        if (Count > static_cast<int64_t>(Named.size())) note += " 等";
        return note + "）！";
    }
};

// The export's file and closing message; nothing is written when there is
// nothing to export.
TRecordsOutcome WriteExport(const fs::path& file, const std::vector<std::string>& lines,
                            int64_t count, const std::string& what, const TLeftOut& leftOut,
                            std::string_view leftOutWhat, std::string_view leftOutWhy) {
    TRecordsOutcome outcome;
    outcome.Count = count;
    outcome.LeftOut = leftOut.Count;
    outcome.Note = leftOut.Note(leftOutWhat, leftOutWhy);
    if (count == 0) {
        outcome.Ok = true;
        outcome.Message = "对不起，本次没有导出任何" + what + "！";
        return outcome;
    }
    if (!WriteLines(file, lines, outcome.Message)) {
        outcome.Count = 0;
        return outcome;
    }
    outcome.Ok = true;
    outcome.Message = what + "导出完毕，本次共成功保存 " + std::to_string(count) + " 条记录！";
    return outcome;
}

} // namespace

TRecordsOutcome TDrawRecords::ExportRecords(TdmLottery& db, const fs::path& file) {
    TRecordsOutcome outcome;
    TLeftOut leftOut;
    std::vector<std::string> lines{"[" + std::string(LotteryInfo.LotteryName) + "]"};
    const bool read = db.ForEachRow(
        "SELECT LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2 FROM FL_Issue "
        "ORDER BY LotIssue",
        {}, [&](const TDbRow& row) {
            TDrawRecord r;
            r.LotIssue = row.Str(0);
            if (const std::string end = row.Str(1); !end.empty()) r.EndTime = end;
            r.Result = row.Str(2);
            auto figure = [&row](int column) -> std::optional<int32_t> {
                if (row.IsNull(column)) return std::nullopt;
                return static_cast<int32_t>(
                    std::clamp<int64_t>(row.Int(column), std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()));
            };
            r.Sale = figure(3);
            r.Count1 = figure(4);
            r.Bonus1 = figure(5);
            r.Count2 = figure(6);
            r.Bonus2 = figure(7);
            const bool issueOk = Writable(r.LotIssue) && r.LotIssue.front() != '[';
            const bool resultOk = r.Result.empty() || (Writable(r.Result) && r.Result != kNoNumber);
            std::string line = FormatRecord(r);
            if (issueOk && resultOk && Utf8ToGbk(line))
                lines.push_back(std::move(line));
            else
                leftOut.Add(r.LotIssue);
            return true;
        });
    if (!read) {
        outcome.Message = "对不起，读取开奖记录失败：" + db.LastError();
        return outcome;
    }
    return WriteExport(file, lines, static_cast<int64_t>(lines.size()) - 1, "开奖记录", leftOut,
                       "期号或开奖结果",
                       "开奖记录文件无法保存的内容（换行等控制字符、相连的两个空格、首尾空格、"
                       "以“[”开头的期号、开奖结果“0”或 GBK 编码以外的字符）");
}

TRecordsOutcome TDrawRecords::ExportCodes(TdmLottery& db, const fs::path& file) {
    TRecordsOutcome outcome;
    TLeftOut leftOut;
    std::vector<std::string> lines;
    const bool read = db.ForEachRow("SELECT LotIssue, Result FROM FL_Issue ORDER BY LotIssue", {},
                                    [&](const TDbRow& row) {
                                        std::string result = Trim(row.Str(1));
                                        if (result.empty()) return true;
                                        if (Writable(result) && Utf8ToGbk(result))
                                            lines.push_back(std::move(result));
                                        else
                                            leftOut.Add(row.Str(0));
                                        return true;
                                    });
    if (!read) {
        outcome.Message = "对不起，读取开奖记录失败：" + db.LastError();
        return outcome;
    }
    return WriteExport(file, lines, static_cast<int64_t>(lines.size()), "开奖号码", leftOut,
                       "开奖结果",
                       "开奖号码文件无法保存的内容（换行等控制字符、相连的两个空格或 GBK "
                       "编码以外的字符）");
}

TRecordsOutcome TMatchRecords::Import(TdmLottery& db, const fs::path& file) {
    return ImportLines(
        db, file,
        [&db](std::string_view line) {
            // The trimmed line may have lost empty names at its end.
            std::vector<std::string> fields = SplitAt(line, '\t');
            if (fields.size() < 2) return false;
            fields.resize(std::max<size_t>(fields.size(), 4));
            const std::string issue = Trim(fields[0]);
            const auto item = WholeNumber(Trim(fields[1]));
            if (issue.empty() || !item || *item < 1 || *item > kMatches) return false;
            std::string host = Trim(fields[2]), visit = Trim(fields[3]);
            if (host.empty()) host = "主队";
            if (visit.empty()) visit = "客队";
            if (db.QueryIsEmpty("SELECT 1 FROM FL_Issue WHERE LotIssue = ?", {issue})) return false;
            // A position already taken makes the insert fail: it is skipped.
            return db.ExecSql(
                "INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam, MatchID, "
                "LotID) VALUES(?, ?, ?, ?, 0, ?)",
                {issue, int64_t{*item}, host, visit, int64_t{LotteryInfo.LotteryID}});
        },
        [](int64_t count) {
            return "对阵表导入完毕，本次共成功导入 " + std::to_string(count) + " 场比赛！";
        });
}

} // namespace velquor
