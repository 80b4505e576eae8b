/*
 * Checks how TFilter turns failed conditions into a contribution, using the small TPositionFilter
 * family from filter_test_family.h. Each test sets Text, calls Init, and then reads GetErrCount,
 * GetRawErrCount or GetDebugResult for bets written as fourteen-code strings. The tests cover the
 * "E" tolerance (a range of allowed failed conditions), the "S" over-tolerance (a range of allowed
 * failed groups), and the OneErrCap switch. They also cover how text is split into tolerance lines
 * and conditions, how ParseErrLine reads one tolerance line, and how EncodeText and DecodeText map
 * line breaks to a one-line form and back.
 */
#include "filters/filter.h"

#include <gtest/gtest.h>

#include "filters/filter_test_family.h"

namespace velquor {
namespace {

using testing::TPositionFilter;

// Returns the filter's contribution after the tolerance is applied, not the raw number of failed
// conditions.
int32_t Errors(TFilter& f, const char* bet) {
    return f.GetErrCount(TCurrentBet::FromText(bet));
}

// Each bet fails its first k conditions. For example, "E|1-2" with OneErrCap off gives 1 for no
// failure (below the minimum), 0 for one or two failures, and 3 for three; with OneErrCap on, that
// last 3 becomes 1.
TEST(Tolerance, ErrorCountTable) {
    // conditions on matches 1..3 wanting 3; the bets fail 0 to 3 of them
    const char* bets[] = {"33300000000000", "13300000000000", "11300000000000", "11100000000000"};
    struct Case {
        const char* head; // tolerance lines before the conditions
        bool oneErrCap;
        int expected[4]; // per number of failed conditions
    } cases[] = {
        {"", true, {0, 1, 1, 1}},
        {"", false, {0, 1, 1, 1}}, // without a tolerance the first failure ends the count
        {"E|0-1\r\n", true, {0, 0, 1, 1}},
        {"E|1-2\r\n", true, {1, 0, 0, 1}}, // a minimum above zero demands failures
        {"E|1-2\r\n", false, {1, 0, 0, 3}},
        {"e|0-3\r\n", true, {0, 0, 0, 0}},
        {"S|0-1\r\n", false, {0, 1, 1, 1}},
    };
    // Each case gets a fresh filter. OneErrCap is set only after Init has succeeded, and the four
    // bets are then judged by that same filter.
    for (const auto& c : cases) {
        TPositionFilter f("位置");
        // The tolerance head, when present, ends in CRLF, so it stays a line of its own ahead of
        // the three conditions.
        f.Text = std::string(c.head) + "1=3\r\n2=3\r\n3=3";
        ASSERT_TRUE(f.Init()) << c.head;
        f.OneErrCap = c.oneErrCap;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Errors(f, bets[k]), c.expected[k]) << c.head << " fails " << k;
    }
}

// E|0-0 allows no failed condition and S|1-1 needs exactly one failed group. Match 1 is a plain
// condition, while matches 2 and 3 are groups, which Evaluate counts into sup.
TEST(Tolerance, OverToleranceOnGroups) {
    TPositionFilter f("位置");
    f.Text = "E|0-0\r\nS|1-1\r\n1=3\r\nG2=3\r\nG3=3";
    ASSERT_TRUE(f.Init());
    EXPECT_TRUE(f.CanErr);
    EXPECT_TRUE(f.CanSupErr);
    f.OneErrCap = false;
    EXPECT_EQ(Errors(f, "33300000000000"), 1); // no failed group: below the minimum
    // Only group G2 fails, so one failed group lies inside S|1-1 and no failed condition breaks
    // E|0-0.
    EXPECT_EQ(Errors(f, "31300000000000"), 0);
    EXPECT_EQ(Errors(f, "31100000000000"), 2);
    EXPECT_EQ(Errors(f, "11100000000000"),
              2); // the failed condition ends the count: 1 error, no group

    // The same group with no S line: CanSupErr stays off, so the failed group at match 2 adds
    // nothing.
    TPositionFilter noSup("位置");
    noSup.Text = "1=3\r\nG2=3";
    ASSERT_TRUE(noSup.Init());
    EXPECT_EQ(Errors(noSup, "31000000000000"), 0); // groups count only with an S line
}

// The bet fails neither condition, and zero lies below the minimum of E|1-2. The expected ErrCount
// of 1 is that shortfall, and the third item is the tolerance row, whose Value is the raw failure
// count "0".
TEST(Tolerance, DebugResultNamesTheTolerance) {
    TPositionFilter f("位置");
    f.Text = "E|1-2\r\n1=3\r\n2=3";
    ASSERT_TRUE(f.Init());
    TDebugResult r;
    f.GetDebugResult(TCurrentBet::FromText("33000000000000"), true, r);
    EXPECT_EQ(r.Name, "位置");
    EXPECT_EQ(r.ErrCount, 1);
    EXPECT_EQ(r.Total, 1);
    ASSERT_EQ(r.Items.size(), 3u);
    EXPECT_EQ(r.Items[2].Condition, "本级容错：1-2");
    EXPECT_EQ(r.Items[2].Value, "0");
    EXPECT_EQ(r.Items[2].Verdict, 1);
    // The same result object is reused, so the expected single item shows each call replaces the
    // earlier items. One failed condition lies inside 1-2, so Total is 0, and with showAll off
    // only the failed condition is listed.
    f.GetDebugResult(TCurrentBet::FromText("13000000000000"), false, r);
    EXPECT_EQ(r.Total, 0);
    ASSERT_EQ(r.Items.size(), 1u);
    EXPECT_EQ(r.Items[0].Condition, "1=3");
}

// The second argument picks the count: 1 gives failed conditions (2), 2 gives failed groups (1),
// and 0 gives both (3). The "E" tolerance plays no part in any of these.
TEST(Tolerance, RawCountsIgnoreTheTolerance) {
    TPositionFilter f("位置");
    f.Text = "E|0-3\r\n1=3\r\n2=3\r\nG3=3";
    ASSERT_TRUE(f.Init());
    const auto bet = TCurrentBet::FromText("11100000000000");
    EXPECT_EQ(f.GetRawErrCount(bet, 1), 2);
    EXPECT_EQ(f.GetRawErrCount(bet, 2), 1);
    EXPECT_EQ(f.GetRawErrCount(bet, 0), 3);
    // A second Init on the same text keeps ErrMax at the parsed maximum.
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(f.ErrMax, 3);
}

// Text made only of tolerance lines, empty text, or blank text all fail Init. A ";" followed by
// byte 7 splits lines like CRLF does, and a bare CR or LF also splits. Conditions are checked only
// when Init succeeds.
TEST(ParseText, ToleranceLinesAndConditions) {
    struct Case {
        std::string text;
        bool ok;
        bool canErr, canSupErr;
        size_t conditions;
    } cases[] = {
        {"1=3\r\n2=1", true, false, false, 2},
        {"E|0-2", false, true, false, 0},
        {"E|0-2\r\nS|0-1", false, true, true, 0},
        {"", false, false, false, 0},
        {"   \r\n ", false, false, false, 0},
        {"S|0-1\r\n1=3", true, false, true, 1},
        {"1=3;2=1;3=0", true, false, false, 3},
        {"E|0-2;\x07"
         "1=3;\x07"
         "2=1",
         true, true, false, 2},
        {"1=3\r2=1\n3=0", true, false, false, 3},
        {"X|0-2\r\n1=3", false, false, false, 2}, // not a tolerance line, and no condition either
    };
    for (const auto& c : cases) {
        TPositionFilter f("位置");
        f.Text = c.text;
        EXPECT_EQ(f.Init(), c.ok) << c.text;
        EXPECT_EQ(f.CanErr, c.canErr) << c.text;
        EXPECT_EQ(f.CanSupErr, c.canSupErr) << c.text;
        if (c.ok) {
            EXPECT_EQ(f.Conditions.size(), c.conditions) << c.text;
        }
    }
}

// Each output is preset to -7, so a value that ParseErrLine leaves unwritten would show. The
// letter matches either case, and the "|" and both numbers are required. A ten-digit maximum is
// expected to parse as its first nine digits, while a trailing non-digit makes the line fail.
TEST(ParseText, ErrLineForms) {
    struct Case {
        const char* line;
        char letter;
        bool ok;
        int min, max;
    } cases[] = {
        {"E|0-2", 'e', true, 0, 2},
        {"e|10-20", 'E', true, 10, 20},
        {"S|1-3", 's', true, 1, 3},
        {"E|0-2", 's', false, 0, 0},
        {"E0-2", 'e', false, 0, 0},
        {"E|-2", 'e', false, 0, 0},
        {"E|a-2", 'e', false, 0, 0},
        {"E|0-x", 'e', false, 0, 0},
        {"E|0-1234567890", 'e', true, 0, 123456789},
        {"E|0-12x", 'e', false, 0, 0},
        {"", 'e', false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t lo = -7, hi = -7;
        EXPECT_EQ(TFilter::ParseErrLine(c.line, c.letter, lo, hi), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(lo, c.min) << c.line;
            EXPECT_EQ(hi, c.max) << c.line;
        }
    }
}

// CRLF encodes to ";" plus byte 7, a lone CR to ";", and a bare LF is kept. Decoding gives the
// text back in every case.
TEST(OneLineText, EncodeDecodeRoundTrips) {
    struct Case {
        std::string text;
        std::string encoded;
        std::string decoded;
    } cases[] = {
        {"a\r\nb",
         "a;\x07"
         "b",
         "a\r\nb"},
        {"a\rb", "a;b", "a\rb"},
        {"a\nb", "a\nb", "a\nb"}, // a bare LF is kept as it is
        {"a\r\n", "a;\x07", "a\r\n"},
        {"a\r", "a;", "a\r"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFilter::EncodeText(c.text), c.encoded);
        EXPECT_EQ(TFilter::DecodeText(c.encoded), c.decoded);
    }
    // A ";" with no byte 7 after it decodes to a bare CR.
    EXPECT_EQ(TFilter::DecodeText("1=3;2=1"), "1=3\r2=1");
}

} // namespace
} // namespace velquor
