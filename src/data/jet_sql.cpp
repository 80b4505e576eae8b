/*
 * Rewrites one Jet-dialect SQL statement as SQLite text, and registers scalar functions that
 * behave like their Jet counterparts. Tokenize splits the text into blank, word, number, text,
 * date and other tokens, and joining their texts in order gives the statement back.
 * TranslateJetSql then edits that one token vector in a fixed order: #date# literals, values
 * beside date columns, + between texts, type names, and finally TOP and SELECT ... INTO. A bad day
 * number is thrown as TDateFault deep inside the date pass and caught only in TranslateJetSql.
 * ParseSetDefault and WithColumnDefault work as a pair: the first reads the target and value of a
 * SET DEFAULT statement, and the second splices that value into the table's CREATE TABLE text.
 */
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

// Other covers punctuation, operators, names in [] or backticks, and a lone '#' that opens no
// date.
enum class TKind { Space, Word, Number, Text, Date, Other };

// Joining the texts of all tokens in order rebuilds the statement, so the passes change token
// texts in place instead of rebuilding the string.
struct TToken {
    TKind kind;
    std::string text;
};

// Bytes of 0x80 and above count as word characters, so each multibyte UTF-8 name stays inside one
// word.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Each single quote inside is doubled, so O'Brien becomes 'O''Brien'.
std::string Quote(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// jetQuotes: a text in double quotes is a Jet text and is written in single
// quotes; otherwise it stays a quoted name.
std::vector<TToken> Tokenize(std::string_view s, bool jetQuotes = true) {
    std::vector<TToken> out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // j is one past the end of the token. By default the token is one Other character, so
        // every pass of the loop moves forward by at least one character.
        size_t j = i + 1;
        TKind kind = TKind::Other;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
            kind = TKind::Space;
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            // a quoted text or name; a doubled quote stays inside
            const char close = c == '[' ? ']' : c;
            // An unclosed quote runs to the end of the input as one token. A doubled closing
            // character is skipped over, except in brackets, where "]]" is not an escape.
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
            // Bracketed and backtick names become Other, not Word, so Is and the column tests
            // never match them.
            kind = c == '\'' || c == '"' ? TKind::Text : TKind::Other;
        } else if (c == '#') {
            const size_t end = s.find('#', i + 1);
            // A date needs its closing '#' within 24 characters of the opening one. For example,
            // "#2005-04-18#" has end - i = 11. If there is no such '#', the token is the single
            // '#' as Other.
            if (end != std::string_view::npos && end - i <= 24) {
                j = end + 1;
                kind = TKind::Date;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < s.size() &&
                    std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Digits and dots are taken together, so "1.2.3" is one Number token; strtod rejects
            // such a token later wherever it is converted.
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
            // The exponent is taken only when a digit follows it. In "1e" the index stays on 'e',
            // and the word check below then turns the token into a Word.
            if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) { // 1e15, 2.5E-3
                size_t k = j + 1;
                if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
                    j = k;
                    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
                }
            }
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
            // Two-character operators such as <=, >=, <> and != become one token, as do >> and !>;
            // any other punctuation is one character per token.
            ++j;
        }
        std::string text(s.substr(i, j - i));
        // Only a double-quoted token that has its closing quote is rewritten; an unclosed one
        // keeps its raw text.
        if (jetQuotes && c == '"' && text.size() >= 2 && text.back() == '"') {
            // Jet's double quotes hold a text, which SQLite writes in single quotes.
            std::string inner;
            for (size_t k = 1; k + 1 < text.size(); ++k) {
                if (text[k] == '"' && k + 2 < text.size() && text[k + 1] == '"') ++k;
                inner += text[k];
            }
            // Inner "" pairs were already reduced to one character, and Quote now doubles the
            // single quotes, so "It's" becomes 'It''s'.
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

// Case-insensitive, but the word must be given in capitals.
bool Is(const TToken& t, std::string_view word) {
    return t.kind == TKind::Word && Upper(t.text) == word;
}

// The next token that is not a blank, from index i on; tokens.size() when none.
size_t NextSolid(const std::vector<TToken>& t, size_t i) {
    while (i < t.size() && t[i].kind == TKind::Space) ++i;
    return i;
}

// Like NextSolid, it returns t.size() rather than a wrapped index when there is no such token, so
// callers test the result with < t.size().
size_t PrevSolid(const std::vector<TToken>& t, size_t i) {
    while (i > 0) {
        --i;
        if (t[i].kind != TKind::Space) return i;
    }
    return t.size();
}

// Only the part after the last dot is compared, so a table-qualified name such as m.EndTime,
// joined by JoinDottedNames, still counts.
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
    // When a blank stands on both sides, the one after the range is dropped too, so one separator
    // remains. For example, removing TOP through 5 from "SELECT TOP 5 x" gives "SELECT x".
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
    // Only word.word with no blanks around the dot is joined. In a.b.c, only a.b becomes one word,
    // and ".", "c" stay separate tokens.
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

// The text is returned unchanged unless it starts with a quote character and ends with its
// matching closer. Doubled closers inside are reduced to one, except inside brackets.
std::string Unquoted(const TToken& t) {
    std::string out;
    const std::string& s = t.text;
    if (s.size() < 2) return s;
    const char open = s.front();
    const char close = open == '[' ? ']' : open;
    if ((open != '\'' && open != '"' && open != '[' && open != '`') || s.back() != close) return s;
    for (size_t k = 1; k + 1 < s.size(); ++k) {
        if (s[k] == close && close != ']' && k + 2 < s.size() && s[k + 1] == close) ++k;
        out += s[k];
    }
    return out;
}

// The column name of a word, without its table prefix, in capitals.
std::string ColumnName(const TToken& t) {
    std::string name = Upper(t.text);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    return name;
}

bool IsSign(const TToken& t) {
    return t.kind == TKind::Other && (t.text == "-" || t.text == "+");
}

// Whether a "-" or "+" after this token is a sign rather than a subtraction.
bool EndsNoValue(const std::vector<TToken>& t, size_t at) {
    if (at >= t.size()) return true;
    const TToken& x = t[at];
    if (x.kind == TKind::Other)
        return x.text == "(" || x.text == "," || IsComparison(x) || IsSign(x);
    if (x.kind != TKind::Word) return false;
    static const char* const kWords[] = {"WHERE", "AND",  "OR",  "NOT",     "ON",     "WHEN",
                                         "THEN",  "ELSE", "SET", "BETWEEN", "HAVING", "SELECT",
                                         "CASE",  "IS",   "IN",  "LIKE",    "VALUES", "RETURN"};
    const std::string w = Upper(x.text);
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* k) { return w == k; });
}

