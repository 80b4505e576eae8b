// The draw-record text (开奖记录) that the maintenance window imports and
// exports, the result-code export (开奖号码), and the match-table text the
// starting history of a new program folder comes in.
//
// Draw records: GBK, CR LF; a header "[" lottery name "]", then one issue a
// line with the fields issue, closing date ("yyyy-mm-dd"), result, sales,
// first-prize count and amount, second-prize count and amount, separated by
// two spaces. Reading also takes LF-only lines and UTF-8 text (with or
// without a byte-order mark) and ignores lines before the first header.
//
// Match records: GBK, CR LF; a header line in brackets, then one match a line:
// issue, position on the ticket (1 to 14), home team, away team, separated by
// one TAB.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ado_base.h"

namespace velquor {

// What an import or export did: the records it counted and the closing
// message. Ok is false when the file could not be read or written; nothing
// is changed then.
struct TRecordsOutcome {
    bool Ok = false;
    int64_t Count = 0;
    std::string Message;
    // Issues an export had to leave out, and the note that says how many and
    // why; empty when none was.
    int64_t LeftOut = 0;
    std::string Note;
};

// How the empty and missing fields of a data line read: as "0", as the
// format has always had it, or as figures nobody knows (the starting
// history, whose source has no sales or prizes).
enum class TMissingFields { Zero, Unknown };

// One data line of a draw-record text as the database takes it; a figure
// that is none is stored as null.
struct TDrawRecord {
    std::string LotIssue;
    std::optional<std::string> EndTime; // stored date text; none for "0"
    std::string Result;                 // empty for "0"
    std::optional<int32_t> Sale = 0, Count1 = 0, Bonus1 = 0, Count2 = 0, Bonus2 = 0;
};

class TDrawRecords {
public:
    // The fields of a trimmed data line: it is cut at every pair of spaces,
    // so a run of n spaces leaves n - 2 empty fields between its neighbours;
    // an empty field becomes "0" and the list is filled up to 12 with "0"
    // (with TMissingFields::Unknown both stay empty).
    static std::vector<std::string> SplitLine(std::string_view line,
                                              TMissingFields missing = TMissingFields::Zero);
    // The record of a line's fields; nullopt when the closing date is not a
    // date (nor "0") or a number field is no whole number in range. An empty
    // number field is a figure nobody knows.
    static std::optional<TDrawRecord> ParseFields(const std::vector<std::string>& fields);

    // Adds every issue of the file that the database does not hold yet, in
    // one transaction; issues already there stay as they are and are not
    // counted, nor are lines that do not parse. Only a regular file of at
    // most 64 MB that is GBK or UTF-8 text is read; anything else is refused
    // before a record is added.
    static TRecordsOutcome Import(TdmLottery& db, const std::filesystem::path& file,
                                  TMissingFields missing = TMissingFields::Zero);
    // Every issue in issue order. An empty result and a missing closing date
    // are written as "0", which reads back as empty; a figure the database
    // does not hold is an empty field, left off at the end of the line. An
    // issue whose texts would not read back unchanged (line breaks, double
    // spaces, blanks at either end, characters GBK lacks) is left out, not
    // counted, and said in the note. With no record nothing is written.
    static TRecordsOutcome ExportRecords(TdmLottery& db, const std::filesystem::path& file);
    // The trimmed result of every issue that has one, in issue order; results
    // a line cannot hold are left out and said in the note.
    static TRecordsOutcome ExportCodes(TdmLottery& db, const std::filesystem::path& file);

    // The text of one record, without its line end.
    static std::string FormatRecord(const TDrawRecord& record);
};

class TMatchRecords {
public:
    // Adds the matches of the file whose issue exists and whose position is
    // free, in one transaction; the count is of matches added. An empty or
    // missing home or away name becomes "主队" or "客队". The file is read as
    // a draw-record text is.
    static TRecordsOutcome Import(TdmLottery& db, const std::filesystem::path& file);
};

} // namespace velquor
