#include "data/jet_sql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/ado_base.h"

namespace velquor {

namespace {

enum class TKind { Space, Word, Number, Text, Date, Other };

struct TToken {
    TKind kind;
    std::string text;
};

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string Quote(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::vector<TToken> Tokenize(std::string_view s) {
    std::vector<TToken> out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        size_t j = i + 1;
        TKind kind = TKind::Other;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
            kind = TKind::Space;
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            // a quoted text or name; a doubled quote stays inside
            const char close = c == '[' ? ']' : c;
            while (j < s.size()) {
                if (s[j] == close) {
                    if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            kind = c == '\'' || c == '"' ? TKind::Text : TKind::Other;
        } else if (c == '#') {
            const size_t end = s.find('#', i + 1);
            if (end != std::string_view::npos && end - i <= 24) {
                j = end + 1;
                kind = TKind::Date;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < s.size() &&
                    std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
            kind = TKind::Number;
            if (j < s.size() && IsWordChar(s[j])) { // "1a": a name, not a number
                while (j < s.size() && IsWordChar(s[j])) ++j;
                kind = TKind::Word;
            }
        } else if (IsWordChar(c)) {
            while (j < s.size() && IsWordChar(s[j])) ++j;
            kind = TKind::Word;
        } else if ((c == '<' || c == '>' || c == '!') && j < s.size() &&
                   (s[j] == '=' || s[j] == '>')) {
            ++j;
        }
        std::string text(s.substr(i, j - i));
        if (c == '"' && text.size() >= 2 && text.back() == '"') {
            // Jet's double quotes hold a text, which SQLite writes in single quotes.
            std::string inner;
            for (size_t k = 1; k + 1 < text.size(); ++k) {
                if (text[k] == '"' && k + 2 < text.size() && text[k + 1] == '"') ++k;
                inner += text[k];
            }
            text = Quote(inner);
        }
        out.push_back({kind, std::move(text)});
        i = j;
    }
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool Is(const TToken& t, std::string_view word) {
    return t.kind == TKind::Word && Upper(t.text) == word;
}

// The next token that is not a blank, from index i on; tokens.size() when none.
size_t NextSolid(const std::vector<TToken>& t, size_t i) {
    while (i < t.size() && t[i].kind == TKind::Space) ++i;
    return i;
}

size_t PrevSolid(const std::vector<TToken>& t, size_t i) {
    while (i > 0) {
        --i;
        if (t[i].kind != TKind::Space) return i;
    }
    return t.size();
}

bool IsDateColumn(const TToken& t) {
    static const char* const kNames[] = {"ENDTIME", "PUBDATE", "MATCHDATE", "BETTIME"};
    if (t.kind != TKind::Word) return false;
    std::string name = Upper(t.text);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* n) { return name == n; });
}

bool IsComparison(const TToken& t) {
    return t.kind == TKind::Other &&
           (t.text == "=" || t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=" ||
            t.text == "<>" || t.text == "!=");
}

// Removes tokens [from, to) and the blank after them when one stands before.
void EraseWithBlank(std::vector<TToken>& t, size_t from, size_t to) {
    if (to < t.size() && t[to].kind == TKind::Space && from > 0 && t[from - 1].kind == TKind::Space)
        ++to;
    t.erase(t.begin() + static_cast<ptrdiff_t>(from), t.begin() + static_cast<ptrdiff_t>(to));
}

std::string Join(const std::vector<TToken>& t) {
    std::string out;
    for (const auto& x : t) out += x.text;
    return out;
}

// Names with a "." inside come as one word for the date-column test.
std::vector<TToken> JoinDottedNames(std::vector<TToken> t) {
    std::vector<TToken> out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == TKind::Word && i + 2 < t.size() && t[i + 1].text == "." &&
            t[i + 2].kind == TKind::Word) {
            out.push_back({TKind::Word, t[i].text + "." + t[i + 2].text});
            i += 2;
            continue;
        }
        out.push_back(t[i]);
    }
    return out;
}

} // namespace