// Carries the text of the rejected number from ConvertDateValue out to the error message in
// TranslateJetSql.
struct TDateFault {
    std::string text;
};

// The value of a date comparison in the tokens [from, to] (a number, with a
// sign token before it, or a quoted text): a day number or a readable date
// text becomes the stored date text. A number that is no date throws.
void ConvertDateValue(std::vector<TToken>& t, size_t from, size_t to) {
    // to is the value token, and from is either the same index or the sign before it. A text that
    // TextToDayNumber cannot read is left as it is and does not throw.
    TToken& v = t[to];
    if (v.kind == TKind::Text) {
        double day = 0;
        if (TextToDayNumber(Unquoted(v), day)) v = {TKind::Text, Quote(DayNumberToText(day))};
        return;
    }
    if (v.kind != TKind::Number) return;
    std::string number = v.text;
    // The sign is glued to the digits, so the tokens "-" and "5" are parsed together as "-5". The
    // whole string must parse and IsDateDayNumber must accept the result, or TDateFault is thrown.
    if (from != to) number = t[from].text + number;
    char* end = nullptr;
    const double day = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !IsDateDayNumber(day)) throw TDateFault{number};
    // Clearing the sign keeps the token count the same, so the caller's indices stay valid, and
    // the empty token adds nothing to the joined text.
    if (from != to) t[from].text.clear();
    v = {TKind::Text, Quote(DayNumberToText(day))};
}

