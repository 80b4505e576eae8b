/*
 * Fills an empty lottery database with the draw history found below the share folder. The draw
 * records are imported first, then the match records when their file exists, both inside one
 * InTransaction call. Any failure leaves a result that carries only the error.
 */
#include "data/starting_history.h"

#include <system_error>

#include "data/draw_records.h"

namespace velquor {

namespace fs = std::filesystem;

TStartingHistory ImportStartingHistory(TdmLottery& db, const fs::path& shareFolder) {
    TStartingHistory history;
    const fs::path folder = shareFolder / kHistoryFolder;
    const fs::path draws = folder / kHistoryDrawFile;
    const fs::path matches = folder / kHistoryMatchFile;
    std::error_code ec;
    // An empty share folder or a missing draw file ends here, with Imported false and no error.
    if (shareFolder.empty() || !fs::exists(draws, ec)) return history;
    // A single issue row already in the database is enough to skip the import.
    if (!db.QueryIsEmpty("SELECT 1 FROM FL_Issue LIMIT 1")) return history;
    db.InTransaction([&] {
        // The history's source has no sales or prizes: its lines end after
        // the result, and what they lack is not known rather than 0.
        const TRecordsOutcome issues = TDrawRecords::Import(db, draws, TMissingFields::Unknown);
        if (!issues.Ok) {
            history.Error = issues.Message;
            return false;
        }
        TRecordsOutcome teams;
        if (fs::exists(matches, ec)) {
            teams = TMatchRecords::Import(db, matches);
            if (!teams.Ok) {
                history.Error = teams.Message;
                return false;
            }
        }
        history.Imported = true;
        history.Issues = issues.Count;
        history.Matches = teams.Count;
        return true;
    });
    // A failure resets the flag and both counts, so the caller never sees counts from an import
    // that failed.
    if (!history.Error.empty()) history = {false, 0, 0, history.Error};
    return history;
}

} // namespace velquor