std::string TranslateJetSql(std::string_view statement) {
    std::string_view s = statement;
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';'))
        s.remove_suffix(1);
    std::vector<TToken> t = JoinDottedNames(Tokenize(s));

    // #yyyy-mm-dd# date literals
    for (auto& x : t) {
        if (x.kind != TKind::Date) continue;
        double day = 0;
        if (TextToDayNumber(std::string_view(x.text).substr(1, x.text.size() - 2), day))
            x = {TKind::Text, Quote(DayNumberToText(day))};
    }

    // day numbers next to a date column: the column holds date texts
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != TKind::Number) continue;
        const size_t op = PrevSolid(t, i);
        if (op >= t.size() || !IsComparison(t[op])) continue;
        const size_t column = PrevSolid(t, op);
        if (column >= t.size() || !IsDateColumn(t[column])) continue;
        t[i] = {TKind::Text, Quote(DayNumberToText(std::stod(t[i].text)))};
    }

    // + next to a text literal joins texts
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != TKind::Other || t[i].text != "+") continue;
        const size_t before = PrevSolid(t, i), after = NextSolid(t, i + 1);
        if ((before < t.size() && t[before].kind == TKind::Text) ||
            (after < t.size() && t[after].kind == TKind::Text))
            t[i].text = "||";
    }

    // column types
    for (auto& x : t) {
        if (Is(x, "DOUBLE"))
            x.text = "REAL";
        else if (Is(x, "MONEY") || Is(x, "CURRENCY"))
            x.text = "NUMERIC";
        else if (Is(x, "INT") || Is(x, "LONG"))
            x.text = "INTEGER";
    }

    // SELECT [DISTINCT] TOP n ...: LIMIT n at the end
    std::string limit;
    const size_t first = NextSolid(t, 0);
    if (first < t.size() && Is(t[first], "SELECT")) {
        size_t at = NextSolid(t, first + 1);
        if (at < t.size() && Is(t[at], "DISTINCT")) at = NextSolid(t, at + 1);
        if (at < t.size() && Is(t[at], "TOP")) {
            const size_t n = NextSolid(t, at + 1);
            if (n < t.size() && t[n].kind == TKind::Number) {
                limit = " LIMIT " + t[n].text;
                EraseWithBlank(t, at, n + 1);
            }
        }
        // SELECT ... INTO table FROM ...: CREATE TABLE table AS SELECT ...
        int depth = 0;
        for (size_t i = first + 1; i < t.size(); ++i) {
            if (t[i].text == "(") ++depth;
            if (t[i].text == ")") --depth;
            if (depth != 0) continue;
            if (Is(t[i], "FROM")) break;
            if (Is(t[i], "INTO")) {
                const size_t name = NextSolid(t, i + 1);
                if (name >= t.size()) break;
                const std::string table = t[name].text;
                EraseWithBlank(t, i, name + 1);
                return "CREATE TABLE " + table + " AS " + Join(t) + limit;
            }
        }
    }
    return Join(t) + limit;
}

namespace {

std::string ValueText(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_value_bytes(v)))
             : std::string();
}

// A day number of a stored date: a number as it is, a text read as a date.
bool DayOf(sqlite3_value* v, double& day) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        day = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        // A day number written into a text column arrives as its decimal text.
        const std::string text = ValueText(v);
        if (TextToDayNumber(text, day)) return true;
        char* end = nullptr;
        day = std::strtod(text.c_str(), &end);
        return !text.empty() && end == text.c_str() + text.size() && std::isfinite(day) &&
               std::isdigit(static_cast<unsigned char>(text[0]));
    }
    default:
        return false;
    }
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s = ValueText(argv[0]);
    int64_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    sqlite3_result_int64(ctx, n);
}

void CStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s = ValueText(argv[0]);
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// DateDiff('d', a, b): calendar days from a to b.
void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::string interval = Upper(ValueText(argv[0]));
    double a = 0, b = 0;
    if (interval != "D" || !DayOf(argv[1], a) || !DayOf(argv[2], b)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<int64_t>(std::floor(b) - std::floor(a)));
}

void CDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double day = 0;
    if (!DayOf(argv[0], day)) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s = DayNumberToText(day);
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The stored form of a date: day numbers and readable date texts become
// "yyyy-mm-dd hh:nn:ss"; anything else is left as it is.
void DateText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double day = 0;
    if (!DayOf(argv[0], day)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const std::string s = DayNumberToText(day);
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

} // namespace

bool RegisterJetFunctions(sqlite3* db) {
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct {
        const char* name;
        int args;
        void (*f)(sqlite3_context*, int, sqlite3_value**);
    } const functions[] = {
        {"Len", 1, Len},     {"CStr", 1, CStr},           {"DateDiff", 3, DateDiff},
        {"CDate", 1, CDate}, {"VqDateText", 1, DateText},
    };
    for (const auto& f : functions)
        if (sqlite3_create_function(db, f.name, f.args, kFlags, nullptr, f.f, nullptr, nullptr) !=
            SQLITE_OK)
            return false;
    return true;
}

} // namespace velquor