// "|" counts too, so a value next to a concatenation is also left unconverted.
bool IsArithmetic(const std::vector<TToken>& t, size_t at) {
    if (at >= t.size() || t[at].kind != TKind::Other) return false;
    const std::string& x = t[at].text;
    return x == "+" || x == "-" || x == "*" || x == "/" || x == "%" || x == "|" || x == "||";
}

// The operand that starts at i: converted when it stands alone (a value in
// a sum is left to the engine); the index of its last token.
size_t ConvertOperandAfter(std::vector<TToken>& t, size_t i) {
    // A sign counts only when a number follows it. Otherwise i is returned and nothing changes,
    // for example with "- col".
    if (i >= t.size()) return i;
    size_t last = i;
    if (IsSign(t[i])) {
        last = NextSolid(t, i + 1);
        if (last >= t.size() || t[last].kind != TKind::Number) return i;
    }
    // If arithmetic follows, as in "EndTime > 5 + 1", the value is part of a sum and is left to
    // the engine. The returned last index lets BETWEEN find its AND and IN find its commas.
    if (!IsArithmetic(t, NextSolid(t, last + 1))) ConvertDateValue(t, i, last);
    return last;
}

// The operand that ends at i.
void ConvertOperandBefore(std::vector<TToken>& t, size_t i) {
    if (i >= t.size()) return;
    size_t from = i;
    if (t[i].kind == TKind::Number) {
        const size_t sign = PrevSolid(t, i);
        // In "a - 5 < EndTime" the '-' follows a value, so it is a subtraction. from stays on 5,
        // the '-' before it counts as arithmetic, and nothing is converted.
        if (sign < t.size() && IsSign(t[sign]) && EndsNoValue(t, PrevSolid(t, sign))) from = sign;
    }
    if (!IsArithmetic(t, PrevSolid(t, from))) ConvertDateValue(t, from, i);
}

// The values beside every date column, on either side of a comparison, in
// BETWEEN ... AND ... and in IN (...).
void ConvertDateValues(std::vector<TToken>& t) {
    // The pass never inserts or erases tokens, and converted values become Text, so they are never
    // taken for date columns later in the loop.
    for (size_t c = 0; c < t.size(); ++c) {
        if (!IsDateColumn(t[c])) continue;
        const size_t before = PrevSolid(t, c);
        // Covers a column on the right of the comparison, as in "5 < EndTime".
        if (before < t.size() && IsComparison(t[before]))
            ConvertOperandBefore(t, PrevSolid(t, before));
        size_t op = NextSolid(t, c + 1);
        // Handles NOT BETWEEN and NOT IN the same way as the plain forms.
        if (op < t.size() && Is(t[op], "NOT")) op = NextSolid(t, op + 1);
        if (op >= t.size()) continue;
        if (IsComparison(t[op])) {
            ConvertOperandAfter(t, NextSolid(t, op + 1));
        } else if (Is(t[op], "BETWEEN")) {
            const size_t low = ConvertOperandAfter(t, NextSolid(t, op + 1));
            const size_t conj = NextSolid(t, low + 1);
            // The AND must be the next token after the low operand; otherwise only the low bound
            // is converted.
            if (conj < t.size() && Is(t[conj], "AND"))
                ConvertOperandAfter(t, NextSolid(t, conj + 1));
        } else if (Is(t[op], "IN")) {
            size_t at = NextSolid(t, op + 1);
            // IN without a parenthesised list is skipped. For a subquery, the SELECT word is not a
            // value, so nothing changes.
            if (at >= t.size() || t[at].text != "(") continue;
            while (true) {
                const size_t last = ConvertOperandAfter(t, NextSolid(t, at + 1));
                at = NextSolid(t, last + 1);
                // The list ends at the first token after an operand that is not a comma, normally
                // the ")".
                if (at >= t.size() || t[at].text != ",") break;
            }
        }
    }
}

