// What a result operation did, and what the user is to be told.
#pragma once

#include <string>
#include <string_view>

namespace velquor {

struct TOpResult {
    enum class TKind {
        Done,      // the store changed; Message (may be empty) reports it
        Refused,   // nothing changed; Message is a warning
        Notice,    // nothing changed; Message is an information
        Cancelled, // stopped by the user; see the operation for what stays
    };
    TKind Kind = TKind::Done;
    std::string Message;

    bool Ok() const { return Kind == TKind::Done; }

    static TOpResult Done(std::string_view message = {}) {
        return {TKind::Done, std::string(message)};
    }
    static TOpResult Refused(std::string_view message) {
        return {TKind::Refused, std::string(message)};
    }
    static TOpResult Notice(std::string_view message) {
        return {TKind::Notice, std::string(message)};
    }
    static TOpResult Cancelled() { return {TKind::Cancelled, {}}; }
};

} // namespace velquor
