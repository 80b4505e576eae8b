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

std::string ImportedMessage(int64_t count) {
    return "开奖记录导入完毕，本次共成功导入 " + std::to_string(count) + " 条记录！";
}

std::string UnreadableMessage(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return "对不起，文件不存在：" + file.string();
    return "对不起，无法读取文件：" + file.string();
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

// A text that a data line carries and gives back unchanged: no blanks at
// either end, no control characters and no pair of spaces.
bool Writable(std::string_view field) {
    if (field.empty() || field != TrimView(field)) return false;
    for (unsigned char c : field)
        if (c < 0x20 || c == 0x7F) return false;
    return field.find(kSeparator) == std::string_view::npos;
}

// Reads the lines of a GBK text after its first header line in one
// transaction; line returns whether it counts. On a read failure everything
// is rolled back.
TRecordsOutcome ImportLines(TdmLottery& db, const fs::path& file,
                            const std::function<bool(std::string_view)>& line,
                            const std::function<std::string(int64_t)>& message) {
    TRecordsOutcome outcome;
    TLineReader reader(file, kMaxImportBytes);
    if (!reader.IsOpen()) {
        outcome.Message = UnreadableMessage(file);
        return outcome;
    }
    int64_t count = 0;
    bool readFailed = false;
    const bool committed = db.InTransaction([&] {
        bool inSection = false;
        std::string_view raw;
        while (reader.Next(raw)) {
            const std::optional<std::string> text = GbkToUtf8(raw);
            if (!text) continue; // not GBK: no record of this file
            const std::string_view trimmed = TrimView(*text);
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
        error = "对不起，无法写入文件：" + file.string();
    }
    return ok;
}

} // namespace

std::vector<std::string> TDrawRecords::SplitLine(std::string_view line) {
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
        if (f.empty()) f = kNoNumber;
    }
    while (fields.size() < kRecordFields) fields.emplace_back(kNoNumber);
    return fields;
}

std::optional<TDrawRecord> TDrawRecords::ParseFields(const std::vector<std::string>& fields) {
    if (fields.size() < 8) return std::nullopt;
    TDrawRecord r;
    r.LotIssue = fields[0];
    if (fields[1] != kNoNumber) {
        double day = 0;
        if (!TextToDayNumber(fields[1], day)) return std::nullopt;
        r.EndTime = DayNumberToText(day);
    }
    // A lone "0" stands for an empty field: no result has one code only.
    if (fields[2] != kNoNumber) r.Result = fields[2];
    int32_t* numbers[] = {&r.Sale, &r.Count1, &r.Bonus1, &r.Count2, &r.Bonus2};
    for (size_t i = 0; i < std::size(numbers); ++i) {
        const auto n = WholeNumber(fields[3 + i]);
        if (!n) return std::nullopt;
        *numbers[i] = *n;
    }
    return r;
}

std::string TDrawRecords::FormatRecord(const TDrawRecord& r) {
    std::string line = r.LotIssue;
    for (const std::string& f :
         {r.EndTime ? DateOnly(*r.EndTime) : std::string(kNoNumber),
          r.Result.empty() ? std::string(kNoNumber) : r.Result, std::to_string(r.Sale),
          std::to_string(r.Count1), std::to_string(r.Bonus1), std::to_string(r.Count2),
          std::to_string(r.Bonus2)}) {
        line += kSeparator;
        line += f;
    }
    return line;
}

TRecordsOutcome TDrawRecords::Import(TdmLottery& db, const fs::path& file) {
    return ImportLines(
        db, file,
        [&db](std::string_view line) {
            const auto record = ParseFields(SplitLine(line));
            // An issue already present makes the insert fail: it is skipped.
            return record &&
                   db.ExecSql("INSERT INTO FL_Issue(LotIssue, EndTime, Result, Sale, Count1, "
                              "Bonus1, Count2, Bonus2) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                              {record->LotIssue, OptionalText(record->EndTime), record->Result,
                               int64_t{record->Sale}, int64_t{record->Count1},
                               int64_t{record->Bonus1}, int64_t{record->Count2},
                               int64_t{record->Bonus2}});
        },
        ImportedMessage);
}

namespace {

// The export's file and closing message; nothing is written when there is
// nothing to export.
TRecordsOutcome WriteExport(const fs::path& file, const std::vector<std::string>& lines,
                            int64_t count, const std::string& what) {
    TRecordsOutcome outcome;
    outcome.Count = count;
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
    std::vector<std::string> lines{"[" + std::string(LotteryInfo.LotteryName) + "]"};
    const bool read = db.ForEachRow(
        "SELECT LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2 FROM FL_Issue "
        "ORDER BY LotIssue",
        {}, [&](const TDbRow& row) {
            TDrawRecord r;
            r.LotIssue = row.Str(0);
            if (const std::string end = row.Str(1); !end.empty()) r.EndTime = end;
            r.Result = row.Str(2);
            auto clamp = [](int64_t v) {
                return static_cast<int32_t>(std::clamp<int64_t>(
                    v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
            };
            r.Sale = clamp(row.Int(3));
            r.Count1 = clamp(row.Int(4));
            r.Bonus1 = clamp(row.Int(5));
            r.Count2 = clamp(row.Int(6));
            r.Bonus2 = clamp(row.Int(7));
            const bool issueOk = Writable(r.LotIssue) && r.LotIssue.front() != '[';
            const bool resultOk = r.Result.empty() || (Writable(r.Result) && r.Result != kNoNumber);
            std::string line = FormatRecord(r);
            if (issueOk && resultOk && Utf8ToGbk(line)) lines.push_back(std::move(line));
            return true;
        });
    if (!read) {
        outcome.Message = "对不起，读取开奖记录失败：" + db.LastError();
        return outcome;
    }
    return WriteExport(file, lines, static_cast<int64_t>(lines.size()) - 1, "开奖记录");
}

TRecordsOutcome TDrawRecords::ExportCodes(TdmLottery& db, const fs::path& file) {
    TRecordsOutcome outcome;
    std::vector<std::string> lines;
    const bool read =
        db.ForEachRow("SELECT Result FROM FL_Issue ORDER BY LotIssue", {}, [&](const TDbRow& row) {
            std::string result = Trim(row.Str(0));
            if (!result.empty() && Writable(result) && Utf8ToGbk(result))
                lines.push_back(std::move(result));
            return true;
        });
    if (!read) {
        outcome.Message = "对不起，读取开奖记录失败：" + db.LastError();
        return outcome;
    }
    return WriteExport(file, lines, static_cast<int64_t>(lines.size()), "开奖号码");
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