// These names decide whether an operand of + is text. HOSTTEAM and VISITTEAM count only when
// playerNames is true.
bool IsTextColumn(const TToken& t, bool playerNames) {
    // Text columns of the schema; the team columns are text in FL_Player only.
    static const char* const kNames[] = {
        "LOTISSUE",  "RESULT",       "RESULT2",  "MEMO",      "MEDIANAME",   "COMMEND",
        "LOSSRATIO", "BETBQC",       "BET310",   "BETSCORE",  "BETJQS",      "BETNAME",
        "TEAMNAME",  "TEAMSIMPNAME", "TYPENAME", "SHORTNAME", "BETCORPNAME", "FLID"};
    if (t.kind != TKind::Word) return false;
    const std::string name = ColumnName(t);
    if (playerNames && (name == "HOSTTEAM" || name == "VISITTEAM")) return true;
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* n) { return name == n; });
}

// Calls whose result is text, for the + rewrite.
bool IsTextFunction(const TToken& t) {
    static const char* const kNames[] = {"CSTR", "TRIM",  "LTRIM", "RTRIM", "LEFT",  "RIGHT",
                                         "MID",  "UCASE", "LCASE", "UPPER", "LOWER", "SUBSTR"};
    if (t.kind != TKind::Word) return false;
    const std::string name = Upper(t.text);
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* n) { return name == n; });
}

// What stands on one side of a "+": a text (literal, text column, call of a
// text function), a number literal, or something else.
enum class TOperand { Text, Number, Other };

// For ")", the loop walks back from p to the matching "(" and checks the word before it against
// IsTextFunction. Unbalanced parentheses give Other.
TOperand OperandBefore(const std::vector<TToken>& t, size_t plus, bool playerNames) {
    const size_t p = PrevSolid(t, plus);
    if (p >= t.size()) return TOperand::Other;
    if (t[p].kind == TKind::Text) return TOperand::Text;
    if (t[p].kind == TKind::Number) return TOperand::Number;
    if (IsTextColumn(t[p], playerNames)) return TOperand::Text;
    if (t[p].text == ")") {
        int depth = 0;
        for (size_t k = p + 1; k-- > 0;) {
            if (t[k].text == ")") ++depth;
            if (t[k].text == "(" && --depth == 0) {
                const size_t f = PrevSolid(t, k);
                return f < t.size() && IsTextFunction(t[f]) ? TOperand::Text : TOperand::Other;
            }
        }
    }
    return TOperand::Other;
}

TOperand OperandAfter(const std::vector<TToken>& t, size_t plus, bool playerNames) {
    const size_t n = NextSolid(t, plus + 1);
    if (n >= t.size()) return TOperand::Other;
    if (t[n].kind == TKind::Text) return TOperand::Text;
    if (t[n].kind == TKind::Number) return TOperand::Number;
    // A word directly followed by "(" is a call and is judged by function name; any other word is
    // judged as a column.
    const size_t after = NextSolid(t, n + 1);
    const bool call = after < t.size() && t[after].text == "(";
    if (call) return IsTextFunction(t[n]) ? TOperand::Text : TOperand::Other;
    return IsTextColumn(t[n], playerNames) ? TOperand::Text : TOperand::Other;
}

} // namespace

std::optional<std::string> TranslateJetSql(std::string_view statement, std::string* error) {
    std::string_view s = statement;
    // Trailing blanks and semicolons are dropped, so "SELECT 1;  " becomes "SELECT 1".
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';'))
        s.remove_suffix(1);
    // Dotted names are joined before any pass, because the date and text column tests need the
    // whole name in one word.
    std::vector<TToken> t = JoinDottedNames(Tokenize(s));

    // #yyyy-mm-dd# date literals
    for (auto& x : t) {
        if (x.kind != TKind::Date) continue;
        double day = 0;
        // The text between the two '#' is read; a literal TextToDayNumber cannot read stays as its
        // raw #...# text.
        if (TextToDayNumber(std::string_view(x.text).substr(1, x.text.size() - 2), day))
            x = {TKind::Text, Quote(DayNumberToText(day))};
    }

    // date columns hold date texts: what they are compared with or set to
    // becomes one
    try {
        // Runs after the literal pass, so "EndTime = #...#" has already become a quoted Text value
        // here.
        ConvertDateValues(t);
    } catch (const TDateFault& fault) {
        if (error)
            *error = "对不起，“" + fault.text.substr(0, 40) + "”不是 1900 年至 9999 年之间的日期！";
        return std::nullopt;
    }

    // + between texts joins them; beside a number it adds, as in Jet
    bool playerNames = false, matchNames = false;
    for (const auto& x : t) {
        playerNames = playerNames || Is(x, "FL_PLAYER");
        matchNames = matchNames || Is(x, "FT_MATCHINFO");
    }
    // playerNames holds only when FL_Player is named and FT_MatchInfo is not. Bracketed names are
    // Other tokens and do not count.
    playerNames = playerNames && !matchNames;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != TKind::Other || t[i].text != "+") continue;
        const TOperand before = OperandBefore(t, i, playerNames);
        const TOperand after = OperandAfter(t, i, playerNames);
        // + becomes || when at least one side is text and neither side is a number literal. So 'a'
        // + 1 stays +, TeamName + 'x' joins, and x + y stays +.
        if ((before == TOperand::Text || after == TOperand::Text) && before != TOperand::Number &&
            after != TOperand::Number)
            t[i].text = "||";
    }
    // column types
    for (auto& x : t) {
        // Only Word tokens are renamed, so text in quotes and bracketed names are untouched.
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
            // TOP is rewritten only when a number literal follows it. The LIMIT clause is added
            // after the whole statement, including the INTO rewrite below.
            if (n < t.size() && t[n].kind == TKind::Number) {
                limit = " LIMIT " + t[n].text;
                EraseWithBlank(t, at, n + 1);
            }
        }
        // SELECT ... INTO table FROM ...: CREATE TABLE table AS SELECT ...
        int depth = 0;
        // Depth tracking ignores an INTO inside parentheses, and the scan stops at the first
        // top-level FROM. For example, "SELECT * INTO b FROM a" becomes "CREATE TABLE b AS SELECT
        // * FROM a".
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

std::optional<TColumnDefault> ParseSetDefault(std::string_view statement) {
    std::string_view s = statement;
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';'))
        s.remove_suffix(1);
    std::vector<TToken> t;
    // jetQuotes is false, so a double-quoted name keeps its quotes for the name check below.
    // Blanks are dropped so the parser can step over solid tokens with i.
    for (auto& x : Tokenize(s, false))
        if (x.kind != TKind::Space) t.push_back(std::move(x));
    size_t i = 0;
    // i moves forward only on a match; "&& ++i" is always true because i + 1 is never zero.
    const auto word = [&](std::string_view w) { return i < t.size() && Is(t[i], w) && ++i; };
    const auto name = [&](std::string& out) {
        // Accepts a word, a bracket or backtick name (kind Other), or a double-quoted token. Once
        // unquoted, the name must be non-empty and made only of word characters, so punctuation
        // such as "(" fails.
        if (i >= t.size() || (t[i].kind != TKind::Word && t[i].kind != TKind::Other &&
                              !(t[i].kind == TKind::Text && t[i].text[0] == '"')))
            return false;
        out = Unquoted(t[i++]);
        return !out.empty() && out.find_first_of("'\"[]`") == std::string::npos &&
               std::all_of(out.begin(), out.end(), [](char c) { return IsWordChar(c); });
    };
    TColumnDefault d;
    if (!word("ALTER") || !word("TABLE") || !name(d.Table) || !word("ALTER")) return std::nullopt;
    // COLUMN is optional.
    word("COLUMN");
    if (!name(d.Column) || !word("SET") || !word("DEFAULT") || i >= t.size()) return std::nullopt;
    // The value goes into the table's definition: only a whole literal.
    const auto closed = [](const std::string& q) { return q.size() >= 2 && q.back() == q.front(); };
    // A sign and the number after it form one value, so "- 5" becomes "-5".
    if (IsSign(t[i]) && i + 1 < t.size() && t[i + 1].kind == TKind::Number) {
        d.Value = t[i].text + t[i + 1].text;
        i += 2;
    } else if (t[i].kind == TKind::Number || Is(t[i], "NULL")) {
        d.Value = t[i++].text;
    } else if (t[i].kind == TKind::Text && closed(t[i].text)) {
        // Jet's double-quoted text is written in single quotes.
        d.Value = Quote(Unquoted(t[i++]));
    } else {
        return std::nullopt;
    }
    // Any token after the value rejects the statement.
    if (i != t.size()) return std::nullopt;
    // Wrapping the value in a Word token reuses Is for a case-insensitive NULL test. Any value
    // that is neither NULL nor quoted must parse whole with strtod, so "1.2.3" is rejected.
    if (!Is(TToken{TKind::Word, d.Value}, "NULL") && d.Value.front() != '\'') {
        char* end = nullptr;
        std::strtod(d.Value.c_str(), &end);
        if (end != d.Value.c_str() + d.Value.size()) return std::nullopt;
    }
    return d;
}

std::optional<std::string> WithColumnDefault(std::string_view createTable, std::string_view column,
                                             std::string_view value) {
    // jetQuotes is false, so the table text is rebuilt byte for byte apart from the edit.
    std::vector<TToken> t = Tokenize(createTable, false);
    size_t open = 0;
    while (open < t.size() && t[open].text != "(") ++open;
    if (open >= t.size()) return std::nullopt;
    const std::string wanted = Upper(column);
    // The column definitions: runs of tokens between the commas of the list.
    size_t start = open + 1;
    int depth = 0;
    for (size_t i = open + 1; i < t.size(); ++i) {
        if (t[i].text == "(") ++depth;
        // "depth-- == 0" marks a ")" at depth 0 as the end of the list, and it also closes nested
        // groups. A definition ends at a top-level comma or at that final ")".
        const bool close = t[i].text == ")" && depth-- == 0;
        if (!close && !(depth == 0 && t[i].text == ",")) continue;
        const size_t first = NextSolid(t, start);
        // The first token is compared unquoted and in capitals, so [Memo] matches "memo".
        if (first < i && Upper(Unquoted(t[first])) == wanted) {
            // Drop the old DEFAULT clause, then add the new one at the end.
            size_t end = i;
            int inner = 0;
            // Looks for DEFAULT only at the definition's own nesting level. The old value is an
            // optional sign followed by one token or a whole parenthesised group.
            for (size_t k = first + 1; k < end; ++k) {
                if (t[k].text == "(") ++inner;
                if (t[k].text == ")") --inner;
                if (inner != 0 || !Is(t[k], "DEFAULT")) continue;
                size_t last = NextSolid(t, k + 1);
                if (last < end && IsSign(t[last])) last = NextSolid(t, last + 1);
                if (last < end && t[last].text == "(") {
                    for (int d = 0; last < end; ++last) {
                        if (t[last].text == "(") ++d;
                        if (t[last].text == ")" && --d == 0) break;
                    }
                }
                // A DEFAULT with no value before the end of the definition gives nothing.
                if (last >= end) return std::nullopt;
                size_t from = k;
                // The blank before DEFAULT goes too, so the new " DEFAULT ..." token does not
                // leave a double space.
                if (from > 0 && t[from - 1].kind == TKind::Space) --from;
                t.erase(t.begin() + static_cast<ptrdiff_t>(from),
                        t.begin() + static_cast<ptrdiff_t>(last + 1));
                // end moves left by the number of tokens removed, so it points at the same comma
                // or ")" as before.
                end -= last + 1 - from;
                break;
            }
            size_t at = end;
            while (at > first + 1 && t[at - 1].kind == TKind::Space) --at;
            t.insert(t.begin() + static_cast<ptrdiff_t>(at),
                     TToken{TKind::Other, " DEFAULT " + std::string(value)});
            return Join(t);
        }
        start = i + 1;
        if (close) break;
    }
    // Reached when no definition starts with the column, or the list never closes.
    return std::nullopt;
}

namespace {

std::string ValueText(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    // Length comes from sqlite3_value_bytes, so embedded zero bytes are kept; a NULL text pointer
    // gives an empty string.
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_value_bytes(v)))
             : std::string();
}

// What a stored date value reads as: no number at all, a date, or a number
// that is no date of the years 1900 to 9999.
enum class TDayOf { None, Date, NoDate };

// A day number of a stored date: a number as it is, a text read as a date.
TDayOf DayOf(sqlite3_value* v, double& day) {
    // Numbers are checked as they are. Text is tried as a date text first, then as a plain decimal
    // number. Blobs and NULL give None.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        day = sqlite3_value_double(v);
        return IsDateDayNumber(day) ? TDayOf::Date : TDayOf::NoDate;
    case SQLITE_TEXT: {
        // A day number written into a text column arrives as its decimal text.
        const std::string text = ValueText(v);
        if (TextToDayNumber(text, day)) return TDayOf::Date;
        char* end = nullptr;
        day = std::strtod(text.c_str(), &end);
        // Text that is not wholly a number, or does not start with a digit, is None rather than
        // NoDate. So "-5", " 5" and "" are passed through, not rejected.
        if (text.empty() || end != text.c_str() + text.size() ||
            !std::isdigit(static_cast<unsigned char>(text[0])))
            return TDayOf::None;
        return IsDateDayNumber(day) ? TDayOf::Date : TDayOf::NoDate;
    }
    default:
        return TDayOf::None;
    }
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s = ValueText(argv[0]);
    int64_t n = 0;
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so a two-character CJK
    // word of 6 bytes gives 2.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    sqlite3_result_int64(ctx, n);
}

void CStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s = ValueText(argv[0]);
    // SQLITE_TRANSIENT makes SQLite copy the text, because s is destroyed when the function
    // returns.
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// DateDiff('d', a, b): calendar days from a to b.
void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::string interval = Upper(ValueText(argv[0]));
    double a = 0, b = 0;
    // Only the "d" interval is handled, in any case; any other interval, or either argument not
    // being a date, gives NULL.
    if (interval != "D" || DayOf(argv[1], a) != TDayOf::Date || DayOf(argv[2], b) != TDayOf::Date) {
        sqlite3_result_null(ctx);
        return;
    }
    // floor drops the time of day before subtracting. From 10.75 to 12.25 this gives 12 - 10 = 2
    // calendar days.
    sqlite3_result_int64(ctx, static_cast<int64_t>(std::floor(b) - std::floor(a)));
}

void CDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double day = 0;
    // NULL for anything DayOf does not read as a date, including out-of-range numbers.
    if (DayOf(argv[0], day) != TDayOf::Date) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string s = DayNumberToText(day);
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The stored form of a date: day numbers and readable date texts become
// "yyyy-mm-dd hh:nn:ss"; a number that is no date fails the statement that
// writes it; anything else is left as it is.
void DateText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double day = 0;
    const TDayOf read = DayOf(argv[0], day);
    if (read == TDayOf::NoDate) {
        // A length of -1 makes SQLite read the message up to its terminating zero.
        sqlite3_result_error(ctx, "对不起，日期必须在 1900 年至 9999 年之间！", -1);
        return;
    }
    if (read == TDayOf::None) {
        // NULL, blobs and text that is no date are returned unchanged.
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const std::string s = DayNumberToText(day);
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

} // namespace

bool RegisterJetFunctions(sqlite3* db) {
    // SQLITE_DETERMINISTIC lets SQLite use these functions where only deterministic functions are
    // allowed, such as index expressions.
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct {
        const char* name;
        int args;
        void (*f)(sqlite3_context*, int, sqlite3_value**);
    } const functions[] = {
        {"Len", 1, Len},     {"CStr", 1, CStr},           {"DateDiff", 3, DateDiff},
        {"CDate", 1, CDate}, {"VqDateText", 1, DateText},
    };
    // Registration stops at the first refusal; the functions registered before it stay in place.
    for (const auto& f : functions)
        if (sqlite3_create_function(db, f.name, f.args, kFlags, nullptr, f.f, nullptr, nullptr) !=
            SQLITE_OK)
            return false;
    return true;
}

} // namespace velquor
