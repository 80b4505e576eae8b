// Generator of the shrink matrix library: for every shape (t three-code positions, d two-code
// positions, 1 <= t + d <= 14) and every level r = 1..3 a covering code of the mixed space
// Z3^t x Z2^d with covering radius r, written to "qho.dll", "pav.dll" and "tevo.dll".
//
//   gen_matrices OUTDIR [--effort N] [--limit POINTS] [--sizes sizes.txt]
//   gen_matrices --verify DIR
//   gen_matrices --sizes-report DIR sizes.txt
//
// Deterministic: fixed seeds, no clock; the same run writes byte-identical files.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../../src/bets/covering_bounds.h"

namespace {

constexpr int kMaxLen = 14;
constexpr int kLevels = 3;
uint64_t searchLimit = 6561; // spaces up to this many points are searched

// A word of the mixed space: ternary coordinates as 2-bit fields, binary ones as bits.
struct Word {
    uint32_t tern = 0;
    uint32_t bin = 0;
    uint64_t Key() const { return (uint64_t(bin) << 32) | tern; }
};
using Code = std::vector<Word>;

uint64_t Pow(uint64_t b, int e) {
    uint64_t r = 1;
    while (e-- > 0) r *= b;
    return r;
}
uint64_t SpaceSize(int t, int d) {
    return Pow(3, t) * Pow(2, d);
}
uint32_t TernMask(int t) {
    return t >= 16 ? 0xffffffffu : (uint32_t(1) << (2 * t)) - 1;
}
uint32_t BinMask(int d) {
    return (uint32_t(1) << d) - 1;
}

void Normalise(Code& c) {
    std::sort(c.begin(), c.end(), [](const Word& a, const Word& b) { return a.Key() < b.Key(); });
    c.erase(std::unique(c.begin(), c.end(),
                        [](const Word& a, const Word& b) { return a.Key() == b.Key(); }),
            c.end());
}

// Index of a word in the mixed-radix enumeration of the space (ternary digits low).
uint64_t IndexOf(const Word& w, int t) {
    uint64_t idx = 0, mul = 1;
    for (int i = 0; i < t; ++i, mul *= 3) idx += ((w.tern >> (2 * i)) & 3) * mul;
    return idx + uint64_t(w.bin) * mul;
}
Word WordOf(uint64_t idx, int t) {
    Word w;
    for (int i = 0; i < t; ++i, idx /= 3) w.tern |= uint32_t(idx % 3) << (2 * i);
    w.bin = uint32_t(idx);
    return w;
}

// Every word of the space lies within r of some codeword: breadth-first search from all
// codewords at once, up to depth r.
bool Covers(int t, int d, int r, const Code& code) {
    const uint64_t n = SpaceSize(t, d);
    if (code.empty()) return false;
    std::vector<uint8_t> seen(n, 0);
    std::vector<uint64_t> frontier, next;
    for (const Word& w : code) {
        if ((w.tern & ~TernMask(t)) || (w.bin & ~BinMask(d))) return false;
        for (int i = 0; i < t; ++i)
            if (((w.tern >> (2 * i)) & 3) == 3) return false;
        const uint64_t idx = IndexOf(w, t);
        if (!seen[idx]) {
            seen[idx] = 1;
            frontier.push_back(idx);
        }
    }
    uint64_t reached = frontier.size();
    std::vector<uint64_t> weight(t + d);
    for (int i = 0; i < t + d; ++i) weight[i] = i < t ? Pow(3, i) : Pow(3, t) * Pow(2, i - t);
    for (int depth = 0; depth < r && !frontier.empty(); ++depth) {
        next.clear();
        for (uint64_t p : frontier) {
            uint64_t rest = p;
            for (int i = 0; i < t; ++i) {
                const uint64_t dig = rest % 3;
                rest /= 3;
                for (uint64_t nv = 0; nv < 3; ++nv) {
                    if (nv == dig) continue;
                    const uint64_t q = p + nv * weight[i] - dig * weight[i];
                    if (!seen[q]) {
                        seen[q] = 1;
                        next.push_back(q);
                    }
                }
            }
            for (int i = 0; i < d; ++i) {
                const uint64_t bit = (rest >> i) & 1;
                const uint64_t q2 = bit ? p - weight[t + i] : p + weight[t + i];
                if (!seen[q2]) {
                    seen[q2] = 1;
                    next.push_back(q2);
                }
            }
        }
        reached += next.size();
        frontier.swap(next);
    }
    return reached == n;
}

// ---- explicit constructions -------------------------------------------------------------

// Linear ternary code given by a parity-check matrix (columns as digit arrays).
Code TernaryKernel(int len, const std::vector<std::vector<int>>& columns) {
    Code c;
    const size_t rows = columns[0].size();
    const uint64_t n = Pow(3, len);
    std::vector<int> dig(len, 0);
    for (uint64_t idx = 0; idx < n; ++idx) {
        uint64_t x = idx;
        for (int i = 0; i < len; ++i, x /= 3) dig[i] = int(x % 3);
        bool zero = true;
        for (size_t k = 0; k < rows && zero; ++k) {
            int s = 0;
            for (int i = 0; i < len; ++i) s += dig[i] * columns[i][k];
            zero = s % 3 == 0;
        }
        if (zero) c.push_back(WordOf(idx, len));
    }
    return c;
}

// Ternary Hamming code of redundancy m: one column per point of the projective space.
Code TernaryHamming(int m) {
    std::vector<std::vector<int>> cols;
    const uint64_t n = Pow(3, m);
    for (uint64_t v = 1; v < n; ++v) {
        std::vector<int> col(m);
        uint64_t x = v;
        for (int k = 0; k < m; ++k, x /= 3) col[k] = int(x % 3);
        int lead = 0;
        for (int k = m - 1; k >= 0; --k)
            if (col[k]) {
                lead = col[k];
                break;
            }
        if (lead == 1) cols.push_back(col);
    }
    return TernaryKernel(int(cols.size()), cols);
}

// Ternary Golay code [11,6]: multiples of g(x) = x^5 + x^4 + 2x^3 + x^2 + 2 modulo x^11 - 1.
Code TernaryGolay(bool extended) {
    const int g[6] = {2, 0, 1, 2, 1, 1};
    Code c;
    for (uint64_t m = 0; m < Pow(3, 6); ++m) {
        int msg[6], word[12] = {};
        uint64_t x = m;
        for (int i = 0; i < 6; ++i, x /= 3) msg[i] = int(x % 3);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) word[i + j] = (word[i + j] + msg[i] * g[j]) % 3;
        int sum = 0;
        for (int i = 0; i < 11; ++i) sum += word[i];
        word[11] = (3 - sum % 3) % 3;
        Word w;
        for (int i = 0; i < (extended ? 12 : 11); ++i) w.tern |= uint32_t(word[i]) << (2 * i);
        c.push_back(w);
    }
    return c;
}

// Tails by name; each tail is its digits, low first. "g": (1,1) (2,2) | (2,1) (1,2) | (0,0).
// "h": the Hamming [4,2] code split by its first digit, the other three as tail.
std::vector<std::vector<std::vector<int>>> TailSets(char name) {
    if (name == 'g') return {{{1, 1}, {2, 2}}, {{2, 1}, {1, 2}}, {{0, 0}}};
    std::vector<std::vector<std::vector<int>>> t(3);
    for (const Word& w : TernaryHamming(2))
        t[w.tern & 3].push_back({int(w.tern >> 2 & 3), int(w.tern >> 4 & 3), int(w.tern >> 6 & 3)});
    return t;
}

// w with the tail's digits from position `at` on.
Word WithTail(Word w, int at, const std::vector<int>& tail) {
    for (size_t i = 0; i < tail.size(); ++i) w.tern |= uint32_t(tail[i]) << (2 * (at + int(i)));
    return w;
}

// The Golay code in three cosets of a [11,5] subcode, told apart by the sum of the message
// digits, each coset followed by its own tails in F3^2: (1,1) and (2,2), (2,1) and (1,2), or
// (0,0). A word at distance 2 from one coset lies at distance 3 from both others, which is
// what lets five tails do the work of nine: 1215 rows of length 13 at radius 3.
Code GolayWithTails() {
    const auto tails = TailSets('g');
    const Code g = TernaryGolay(false); // word m carries the message digits of m
    Code c;
    for (uint64_t m = 0; m < g.size(); ++m) {
        int sum = 0;
        for (uint64_t x = m; x; x /= 3) sum += int(x % 3);
        for (const auto& t : tails[sum % 3]) c.push_back(WithTail(g[m], 11, t));
    }
    return c;
}

// Binary Hamming code of length 7.
Code BinaryHamming7() {
    Code c;
    for (uint32_t v = 0; v < 128; ++v) {
        uint32_t syn = 0;
        for (uint32_t i = 0; i < 7; ++i)
            if (v >> i & 1) syn ^= i + 1;
        if (syn == 0) c.push_back(Word{0, v});
    }
    return c;
}

// ---- local search on small spaces -------------------------------------------------------

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t Next() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    uint32_t Below(uint64_t n) { return uint32_t(Next() % n); }
    double Unit() { return double(Next() >> 11) / double(uint64_t(1) << 53); }
};

double gT0 = 1.0, gT1 = 0.02; // annealing temperatures, start and end
uint64_t gMovesPerPoint = 3000;

struct Space {
    int t, d, r, n;
    uint32_t size;
    uint32_t ballSize = 0;
    std::vector<uint32_t> packed; // every coordinate as a 2-bit field, for distances
    std::vector<uint32_t> weight;
    std::vector<uint32_t> ball; // size * ballSize

    Space(int t_, int d_, int r_) : t(t_), d(d_), r(r_), n(t_ + d_) {
        size = uint32_t(SpaceSize(t, d));
        weight.resize(n);
        for (int i = 0; i < n; ++i)
            weight[i] = uint32_t(i < t ? Pow(3, i) : Pow(3, t) * Pow(2, i - t));
        packed.resize(size);
        for (uint32_t p = 0; p < size; ++p) {
            const Word w = WordOf(p, t);
            uint32_t pk = w.tern;
            for (int i = 0; i < d; ++i) pk |= ((w.bin >> i) & 1) << (2 * (t + i));
            packed[p] = pk;
        }
        std::vector<uint32_t> one;
        Ball(0, one);
        ballSize = uint32_t(one.size());
        ball.resize(uint64_t(size) * ballSize);
        for (uint32_t p = 0; p < size; ++p) {
            one.clear();
            Ball(p, one);
            std::copy(one.begin(), one.end(), ball.begin() + uint64_t(p) * ballSize);
        }
    }
    int Digit(uint32_t p, int i) const { return int((packed[p] >> (2 * i)) & 3); }
    int Dist(uint32_t a, uint32_t b) const {
        const uint32_t x = packed[a] ^ packed[b];
        return std::popcount((x | (x >> 1)) & 0x55555555u);
    }
    void Ball(uint32_t p, std::vector<uint32_t>& out) const { Rec(p, 0, 0, int64_t(p), out); }
    void Rec(uint32_t p, int start, int depth, int64_t idx, std::vector<uint32_t>& out) const {
        out.push_back(uint32_t(idx));
        if (depth == r) return;
        for (int i = start; i < n; ++i) {
            const int q = i < t ? 3 : 2, dg = Digit(p, i);
            for (int delta = 1; delta < q; ++delta) {
                const int nv = (dg + delta) % q;
                Rec(p, i + 1, depth + 1, idx + int64_t(nv - dg) * weight[i], out);
            }
        }
    }
    const uint32_t* BallOf(uint32_t p) const { return ball.data() + uint64_t(p) * ballSize; }
};

// Greedy covering: for each still uncovered point in order, add the point of its ball that
// covers most uncovered points.
std::vector<uint32_t> Greedy(const Space& s) {
    std::vector<uint8_t> covered(s.size, 0);
    std::vector<uint32_t> code;
    for (uint32_t p = 0; p < s.size; ++p) {
        if (covered[p]) continue;
        uint32_t best = p, bestGain = 0;
        const uint32_t* b = s.BallOf(p);
        for (uint32_t k = 0; k < s.ballSize; ++k) {
            const uint32_t* bb = s.BallOf(b[k]);
            uint32_t gain = 0;
            for (uint32_t j = 0; j < s.ballSize; ++j) gain += !covered[bb[j]];
            if (gain > bestGain) bestGain = gain, best = b[k];
        }
        code.push_back(best);
        const uint32_t* bb = s.BallOf(best);
        for (uint32_t j = 0; j < s.ballSize; ++j) covered[bb[j]] = 1;
    }
    return code;
}

// How often each point is covered, the sum of the indices of the members covering it (so the
// one member when it is covered once), and the list of the uncovered points.
struct Coverage {
    std::vector<uint32_t> cnt, who, unc, pos;

    // Every valid slot uncovered, in increasing order.
    template <class Valid> void Reset(uint32_t slots, Valid valid) {
        cnt.assign(slots, 0);
        who.assign(slots, 0);
        pos.assign(slots, UINT32_MAX);
        unc.clear();
        for (uint32_t p = 0; p < slots; ++p)
            if (valid(p)) pos[p] = uint32_t(unc.size()), unc.push_back(p);
    }
    // The list from counts filled in directly.
    void ListUncovered() {
        pos.assign(cnt.size(), UINT32_MAX);
        unc.clear();
        for (uint32_t p = 0; p < cnt.size(); ++p)
            if (!cnt[p]) pos[p] = uint32_t(unc.size()), unc.push_back(p);
    }
    void Dec(uint32_t y, uint32_t i = 0) {
        who[y] -= i;
        if (--cnt[y] == 0) pos[y] = uint32_t(unc.size()), unc.push_back(y);
    }
    void Inc(uint32_t y, uint32_t i = 0) {
        who[y] += i;
        if (cnt[y]++ == 0) {
            const uint32_t at = pos[y], last = unc.back();
            unc[at] = last;
            pos[last] = at;
            unc.pop_back();
            pos[y] = UINT32_MAX;
        }
    }
};

// One annealing step: moves a member from `from` to `to` and keeps the move unless it uncovers
// more points and the temperature refuses it.
template <class Remove, class Add>
bool AnnealStep(Remove& remove, Add& add, const Coverage& cv, uint32_t from, uint32_t to,
                double temp, Rng& rng) {
    const size_t before = cv.unc.size();
    remove(from);
    add(to);
    const double delta = double(cv.unc.size()) - double(before);
    if (delta > 0 && rng.Unit() >= std::exp(-delta / temp)) {
        remove(to);
        add(from);
        return false;
    }
    return true;
}

// Simulated annealing for a code of fixed size: minimise the number of uncovered points. A
// move takes an uncovered point u and moves a codeword at distance r + 1 one step towards u
// (or, with none, any codeword onto a point of u's ball).
bool Anneal(const Space& s, std::vector<uint32_t>& code, uint64_t maxMoves, Rng& rng) {
    Coverage cv;
    cv.cnt.assign(s.size, 0);
    cv.who.assign(s.size, 0);
    for (uint32_t c : code) {
        const uint32_t* b = s.BallOf(c);
        for (uint32_t j = 0; j < s.ballSize; ++j) ++cv.cnt[b[j]];
    }
    cv.ListUncovered();
    std::vector<uint32_t>& unc = cv.unc;
    auto remove = [&](uint32_t c) {
        const uint32_t* b = s.BallOf(c);
        for (uint32_t j = 0; j < s.ballSize; ++j) cv.Dec(b[j]);
    };
    auto add = [&](uint32_t c) {
        const uint32_t* b = s.BallOf(c);
        for (uint32_t j = 0; j < s.ballSize; ++j) cv.Inc(b[j]);
    };
    std::vector<uint32_t> cand;
    double temp = gT0;
    const double cool = std::pow(gT1 / gT0, 1.0 / double(maxMoves));
    for (uint64_t it = 0; it < maxMoves && !unc.empty(); ++it, temp *= cool) {
        const uint32_t u = unc[rng.Below(unc.size())];
        cand.clear();
        for (uint32_t i = 0; i < code.size(); ++i)
            if (s.Dist(code[i], u) == s.r + 1) cand.push_back(i);
        uint32_t i, to;
        if (!cand.empty()) {
            i = cand[rng.Below(cand.size())];
            const uint32_t x = s.packed[code[i]] ^ s.packed[u];
            uint32_t diff = (x | (x >> 1)) & 0x55555555u;
            for (uint32_t k = rng.Below(uint32_t(std::popcount(diff))); k > 0; --k)
                diff &= diff - 1;
            const int c = std::countr_zero(diff) / 2;
            to = uint32_t(int64_t(code[i]) +
                          int64_t(s.Digit(u, c) - s.Digit(code[i], c)) * s.weight[c]);
        } else {
            i = rng.Below(code.size());
            to = s.BallOf(u)[rng.Below(s.ballSize)];
        }
        if (AnnealStep(remove, add, cv, code[i], to, temp, rng)) code[i] = to;
    }
    return unc.empty();
}

// ---- the table of codes -----------------------------------------------------------------

enum class Kind { None, One, Full, Base, Sum, PunctT, PunctB, TernToBin, Lower };

struct Entry {
    uint64_t size = UINT64_MAX;
    Kind kind = Kind::None;
    std::array<int, 3> a{}, b{}; // (r, t, d) of the parts
    Code base;
    std::string name;
    bool built = false;
    Code code;
};

Entry table[kLevels + 1][kMaxLen + 1][kMaxLen + 1]; // [r][t][d]

bool Offer(int r, int t, int d, uint64_t size, Kind kind, std::array<int, 3> a = {},
           std::array<int, 3> b = {}) {
    Entry& e = table[r][t][d];
    if (size >= e.size) return false;
    e.size = size;
    e.kind = kind;
    e.a = a;
    e.b = b;
    e.built = false;
    return true;
}

bool Relax(int r, int t, int d) {
    const int n = t + d;
    bool changed = false;
    if (n <= r) changed |= Offer(r, t, d, 1, Kind::One);
    if (r == 0) changed |= Offer(r, t, d, SpaceSize(t, d), Kind::Full);
    if (r > 0) changed |= Offer(r, t, d, table[r - 1][t][d].size, Kind::Lower, {r - 1, t, d});
    for (int t1 = 0; t1 <= t; ++t1)
        for (int d1 = 0; d1 <= d; ++d1) {
            if (t1 + d1 == 0 || t1 + d1 == n) continue;
            for (int r1 = 0; r1 <= r; ++r1) {
                const uint64_t s1 = table[r1][t1][d1].size, s2 = table[r - r1][t - t1][d - d1].size;
                if (s1 == UINT64_MAX || s2 == UINT64_MAX) continue;
                changed |=
                    Offer(r, t, d, s1 * s2, Kind::Sum, {r1, t1, d1}, {r - r1, t - t1, d - d1});
            }
        }
    if (n < kMaxLen) {
        changed |= Offer(r, t, d, table[r][t + 1][d].size, Kind::PunctT, {r, t + 1, d});
        changed |= Offer(r, t, d, table[r][t][d + 1].size, Kind::PunctB, {r, t, d + 1});
    }
    if (d > 0)
        changed |= Offer(r, t, d, table[r][t + 1][d - 1].size, Kind::TernToBin, {r, t + 1, d - 1});
    return changed;
}

const Code& Build(int r, int t, int d, int depth = 0) {
    Entry& e = table[r][t][d];
    if (e.built) return e.code;
    if (depth > 200) {
        std::cerr << "cyclic construction\n";
        std::exit(2);
    }
    Code c;
    switch (e.kind) {
    case Kind::One:
        c.push_back(Word{});
        break;
    case Kind::Full:
        for (uint64_t i = 0; i < SpaceSize(t, d); ++i) c.push_back(WordOf(i, t));
        break;
    case Kind::Base:
        c = e.base;
        break;
    case Kind::Lower:
        c = Build(r - 1, t, d, depth + 1);
        break;
    case Kind::Sum: {
        const Code& x = Build(e.a[0], e.a[1], e.a[2], depth + 1);
        const Code& y = Build(e.b[0], e.b[1], e.b[2], depth + 1);
        c.reserve(x.size() * y.size());
        for (const Word& u : x)
            for (const Word& v : y)
                c.push_back(Word{u.tern | (v.tern << (2 * e.a[1])), u.bin | (v.bin << e.a[2])});
        break;
    }
    case Kind::PunctT:
        for (const Word& w : Build(r, t + 1, d, depth + 1))
            c.push_back(Word{w.tern & TernMask(t), w.bin});
        break;
    case Kind::PunctB:
        for (const Word& w : Build(r, t, d + 1, depth + 1))
            c.push_back(Word{w.tern, w.bin & BinMask(d)});
        break;
    case Kind::TernToBin:
        for (const Word& w : Build(r, t + 1, d - 1, depth + 1)) {
            const uint32_t v = (w.tern >> (2 * t)) & 3;
            c.push_back(Word{w.tern & TernMask(t), w.bin | (uint32_t(v == 1) << (d - 1))});
        }
        break;
    case Kind::None:
        std::cerr << "no construction for r=" << r << " t=" << t << " d=" << d << "\n";
        std::exit(2);
    }
    Normalise(c);
    e.code = std::move(c);
    e.built = true;
    return e.code;
}

std::string Describe(int r, int t, int d) {
    const Entry& e = table[r][t][d];
    auto sh = [](const std::array<int, 3>& x) {
        return "(" + std::to_string(x[1]) + "t" + std::to_string(x[2]) + "b,r" +
               std::to_string(x[0]) + ")";
    };
    switch (e.kind) {
    case Kind::One:
        return "single word";
    case Kind::Full:
        return "whole space";
    case Kind::Base:
        return e.name;
    case Kind::Lower:
        return "same as radius " + std::to_string(r - 1);
    case Kind::Sum:
        return "direct sum " + sh(e.a) + " + " + sh(e.b);
    case Kind::PunctT:
        return "punctured from " + sh(e.a);
    case Kind::PunctB:
        return "punctured from " + sh(e.a);
    case Kind::TernToBin:
        return "ternary->binary from " + sh(e.a);
    default:
        return "?";
    }
}

void SetBase(int r, int t, int d, Code c, const std::string& name) {
    Normalise(c);
    if (!Covers(t, d, r, c)) {
        std::cerr << "construction " << name << " does not cover, skipped\n";
        return;
    }
    Entry& e = table[r][t][d];
    if (c.size() >= e.size) return;
    e.size = c.size();
    e.kind = Kind::Base;
    e.base = std::move(c);
    e.name = name;
    e.built = false;
}

void RelaxAll() {
    for (bool changed = true; changed;) {
        changed = false;
        for (int n = 1; n <= kMaxLen; ++n)
            for (int t = 0; t <= n; ++t)
                for (int r = 0; r <= kLevels; ++r) changed |= Relax(r, t, n - t);
    }
    // Built codes may be stale after changes.
    for (auto& a : table)
        for (auto& b : a)
            for (auto& e : b)
                if (e.kind != Kind::Base) e.built = false, e.code.clear();
}

// Drops one row after another from `code` while annealing can repair the rest.
std::vector<uint32_t> Descend(const Space& s, std::vector<uint32_t> code, uint64_t effort,
                              Rng& rng) {
    const uint64_t sphere = (s.size + s.ballSize - 1) / s.ballSize;
    while (code.size() > sphere) {
        // Moves per attempt: enough for the space, bounded by the work a move costs.
        const uint64_t perMove = 4 * uint64_t(s.ballSize) + code.size();
        const uint64_t moves = std::max<uint64_t>(
            2000, std::min<uint64_t>(gMovesPerPoint * uint64_t(s.size), effort / perMove));
        std::vector<uint32_t> trial = code;
        trial.erase(trial.begin() + rng.Below(trial.size()));
        bool ok = false;
        for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
            std::vector<uint32_t> work = trial;
            if (Anneal(s, work, moves, rng)) trial = work, ok = true;
        }
        if (!ok) break;
        code = trial;
    }
    return code;
}

// Annealing from the greedy covering and from the best construction so far; the smaller
// result replaces the construction when it is smaller.
void Search(int r, int t, int d, uint64_t effort) {
    const Space s(t, d, r);
    std::vector<uint32_t> built;
    for (const Word& w : Build(r, t, d)) built.push_back(uint32_t(IndexOf(w, t)));
    Rng rng(0x5eed0000ull + uint64_t(r) * 10007 + uint64_t(t) * 101 + uint64_t(d));
    std::vector<uint32_t> best = Descend(s, Greedy(s), effort, rng);
    std::string how = "greedy + annealing";
    if (built.size() <= best.size() + 1) {
        std::vector<uint32_t> other = Descend(s, built, effort, rng);
        if (other.size() < best.size()) best = other, how = "annealing from " + Describe(r, t, d);
    }
    if (best.size() >= built.size()) return;
    Code c;
    for (uint32_t p : best) c.push_back(WordOf(p, t));
    SetBase(r, t, d, std::move(c), how);
}

// ---- matrix method ----------------------------------------------------------------------
//
// Codes {x in F_q^n : Hx in S} for a k x n matrix H of rank k over F_q and a set S of F_q^k.
// Such a code has |S| q^(n-k) rows and covering radius r exactly when S + T = F_q^k, where T
// holds the syndromes He of the words e of weight at most r. The search runs in F_q^k, which
// is far smaller than the space of the code.

struct Fq {
    int q, k;
    uint32_t lo; // the low bit of every ternary field
    Fq(int q_, int k_) : q(q_), k(k_), lo(0) {
        for (int i = 0; i < k; ++i) lo |= uint32_t(1) << (2 * i);
    }
    uint32_t Slots() const { return q == 2 ? uint32_t(1) << k : uint32_t(1) << (2 * k); }
    bool Valid(uint32_t p) const { return q == 2 || (p & (p >> 1) & lo) == 0; }
    // Ternary fields hold 0, 1 = 01b, 2 = 10b; the sum is computed field by field in parallel.
    uint32_t Add(uint32_t a, uint32_t b) const {
        if (q == 2) return a ^ b;
        const uint32_t a0 = a & lo, a1 = (a >> 1) & lo, b0 = b & lo, b1 = (b >> 1) & lo;
        const uint32_t za = ~(a0 | a1) & lo, zb = ~(b0 | b1) & lo;
        const uint32_t r0 = (a0 & zb) | (b0 & za) | (a1 & b1);
        const uint32_t r1 = (a1 & zb) | (b1 & za) | (a0 & b0);
        return r0 | (r1 << 1);
    }
    uint32_t Neg(uint32_t a) const { return q == 2 ? a : ((a & lo) << 1) | ((a >> 1) & lo); }
    uint32_t Digit(uint32_t a, int i) const {
        return q == 2 ? (a >> i) & 1 : (a >> (2 * i)) & 3;
    }
    uint32_t Unit(int i) const { return q == 2 ? uint32_t(1) << i : uint32_t(1) << (2 * i); }
    uint32_t Random(Rng& rng) const { // a random nonzero point
        for (;;) {
            uint32_t p = 0;
            for (int i = 0; i < k; ++i)
                p |= (q == 2 ? rng.Below(2) : rng.Below(3)) << (q == 2 ? i : 2 * i);
            if (p) return p;
        }
    }
};

int Rank(const Fq& f, std::vector<uint32_t> rows) {
    // Elimination on the columns as vectors: rank of the span of `rows`.
    int rank = 0;
    for (int i = 0; i < f.k && !rows.empty(); ++i) {
        size_t piv = rows.size();
        for (size_t j = 0; j < rows.size(); ++j)
            if (f.Digit(rows[j], i)) {
                piv = j;
                break;
            }
        if (piv == rows.size()) continue;
        uint32_t p = rows[piv];
        if (f.Digit(p, i) == 2) p = f.Neg(p);
        rows.erase(rows.begin() + long(piv));
        for (uint32_t& v : rows) {
            const uint32_t dg = f.Digit(v, i);
            if (dg == 1) v = f.Add(v, f.Neg(p));
            else if (dg == 2) v = f.Add(v, p);
        }
        ++rank;
    }
    return rank;
}

// A random k x n matrix of rank k whose columns differ even up to sign, as long as there are
// enough points for that.
std::vector<uint32_t> RandomMatrix(const Fq& f, int n, Rng& rng) {
    const uint64_t proj = (Pow(uint64_t(f.q), f.k) - 1) / uint64_t(f.q - 1);
    for (;;) {
        std::vector<uint32_t> h;
        while (int(h.size()) < n) {
            const uint32_t c = f.Random(rng);
            bool dup = false;
            if (h.size() < proj)
                for (uint32_t x : h) dup |= x == c || x == f.Neg(c);
            if (!dup) h.push_back(c);
        }
        if (Rank(f, h) == f.k) return h;
    }
}

std::vector<uint32_t> Syndromes(const Fq& f, const std::vector<uint32_t>& h, int r) {
    std::vector<uint32_t> t{0};
    std::vector<std::pair<uint32_t, int>> layer{{0, 0}}, next; // (sum, next column)
    for (int w = 0; w < r; ++w) {
        next.clear();
        for (auto [s, from] : layer)
            for (int i = from; i < int(h.size()); ++i)
                for (int m = 1; m < f.q; ++m) {
                    const uint32_t v = f.Add(s, m == 1 ? h[i] : f.Neg(h[i]));
                    next.emplace_back(v, i + 1);
                    t.push_back(v);
                }
        layer.swap(next);
    }
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    return t;
}

// Annealing of a set S of fixed size with S + T = F_q^k as its goal: a move takes an
// uncovered point u and puts a random member of S at a point whose translate covers u.
bool AnnealSyndromes(const Fq& f, const std::vector<uint32_t>& tr, std::vector<uint32_t>& s,
                     uint64_t maxMoves, Rng& rng) {
    Coverage cv;
    cv.Reset(f.Slots(), [&](uint32_t p) { return f.Valid(p); });
    std::vector<uint32_t>& unc = cv.unc;
    auto remove = [&](uint32_t c) {
        for (uint32_t x : tr) cv.Dec(f.Add(c, x));
    };
    auto add = [&](uint32_t c) {
        for (uint32_t x : tr) cv.Inc(f.Add(c, x));
    };
    for (uint32_t c : s) add(c);
    double temp = gT0;
    const double cool = std::pow(gT1 / gT0, 1.0 / double(maxMoves));
    for (uint64_t it = 0; it < maxMoves && !unc.empty(); ++it, temp *= cool) {
        const uint32_t u = unc[rng.Below(unc.size())];
        const uint32_t to = f.Add(u, tr[rng.Below(tr.size())]);
        const uint32_t i = rng.Below(s.size());
        if (AnnealStep(remove, add, cv, s[i], to, temp, rng)) s[i] = to;
    }
    return unc.empty();
}


// Tabu search for the same goal (for small T): a move takes an uncovered point u and makes
// the best exchange of a member of S for a point whose translate covers u; members moved in
// the last few moves stay where they are.
int gTabu = 0; // tabu tenure; 0 picks one from the size of S
bool gUseTabu = true;
uint64_t gColEvery = 0; // moves between column changes of H; 0: none
size_t gSample = 0; // candidate translates per tabu move; 0: all
bool gJoint = true;
bool gJointAnneal = false; // anneal H and S together (any radius)

bool TabuSyndromes(const Fq& f, std::vector<uint32_t>& h, int r, std::vector<uint32_t>& s,
                   uint64_t maxMoves, Rng& rng) {
    const uint32_t slots = f.Slots(), m = uint32_t(s.size());
    std::vector<uint32_t> tr = Syndromes(f, h, r);
    Coverage cv;
    std::vector<uint32_t>&cnt = cv.cnt, &who = cv.who, &unc = cv.unc;
    auto remove = [&](uint32_t i) {
        for (uint32_t x : tr) cv.Dec(f.Add(s[i], x), i);
    };
    auto add = [&](uint32_t i) {
        for (uint32_t x : tr) cv.Inc(f.Add(s[i], x), i);
    };
    auto rebuild = [&]() {
        cv.Reset(slots, [&](uint32_t p) { return f.Valid(p); });
        for (uint32_t i = 0; i < m; ++i) add(i);
    };
    rebuild();
    const uint64_t tenure = gTabu > 0 ? uint64_t(gTabu) : std::max<uint64_t>(1, m / 10);
    std::vector<uint64_t> movedAt(m, 0);
    std::vector<int64_t> lost(m), overlap(m);
    std::vector<std::pair<uint32_t, uint32_t>> best;
    for (uint64_t it = 1; it <= maxMoves && !unc.empty(); ++it) {
        // Now and then a column of H changes at random, kept unless it uncovers more.
        if (gColEvery && it % gColEvery == 0) {
            // Aim the column at an uncovered point: u = s + (the new column) + (a sum of at
            // most r - 1 other columns).
            const uint32_t j = rng.Below(h.size()), old = h[j];
            const size_t before = unc.size();
            uint32_t target = f.Add(unc[rng.Below(unc.size())], f.Neg(s[rng.Below(m)]));
            const int extra = int(rng.Below(uint64_t(r)));
            for (int e = 0; e < extra; ++e) {
                const uint32_t l = rng.Below(h.size());
                if (l == j) continue;
                target = f.Add(target, rng.Below(2) ? h[l] : f.Neg(h[l]));
            }
            h[j] = target ? (rng.Below(2) ? target : f.Neg(target)) : f.Random(rng);
            tr = Syndromes(f, h, r);
            rebuild();
            if (unc.size() > before) {
                h[j] = old;
                tr = Syndromes(f, h, r);
                rebuild();
            }
            if (unc.empty()) break;
        }
        const uint32_t u = unc[rng.Below(unc.size())];
        std::fill(lost.begin(), lost.end(), 0);
        for (uint32_t i = 0; i < m; ++i)
            for (uint32_t x : tr) lost[i] += cnt[f.Add(s[i], x)] == 1;
        int64_t bestDelta = INT64_MAX;
        best.clear();
        const size_t cands = gSample && gSample < tr.size() ? gSample : tr.size();
        for (size_t c = 0; c < cands; ++c) {
            const uint32_t tx = cands == tr.size() ? tr[c] : tr[rng.Below(tr.size())];
            const uint32_t to = f.Add(u, tx);
            std::fill(overlap.begin(), overlap.end(), 0);
            int64_t gain = 0;
            for (uint32_t x : tr) {
                const uint32_t y = f.Add(to, x);
                if (cnt[y] == 0) ++gain;
                else if (cnt[y] == 1) ++overlap[who[y]];
            }
            for (uint32_t i = 0; i < m; ++i) {
                if (movedAt[i] && it - movedAt[i] <= tenure) continue;
                const int64_t delta = lost[i] - overlap[i] - gain;
                if (delta < bestDelta) bestDelta = delta, best.clear();
                if (delta == bestDelta) best.emplace_back(i, to);
            }
        }
        if (best.empty()) continue;
        const auto [i, to] = best[rng.Below(best.size())];
        remove(i);
        s[i] = to;
        add(i);
        movedAt[i] = it;
    }
    return unc.empty();
}


// Radius 1 only: the same tabu search, but a move may also replace a column of H by a
// difference u - s_i, which makes the member s_i cover u. Changing a column changes only the
// translates by that column, so such a move costs a pass over S.
bool JointTabu(const Fq& f, std::vector<uint32_t>& h, std::vector<uint32_t>& s,
               uint64_t maxMoves, Rng& rng) {
    const uint32_t slots = f.Slots(), m = uint32_t(s.size()), n = uint32_t(h.size());
    const uint32_t per = uint32_t(f.q - 1); // translates per column
    std::vector<uint32_t> tr(1 + per * n);
    auto setColumn = [&](uint32_t j, uint32_t c) {
        tr[1 + per * j] = c;
        if (per == 2) tr[2 + per * j] = f.Neg(c);
    };
    tr[0] = 0;
    for (uint32_t j = 0; j < n; ++j) setColumn(j, h[j]);
    Coverage cv;
    cv.Reset(slots, [&](uint32_t p) { return f.Valid(p); });
    std::vector<uint32_t>&cnt = cv.cnt, &who = cv.who, &unc = cv.unc;
    auto dec = [&](uint32_t y, uint32_t i) { cv.Dec(y, i); };
    auto inc = [&](uint32_t y, uint32_t i) { cv.Inc(y, i); };
    auto addMember = [&](uint32_t i) {
        for (uint32_t x : tr) inc(f.Add(s[i], x), i);
    };
    auto removeMember = [&](uint32_t i) {
        for (uint32_t x : tr) dec(f.Add(s[i], x), i);
    };
    auto changeColumn = [&](uint32_t j, uint32_t c) {
        for (uint32_t i = 0; i < m; ++i)
            for (uint32_t e = 0; e < per; ++e) dec(f.Add(s[i], tr[1 + per * j + e]), i);
        setColumn(j, c);
        for (uint32_t i = 0; i < m; ++i)
            for (uint32_t e = 0; e < per; ++e) inc(f.Add(s[i], tr[1 + per * j + e]), i);
    };
    for (uint32_t i = 0; i < m; ++i) addMember(i);
    const uint64_t tenure = gTabu > 0 ? uint64_t(gTabu) : std::max<uint64_t>(1, m / 10);
    std::vector<uint64_t> movedAt(m, 0), colAt(n, 0);
    std::vector<int64_t> lost(m), overlap(m);
    struct Move {
        bool column;
        uint32_t i, to;
    };
    std::vector<Move> best;
    for (uint64_t it = 1; it <= maxMoves && !unc.empty(); ++it) {
        const uint32_t u = unc[rng.Below(unc.size())];
        std::fill(lost.begin(), lost.end(), 0);
        for (uint32_t i = 0; i < m; ++i)
            for (uint32_t x : tr) lost[i] += cnt[f.Add(s[i], x)] == 1;
        int64_t bestDelta = INT64_MAX;
        best.clear();
        auto offer = [&](int64_t delta, Move mv) {
            if (delta < bestDelta) bestDelta = delta, best.clear();
            if (delta == bestDelta) best.push_back(mv);
        };
        for (uint32_t tx : tr) {
            const uint32_t to = f.Add(u, tx);
            std::fill(overlap.begin(), overlap.end(), 0);
            int64_t gain = 0;
            for (uint32_t x : tr) {
                const uint32_t y = f.Add(to, x);
                if (cnt[y] == 0) ++gain;
                else if (cnt[y] == 1) ++overlap[who[y]];
            }
            for (uint32_t i = 0; i < m; ++i)
                if (!movedAt[i] || it - movedAt[i] > tenure)
                    offer(lost[i] - overlap[i] - gain, Move{false, i, to});
        }
        const uint32_t j = rng.Below(n);
        if (!colAt[j] || it - colAt[j] > tenure) {
            const uint32_t old = h[j];
            const uint32_t tries = gSample && gSample < m ? uint32_t(gSample) : m;
            for (uint32_t a = 0; a < tries; ++a) {
                const uint32_t i = tries == m ? a : rng.Below(m);
                const uint32_t c = f.Add(u, f.Neg(s[i]));
                if (c == 0 || c == old || c == f.Neg(old)) continue;
                const int64_t before = int64_t(unc.size());
                changeColumn(j, c);
                const int64_t delta = int64_t(unc.size()) - before;
                changeColumn(j, old);
                offer(delta, Move{true, j, c});
            }
        }
        if (best.empty()) continue;
        const Move mv = best[rng.Below(best.size())];
        if (mv.column) {
            changeColumn(mv.i, mv.to);
            h[mv.i] = mv.to;
            colAt[mv.i] = it;
        } else {
            removeMember(mv.i);
            s[mv.i] = mv.to;
            addMember(mv.i);
            movedAt[mv.i] = it;
        }
    }
    return unc.empty();
}

// Every sum of at most `w` columns of H with nonzero multipliers, skipping column `skip`, as a
// multiset (one entry per choice of columns and multipliers; the empty sum is 0).
void ColumnSums(const Fq& f, const std::vector<uint32_t>& h, int w, int skip,
                std::vector<uint32_t>& out) {
    out.assign(1, 0);
    std::vector<std::pair<uint32_t, int>> layer{{0, 0}}, next;
    for (int depth = 0; depth < w; ++depth) {
        next.clear();
        for (auto [sum, from] : layer)
            for (int i = from; i < int(h.size()); ++i) {
                if (i == skip) continue;
                for (int m = 1; m < f.q; ++m) {
                    const uint32_t v = f.Add(sum, m == 1 ? h[i] : f.Neg(h[i]));
                    next.emplace_back(v, i + 1);
                    out.push_back(v);
                }
            }
        layer.swap(next);
    }
}

// Annealing of H and S together, any radius: a point is covered as often as it is a member of
// S plus a sum of at most r columns. A move either puts a member of S where it covers an
// uncovered point, or aims a column of H at one; changing column j touches only the sums that
// use it, so a column move costs |S| times the sums of r - 1 other columns.
bool JointAnneal(const Fq& f, std::vector<uint32_t>& h, int r, std::vector<uint32_t>& s,
                 uint64_t maxMoves, Rng& rng) {
    const uint32_t m = uint32_t(s.size()), n = uint32_t(h.size());
    std::vector<uint32_t> tr, rest;
    ColumnSums(f, h, r, -1, tr);
    Coverage cv;
    cv.Reset(f.Slots(), [&](uint32_t p) { return f.Valid(p); });
    auto addAt = [&](uint32_t c) {
        for (uint32_t x : tr) cv.Inc(f.Add(c, x));
    };
    auto removeAt = [&](uint32_t c) {
        for (uint32_t x : tr) cv.Dec(f.Add(c, x));
    };
    // Moves the sums through column j from column value `from` to `to`.
    auto shiftColumn = [&](uint32_t from, uint32_t to) {
        const uint32_t nf = f.Neg(from), nt = f.Neg(to);
        for (uint32_t c : s)
            for (uint32_t x : rest) {
                const uint32_t y = f.Add(c, x);
                cv.Inc(f.Add(y, to));
                if (f.q == 3) cv.Inc(f.Add(y, nt));
                cv.Dec(f.Add(y, from));
                if (f.q == 3) cv.Dec(f.Add(y, nf));
            }
    };
    for (uint32_t c : s) addAt(c);
    double temp = gT0;
    const double cool = std::pow(gT1 / gT0, 1.0 / double(maxMoves));
    for (uint64_t it = 0; it < maxMoves && !cv.unc.empty(); ++it, temp *= cool) {
        const uint32_t u = cv.unc[rng.Below(cv.unc.size())];
        const size_t before = cv.unc.size();
        if (rng.Below(2)) {
            const uint32_t j = rng.Below(n), old = h[j];
            ColumnSums(f, h, r - 1, int(j), rest);
            uint32_t c = f.Add(f.Add(u, f.Neg(s[rng.Below(m)])), f.Neg(rest[rng.Below(rest.size())]));
            if (f.q == 3 && rng.Below(2)) c = f.Neg(c);
            if (c == 0 || c == old) continue;
            shiftColumn(old, c);
            const double delta = double(cv.unc.size()) - double(before);
            if (delta > 0 && rng.Unit() >= std::exp(-delta / temp)) {
                shiftColumn(c, old);
                continue;
            }
            h[j] = c;
            ColumnSums(f, h, r, -1, tr);
        } else {
            const uint32_t i = rng.Below(m), old = s[i];
            const uint32_t to = f.Add(u, f.Neg(tr[rng.Below(tr.size())]));
            if (to == old) continue;
            removeAt(old);
            addAt(to);
            const double delta = double(cv.unc.size()) - double(before);
            if (delta > 0 && rng.Unit() >= std::exp(-delta / temp)) {
                removeAt(to);
                addAt(old);
                continue;
            }
            s[i] = to;
        }
    }
    return cv.unc.empty();
}

// The code of H and S, as words of the pure space of length n.
Code MatrixCode(const Fq& f, const std::vector<uint32_t>& h, const std::vector<uint32_t>& s) {
    const int n = int(h.size());
    std::vector<uint8_t> in(f.Slots(), 0);
    for (uint32_t x : s) in[x] = 1;
    Code c;
    const uint64_t total = Pow(uint64_t(f.q), n);
    std::vector<uint32_t> dig(n, 0);
    for (uint64_t idx = 0; idx < total; ++idx) {
        uint32_t syn = 0;
        for (int i = 0; i < n; ++i)
            if (dig[i]) syn = f.Add(syn, dig[i] == 1 ? h[i] : f.Neg(h[i]));
        if (in[syn]) {
            Word w;
            for (int i = 0; i < n; ++i) {
                if (f.q == 3) w.tern |= dig[i] << (2 * i);
                else w.bin |= dig[i] << i;
            }
            c.push_back(w);
        }
        for (int i = 0; i < n && ++dig[i] == uint32_t(f.q); ++i) dig[i] = 0;
    }
    return c;
}

struct MatrixResult {
    std::vector<uint32_t> h, s;
};

// Smallest S found for redundancy k: sizes go down from `start` while some of `tries` random
// matrices admits a covering set of that size.
bool SearchMatrix(int q, int n, int r, int k, uint32_t start, int tries, uint64_t moves,
                  MatrixResult& out, uint64_t seed) {
    const Fq f(q, k);
    Rng rng(seed);
    bool found = false;
    for (uint32_t m = start; m >= 1; --m) {
        bool ok = false;
        for (int a = 0; a < tries && !ok; ++a) {
            std::vector<uint32_t> h = RandomMatrix(f, n, rng);
            const std::vector<uint32_t> tr = Syndromes(f, h, r);
            if (!gColEvery && !gJointAnneal && uint64_t(tr.size()) * m < uint64_t(Pow(uint64_t(q), k)))
                break; // below the sphere bound
            std::vector<uint32_t> s;
            for (uint32_t i = 0; i < m; ++i) {
                uint32_t p;
                do p = rng.Below(f.Slots()); while (!f.Valid(p));
                s.push_back(p);
            }
            bool ok2;
            if (gJointAnneal) ok2 = JointAnneal(f, h, r, s, moves, rng);
            else if (r == 1 && gJoint) ok2 = JointTabu(f, h, s, moves, rng);
            else if (gUseTabu) ok2 = TabuSyndromes(f, h, r, s, moves, rng);
            else ok2 = AnnealSyndromes(f, tr, s, moves, rng);
            if (ok2) {
                out.h = h;
                out.s = s;
                ok = found = true;
            }
        }
        if (!ok) break;
    }
    return found;
}



// Matrix-method searches worth their time: (q, n, r, redundancy k, first size of S, random
// matrices per size, moves per attempt).
struct MatrixJob {
    int q, n, r, k;
    uint32_t start;
    int tries;
    uint64_t moves;
    size_t sample;      // candidate translates per tabu move; 0: all
    uint64_t colEvery;  // moves between column changes of H; 0: none
    uint64_t seed = 0;  // 0: the job's default seed
    bool joint = false; // anneal H and S together instead of the tabu search
};
const MatrixJob kMatrixJobs[] = {
    {3, 6, 1, 6, 80, 10, 20000, 0, 0},     {3, 7, 1, 6, 66, 20, 50000, 0, 0},
    {3, 8, 1, 5, 21, 30, 100000, 0, 0},    {3, 10, 1, 4, 6, 30, 20000, 0, 0},
    {3, 12, 1, 6, 41, 10, 100000, 0, 0},   {3, 7, 2, 7, 36, 5, 20000, 0, 0},
    {3, 9, 2, 7, 26, 5, 50000, 32, 0, 12345},     {3, 7, 3, 6, 4, 10, 20000, 32, 0},
    {3, 11, 3, 6, 1, 5, 20000, 32, 1, 12345},     {2, 12, 2, 10, 21, 5, 50000, 32, 0},
    {2, 12, 3, 11, 15, 3, 50000, 32, 0},  {2, 13, 3, 12, 23, 3, 50000, 32, 0},
    {2, 14, 3, 11, 8, 5, 50000, 32, 0},   {3, 14, 3, 7, 1, 3, 2000000, 0, 0, 0, true},
};

uint64_t JobSeed(int q, int n, int r, int k) {
    return 0x3a7000ull + uint64_t(q) * 100000 + uint64_t(n) * 1000 + uint64_t(r) * 100 +
           uint64_t(k);
}

bool RunJob(const MatrixJob& job, MatrixResult& res) {
    gSample = job.sample;
    gColEvery = job.colEvery;
    gJointAnneal = job.joint;
    const bool ok = SearchMatrix(job.q, job.n, job.r, job.k, job.start, job.tries, job.moves, res,
                                 job.seed ? job.seed : JobSeed(job.q, job.n, job.r, job.k));
    gSample = 0;
    gColEvery = 0;
    return ok;
}

// ---- matrix codes with a linear symmetry --------------------------------------------------
//
// The matrix method again, ternary, radius 1, but with S and the columns of H (up to sign)
// both unions of orbits of one linear map A of F3^k. The search moves whole orbits, H and S
// together, so it looks at far fewer and far more regular candidates; the record for length
// 11 has the symmetry of a unipotent map with Jordan blocks of sizes 3 and 2.

struct SymJob {
    int n, k;
    uint32_t size;   // |S|
    const char* map; // A, k x k, row by row
    int runs;
    uint64_t moves; // per run
    uint64_t seed;
};
const SymJob kSymJobs[] = {
    {11, 5, 13, "11000" "01100" "00100" "00011" "00001", 16, 8000, 7},
};

bool SearchSymMatrix(const SymJob& job, MatrixResult& out) {
    const int k = job.k, n = job.n;
    const Fq f(3, k);
    // Every point once, in the order of its base-3 value; orbits are numbered in this order.
    std::vector<uint32_t> all;
    for (uint64_t a = 0; a < Pow(3, k); ++a) {
        uint32_t x = 0;
        for (uint64_t i = 0, v = a; i < uint64_t(k); ++i, v /= 3) x |= uint32_t(v % 3) << (2 * i);
        all.push_back(x);
    }
    std::vector<uint32_t> image(f.Slots(), 0), proj(f.Slots(), 0), points;
    for (uint32_t x : all) {
        for (int i = 0; i < k; ++i) {
            uint32_t v = 0;
            for (int j = 0; j < k; ++j) v += uint32_t(job.map[i * k + j] - '0') * f.Digit(x, j);
            image[x] |= (v % 3) << (2 * i);
        }
        if (!x) continue;
        // A column stands for its projective point: the one of c, -c whose lowest nonzero digit
        // is 1.
        int i = 0;
        while (f.Digit(x, i) == 0) ++i;
        proj[x] = f.Digit(x, i) == 1 ? x : f.Neg(x);
        if (proj[x] == x) points.push_back(x);
    }
    auto orbitsOf = [&](const std::vector<uint32_t>& items, auto step) {
        std::vector<int> of(f.Slots(), -1);
        std::vector<std::vector<uint32_t>> orbits;
        for (uint32_t a : items) {
            if (of[a] >= 0) continue;
            std::vector<uint32_t> o{a};
            of[a] = int(orbits.size());
            for (size_t x = 0; x < o.size(); ++x) {
                const uint32_t b = step(o[x]);
                if (of[b] < 0) of[b] = int(orbits.size()), o.push_back(b);
            }
            orbits.push_back(std::move(o));
        }
        return std::make_pair(of, orbits);
    };
    const auto [sOf, sOrb] = orbitsOf(all, [&](uint32_t a) { return image[a]; });
    const auto [pOf, pOrb] = orbitsOf(points, [&](uint32_t a) { return proj[image[a]]; });

    Rng rng(job.seed);
    // Random orbits until the sizes add up to `total` exactly.
    auto pick = [&](const std::vector<std::vector<uint32_t>>& orbits, uint32_t total,
                    std::vector<int>& chosen, std::vector<char>& in) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            chosen.clear();
            in.assign(orbits.size(), 0);
            uint32_t sum = 0;
            for (int g = 0; g < 400 && sum < total; ++g) {
                const uint32_t o = rng.Below(orbits.size());
                if (in[o] || sum + orbits[o].size() > total) continue;
                in[o] = 1;
                chosen.push_back(int(o));
                sum += uint32_t(orbits[o].size());
            }
            if (sum == total) return true;
        }
        return false;
    };
    for (int run = 0; run < job.runs; ++run) {
        std::vector<int> so, po;
        std::vector<char> inS, inP;
        if (!pick(sOrb, job.size, so, inS) || !pick(pOrb, uint32_t(n), po, inP)) return false;
        std::vector<int> cnt(f.Slots(), 0);
        std::vector<int64_t> w(f.Slots(), 1);
        std::vector<uint32_t> ball, members, unc;
        auto refresh = [&]() {
            ball.assign(1, 0);
            for (int o : po)
                for (uint32_t c : pOrb[o]) ball.push_back(c), ball.push_back(f.Neg(c));
            members.clear();
            for (int o : so)
                for (uint32_t x : sOrb[o]) members.push_back(x);
        };
        auto applyS = [&](int o, int by) {
            for (uint32_t x : sOrb[o])
                for (uint32_t b : ball) cnt[f.Add(x, b)] += by;
        };
        auto applyP = [&](int o, int by) {
            for (uint32_t c : pOrb[o])
                for (uint32_t x : members) cnt[f.Add(x, c)] += by, cnt[f.Add(x, f.Neg(c))] += by;
        };
        auto weighed = [&]() {
            int64_t x = 0;
            for (uint32_t z : all)
                if (!cnt[z]) x += w[z];
            return x;
        };
        refresh();
        for (int o : so) applyS(o, 1);
        std::vector<uint64_t> tabuS(sOrb.size(), 0), tabuP(pOrb.size(), 0);
        for (uint64_t it = 1; it <= job.moves; ++it) {
            unc.clear();
            for (uint32_t z : all)
                if (!cnt[z]) unc.push_back(z);
            if (unc.empty()) break;
            const uint32_t u = unc[rng.Below(unc.size())];
            const int64_t before = weighed();
            int64_t best = INT64_MIN;
            int kind = -1, at = -1, to = -1, ties = 0;
            auto offer = [&](int64_t gain, int kd, int i, int o) {
                if (gain > best) best = gain, kind = kd, at = i, to = o, ties = 1;
                else if (gain == best && rng.Below(uint64_t(++ties)) == 0) kind = kd, at = i, to = o;
            };
            // Each candidate orbit in place of a chosen orbit of its size.
            auto exchanges = [&](const std::set<int>& cand, const std::vector<int>& chosen,
                                 const std::vector<std::vector<uint32_t>>& orbits, auto apply,
                                 int kd) {
                for (int o : cand)
                    for (int i = 0; i < int(chosen.size()); ++i) {
                        if (orbits[chosen[i]].size() != orbits[o].size()) continue;
                        const int was = chosen[i];
                        apply(was, -1), apply(o, 1);
                        offer(before - weighed(), kd, i, o);
                        apply(o, -1), apply(was, 1);
                    }
            };
            // Orbits of S that would cover u.
            std::set<int> cand;
            for (uint32_t b : ball) {
                const int o = sOf[f.Add(u, f.Neg(b))];
                if (!inS[o] && tabuS[o] < it) cand.insert(o);
            }
            exchanges(cand, so, sOrb, applyS, 0);
            // Column orbits through u - s for a member s.
            cand.clear();
            for (uint32_t x : members) {
                const uint32_t v = f.Add(u, f.Neg(x));
                if (!v) continue;
                const int o = pOf[proj[v]];
                if (!inP[o] && tabuP[o] < it) cand.insert(o);
            }
            exchanges(cand, po, pOrb, applyP, 1);
            if (kind == 0) {
                const int old = so[at];
                applyS(old, -1);
                inS[old] = 0, inS[to] = 1, so[at] = to;
                applyS(to, 1);
                tabuS[old] = it + 1 + rng.Below(6);
            } else if (kind == 1) {
                const int old = po[at];
                applyP(old, -1);
                inP[old] = 0, inP[to] = 1, po[at] = to;
                applyP(to, 1);
                tabuP[old] = it + 1 + rng.Below(4);
            }
            refresh();
            // At a local minimum the points still uncovered weigh more.
            if (kind < 0 || best <= 0)
                for (uint32_t z : all)
                    if (!cnt[z]) ++w[z];
        }
        if (weighed() > 0) continue;
        out.h.clear();
        for (int o : po) out.h.insert(out.h.end(), pOrb[o].begin(), pOrb[o].end());
        out.s = members;
        return true;
    }
    return false;
}

// The code of a symmetric job, sorted; empty when the search finds no cover.
Code SymMatrixCode(const SymJob& job) {
    MatrixResult res;
    if (!SearchSymMatrix(job, res)) return {};
    Code c = MatrixCode(Fq(3, job.k), res.h, res.s);
    Normalise(c);
    return c;
}

// ---- unions of orbits ---------------------------------------------------------------------
//
// Codes made of whole orbits of a group of isometries of F3^n (a coordinate permutation with a
// symbol map x -> mul x + add per coordinate). A word lies within r of an orbit exactly when
// its own orbit's representative does, so covering becomes a set cover of orbits by orbits:
// a problem |group| times smaller than the space, where tabu search goes much further.

struct Isometry {
    std::vector<int> perm, mul, add; // digit i goes to perm[i] as mul[i] x + add[i]
};

// Generators by name: "blkB" turns each block of B coordinates one step, "shift" all of them,
// "ones" adds 1 everywhere, "neg" negates.
std::vector<Isometry> GroupOf(int n, const std::string& spec) {
    std::vector<Isometry> gens;
    std::stringstream ss(spec);
    std::string tok;
    while (std::getline(ss, tok, ',')) {
        Isometry g;
        g.perm.resize(n);
        for (int i = 0; i < n; ++i) g.perm[i] = i;
        g.mul.assign(n, 1);
        g.add.assign(n, 0);
        if (tok == "shift") {
            for (int i = 0; i < n; ++i) g.perm[i] = (i + 1) % n;
        } else if (tok.starts_with("blk")) {
            const int b = std::stoi(tok.substr(3));
            for (int i = 0; i < n / b * b; ++i) g.perm[i] = i % b == b - 1 ? i - b + 1 : i + 1;
        } else if (tok == "ones") {
            g.add.assign(n, 1);
        } else if (tok == "neg") {
            g.mul.assign(n, 2);
        } else {
            std::cerr << "unknown generator " << tok << "\n";
            std::exit(2);
        }
        gens.push_back(std::move(g));
    }
    return gens;
}

// A set cover with weights: every element must lie in a chosen set, at the least total weight
// (rows) of the chosen sets.
struct SetCover {
    std::vector<uint32_t> len;                            // per set: its rows
    std::vector<std::vector<uint32_t>> covers, coveredBy; // set -> elements, element -> sets
};

// Orbits are both the sets and the elements: orbit o covers orbit t when o holds a word
// within r of t's representative.
struct OrbitCover : SetCover {
    std::vector<uint32_t> orbitOf; // point -> orbit
    std::vector<uint32_t> rep;     // per orbit: a member
};

OrbitCover MakeOrbitCover(int n, int r, const std::vector<Isometry>& gens) {
    const uint32_t size = uint32_t(Pow(3, n));
    std::vector<uint32_t> w(n);
    for (int i = 0; i < n; ++i) w[i] = uint32_t(Pow(3, i));
    auto apply = [&](const Isometry& g, uint32_t x) {
        uint32_t y = 0;
        for (int i = 0; i < n; ++i, x /= 3) y += uint32_t((g.mul[i] * int(x % 3) + g.add[i]) % 3) * w[g.perm[i]];
        return y;
    };
    OrbitCover oc;
    oc.orbitOf.assign(size, UINT32_MAX);
    std::vector<uint32_t> stack;
    for (uint32_t x = 0; x < size; ++x) {
        if (oc.orbitOf[x] != UINT32_MAX) continue;
        const uint32_t id = uint32_t(oc.rep.size());
        oc.rep.push_back(x);
        oc.len.push_back(0);
        oc.orbitOf[x] = id;
        stack.push_back(x);
        while (!stack.empty()) {
            const uint32_t y = stack.back();
            stack.pop_back();
            ++oc.len[id];
            for (const Isometry& g : gens) {
                const uint32_t z = apply(g, y);
                if (oc.orbitOf[z] == UINT32_MAX) oc.orbitOf[z] = id, stack.push_back(z);
            }
        }
    }
    const uint32_t m = uint32_t(oc.rep.size());
    const Space s(n, 0, r);
    oc.coveredBy.resize(m);
    oc.covers.resize(m);
    std::vector<uint32_t> mark(m, UINT32_MAX);
    for (uint32_t t = 0; t < m; ++t) {
        const uint32_t* b = s.BallOf(oc.rep[t]);
        for (uint32_t k = 0; k < s.ballSize; ++k) {
            const uint32_t o = oc.orbitOf[b[k]];
            if (mark[o] == t) continue;
            mark[o] = t;
            oc.coveredBy[t].push_back(o);
            oc.covers[o].push_back(t);
        }
    }
    return oc;
}

// Tabu search over a fixed number of sets: a move takes an element t not yet covered and makes
// the best exchange of a chosen set for one that covers t. A move is scored by the elements it
// uncovers (times 20) plus the rows it adds beyond `bound`; with no bound, plus the rows it
// adds, so lighter sets win ties. Once all is covered but the rows exceed the bound, t is
// drawn from the elements a random chosen set covers.
bool TabuCover(const SetCover& oc, std::vector<uint32_t>& B, uint64_t maxMoves, int64_t bound,
               Rng& rng) {
    constexpr int64_t kUncover = 20;
    constexpr uint64_t kTenure = 10;
    const uint32_t m = uint32_t(oc.coveredBy.size()), sets = uint32_t(oc.covers.size());
    const uint32_t k = uint32_t(B.size());
    const bool bounded = bound != INT64_MAX;
    Coverage cv;
    std::vector<uint32_t>&cnt = cv.cnt, &who = cv.who, &unc = cv.unc;
    std::vector<uint32_t> loss(k, 0), overlap(k, 0), touched;
    cnt.assign(m, 0);
    who.assign(m, 0);
    for (uint32_t i = 0; i < k; ++i)
        for (uint32_t t : oc.covers[B[i]]) ++cnt[t], who[t] += i;
    cv.ListUncovered();
    for (uint32_t t = 0; t < m; ++t)
        if (cnt[t] == 1) ++loss[who[t]];
    // loss[i]: the elements only set i covers.
    auto dec = [&](uint32_t t, uint32_t i) {
        cv.Dec(t, i);
        if (cnt[t] == 0) --loss[i];
        else if (cnt[t] == 1) ++loss[who[t]];
    };
    auto inc = [&](uint32_t t, uint32_t i) {
        if (cnt[t] == 1) --loss[who[t]];
        cv.Inc(t, i);
        if (cnt[t] == 1) ++loss[i];
    };
    std::vector<uint64_t> tabu(sets, 0);
    std::vector<uint8_t> chosen(sets, 0);
    int64_t rows = 0;
    for (uint32_t o : B) chosen[o] = 1, rows += oc.len[o];
    auto excess = [&](int64_t w) { return w > bound ? w - bound : 0; };
    for (uint64_t it = 1; it <= maxMoves && !(unc.empty() && rows <= bound); ++it) {
        uint32_t u;
        if (!unc.empty()) {
            u = unc[rng.Below(unc.size())];
        } else {
            const auto& l = oc.covers[B[rng.Below(k)]];
            u = l[rng.Below(l.size())];
        }
        int64_t best = INT64_MAX;
        uint32_t bc = 0, bi = 0, ties = 0;
        for (uint32_t c : oc.coveredBy[u]) {
            if (chosen[c] || tabu[c] >= it) continue;
            int64_t gain = 0;
            touched.clear();
            for (uint32_t t : oc.covers[c]) {
                if (!cnt[t]) ++gain;
                else if (cnt[t] == 1 && !overlap[who[t]]++) touched.push_back(who[t]);
            }
            for (uint32_t i = 0; i < k; ++i) {
                if (tabu[B[i]] >= it) continue;
                const int64_t dw = int64_t(oc.len[c]) - int64_t(oc.len[B[i]]);
                const int64_t d = (int64_t(loss[i]) - int64_t(overlap[i]) - gain) * kUncover +
                                  (bounded ? excess(rows + dw) - excess(rows) : dw);
                if (d < best) best = d, bc = c, bi = i, ties = 1;
                else if (d == best && rng.Below(++ties) == 0) bc = c, bi = i;
            }
            for (uint32_t x : touched) overlap[x] = 0;
        }
        if (best == INT64_MAX) continue;
        const uint32_t old = B[bi];
        for (uint32_t t : oc.covers[old]) dec(t, bi);
        chosen[old] = 0;
        B[bi] = bc;
        chosen[bc] = 1;
        rows += int64_t(oc.len[bc]) - int64_t(oc.len[old]);
        for (uint32_t t : oc.covers[bc]) inc(t, bi);
        tabu[old] = tabu[bc] = it + kTenure;
    }
    return unc.empty() && rows <= bound;
}

// Orbit searches worth their time: (n, r, group, moves per repair, rows to reach, moves for
// that, seed).
struct OrbitJob {
    int n, r;
    const char* group;
    uint64_t moves;
    int64_t target;
    uint64_t targetMoves;
    uint64_t seed;
};
const OrbitJob kOrbitJobs[] = {
    {9, 1, "blk3,ones,neg", 20000, 1395, 300000, 1},
};

// Greedy cover (most new elements per row), then sets are dropped one at a time while tabu
// search repairs the rest; the lightest cover seen is kept. When it is heavier than `target`,
// tabu search with the target as bound runs from it with 0 to 3 more sets.
std::vector<uint32_t> SearchCover(const SetCover& oc, uint64_t moves, int64_t target,
                                  uint64_t targetMoves, Rng& rng) {
    const uint32_t m = uint32_t(oc.coveredBy.size()), sets = uint32_t(oc.covers.size());
    auto rows = [&](const std::vector<uint32_t>& b) {
        int64_t w = 0;
        for (uint32_t o : b) w += oc.len[o];
        return w;
    };
    std::vector<uint32_t> cnt(m, 0), best;
    std::vector<uint8_t> chosen(sets, 0);
    for (uint32_t left = m; left > 0;) {
        double top = -1;
        uint32_t pick = 0;
        for (uint32_t o = 0; o < sets; ++o) {
            if (chosen[o]) continue;
            uint32_t g = 0;
            for (uint32_t t : oc.covers[o]) g += !cnt[t];
            const double v = double(g) / oc.len[o];
            if (v > top) top = v, pick = o;
        }
        chosen[pick] = 1;
        best.push_back(pick);
        for (uint32_t t : oc.covers[pick])
            if (!cnt[t]++) --left;
    }
    std::vector<uint32_t> cur = best;
    for (bool progress = true; progress;) {
        progress = false;
        std::vector<uint32_t> order(cur.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[rng.Below(i)]);
        for (uint32_t at : order) {
            std::vector<uint32_t> trial = cur;
            trial.erase(trial.begin() + at);
            if (!TabuCover(oc, trial, moves, INT64_MAX, rng)) continue;
            cur = trial;
            progress = true;
            if (rows(cur) < rows(best)) best = cur;
            break;
        }
    }
    for (int extra = 0; extra <= 3 && rows(best) > target; ++extra)
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::vector<uint32_t> trial = best;
            for (int e = 0; e < extra; ++e) {
                uint32_t o;
                do o = rng.Below(sets);
                while (std::find(trial.begin(), trial.end(), o) != trial.end());
                trial.push_back(o);
            }
            if (TabuCover(oc, trial, targetMoves, target, rng)) {
                best = trial;
                break;
            }
        }
    std::cerr << "  " << best.size() << " of " << sets << " sets, " << rows(best) << " rows\n";
    return best;
}

Code SearchOrbits(const OrbitJob& job) {
    const OrbitCover oc = MakeOrbitCover(job.n, job.r, GroupOf(job.n, job.group));
    const uint32_t m = uint32_t(oc.rep.size());
    Rng rng(job.seed);
    const std::vector<uint32_t> best =
        SearchCover(oc, job.moves, job.target, job.targetMoves, rng);
    std::vector<uint8_t> in(m, 0);
    for (uint32_t o : best) in[o] = 1;
    Code c;
    for (uint32_t x = 0; x < oc.orbitOf.size(); ++x)
        if (in[oc.orbitOf[x]]) c.push_back(WordOf(x, job.n));
    return c;
}

// ---- split codes with tails -------------------------------------------------------------
//
// Codes C_0 x T_0 + C_1 x T_1 + C_2 x T_2 with fixed tails T_j in F3^L and searched parts C_j
// in F3^n1. A word (u, v) is covered when some c in some C_j has d(u, c) <= r - d(v, T_j), so
// v matters only through its profile (d(v, T_0), d(v, T_1), d(v, T_2)): the elements of the
// cover are pairs (u, profile) and its sets are pairs (c, j) of weight |T_j|.

// A job starts in one of three ways:
// 'd': from a code D of length n1 and radius r - 1 already in the table, each word given a
//      random part, plus `count` random sets (the amalgamated sum with the Hamming code when
//      "h", but with the parts searched rather than read off a coordinate);
// 'g': from a greedy cover that loses sets while tabu search repairs it;
// 'a': by annealing `count` random sets, moving one part word by a digit or to another part.
struct TailJob {
    int n1, r;
    char tails;
    char start;
    int count;
    uint64_t moves;   // per tabu run ('d', 'g') or per annealing run ('a')
    int64_t target;   // rows to reach ('g')
    uint64_t rounds;  // tabu runs ('d'), moves at the target ('g'), annealing runs ('a')
    uint64_t seed;
};
const TailJob kTailJobs[] = {
    {6, 3, 'h', 'a', 19, 10000000, 0, 3, 2}, {7, 2, 'h', 'd', 0, 100000, 0, 20, 1},
    {7, 3, 'h', 'd', 4, 100000, 0, 20, 1},   {9, 3, 'h', 'd', 0, 100000, 0, 20, 1},
};

// The length of the codes a job builds: its parts and their tails.
int TailJobLength(const TailJob& job) { return job.n1 + int(TailSets(job.tails)[0][0].size()); }

// Simulated annealing over a fixed number of sets; the cost is the elements left uncovered and
// a move replaces one chosen set by a neighbour of it. The temperature falls geometrically from
// t0 to t1.
template <class Neighbour>
bool AnnealCover(const SetCover& sc, std::vector<uint32_t>& B, uint64_t moves, double t0,
                 double t1, Neighbour neighbour, Rng& rng) {
    std::vector<uint32_t> cnt(sc.coveredBy.size(), 0);
    int64_t unc = int64_t(cnt.size());
    auto put = [&](uint32_t set) {
        for (uint32_t t : sc.covers[set]) unc -= cnt[t]++ == 0;
    };
    auto take = [&](uint32_t set) {
        for (uint32_t t : sc.covers[set]) unc += --cnt[t] == 0;
    };
    for (uint32_t set : B) put(set);
    double temp = t0;
    const double cool = std::pow(t1 / t0, 1.0 / double(moves));
    for (uint64_t it = 0; it < moves && unc > 0; ++it, temp *= cool) {
        const uint32_t i = rng.Below(B.size()), old = B[i], to = neighbour(old);
        const int64_t before = unc;
        take(old);
        put(to);
        if (unc <= before || rng.Unit() < std::exp(double(before - unc) / temp)) B[i] = to;
        else take(to), put(old);
    }
    return unc == 0;
}

Code SearchTails(const TailJob& job) {
    const auto tails = TailSets(job.tails);
    const int len = int(tails[0][0].size());
    const uint32_t points = uint32_t(Pow(3, job.n1));
    std::set<std::vector<int>> profiles;
    for (uint64_t v = 0; v < Pow(3, len); ++v) {
        std::vector<int> p;
        for (const auto& tj : tails) {
            int best = len;
            for (const auto& t : tj) {
                int d = 0;
                uint64_t x = v;
                for (int i = 0; i < len; ++i, x /= 3) d += int(x % 3) != t[i];
                best = std::min(best, d);
            }
            p.push_back(best);
        }
        profiles.insert(p);
    }
    std::vector<Space> balls;
    for (int rho = 0; rho <= job.r; ++rho) balls.emplace_back(job.n1, 0, rho);
    SetCover sc;
    sc.covers.resize(3 * size_t(points));
    sc.coveredBy.resize(profiles.size() * points);
    for (uint32_t j = 0; j < 3; ++j)
        for (uint32_t c = 0; c < points; ++c) {
            const uint32_t set = j * points + c;
            sc.len.push_back(uint32_t(tails[j].size()));
            uint32_t k = 0;
            for (const auto& p : profiles) {
                const int rho = job.r - p[j];
                if (rho >= 0)
                    for (uint32_t i = 0; i < balls[rho].ballSize; ++i) {
                        const uint32_t e = k * points + balls[rho].BallOf(c)[i];
                        sc.covers[set].push_back(e);
                        sc.coveredBy[e].push_back(set);
                    }
                ++k;
            }
        }
    Rng rng(job.seed);
    std::vector<uint32_t> sets;
    if (job.start == 'g') {
        sets = SearchCover(sc, job.moves, job.target, job.rounds, rng);
    } else {
        const bool anneal = job.start == 'a';
        auto neighbour = [&](uint32_t set) {
            const uint32_t j = set / points, c = set % points;
            if (rng.Below(5) == 0) return (j + 1 + rng.Below(2)) % 3 * points + c;
            const uint32_t w = uint32_t(Pow(3, rng.Below(job.n1))), digit = c / w % 3;
            return j * points + c - digit * w + (digit + 1 + rng.Below(2)) % 3 * w;
        };
        auto addRandom = [&] {
            for (int e = 0; e < job.count; ++e) sets.push_back(rng.Below(3 * uint64_t(points)));
        };
        // Tabu runs go on from where the last one stopped; annealing runs start afresh.
        if (!anneal) {
            for (const Word& w : Build(job.r - 1, job.n1, 0))
                sets.push_back(uint32_t(rng.Below(3)) * points + uint32_t(IndexOf(w, job.n1)));
            addRandom();
        }
        bool ok = false;
        for (uint64_t round = 0; round < job.rounds && !ok; ++round) {
            if (anneal) sets.clear(), addRandom();
            ok = anneal ? AnnealCover(sc, sets, job.moves, 0.6, 0.03, neighbour, rng)
                        : TabuCover(sc, sets, job.moves, INT64_MAX, rng);
        }
        if (!ok) return {};
    }
    Code code;
    for (uint32_t set : sets)
        for (const auto& t : tails[set / points])
            code.push_back(WithTail(WordOf(set % points, job.n1), job.n1, t));
    return code;
}

// ---- amalgamated direct sum ---------------------------------------------------------------
//
// For pure codes C (length n1, radius r1) and D (length n2, radius r2) and a coordinate of
// each: the words (c without its coordinate, a, d without its coordinate) with c and d both
// holding a there (D's symbols renamed by a permutation). Length n1 + n2 - 1; about |C||D|/q
// rows; radius r1 + r2 when the codes are normal, which is checked by the covering test.

uint32_t Sym(const Word& w, int i, bool tern) {
    return tern ? (w.tern >> (2 * i)) & 3 : (w.bin >> i) & 1;
}
void PutSym(Word& w, int i, uint32_t v, bool tern) {
    if (tern) w.tern |= v << (2 * i);
    else w.bin |= v << i;
}

Code Amalgamate(const Code& c, int n1, int i, const Code& dcode, int n2, int j,
                const std::array<uint32_t, 3>& perm, bool tern) {
    const int q = tern ? 3 : 2;
    std::vector<std::vector<Word>> left(q), right(q);
    for (const Word& w : c) {
        Word x;
        for (int k = 0, o = 0; k < n1; ++k)
            if (k != i) PutSym(x, o++, Sym(w, k, tern), tern);
        left[Sym(w, i, tern)].push_back(x);
    }
    for (const Word& w : dcode) {
        Word x;
        for (int k = 0, o = 0; k < n2; ++k)
            if (k != j) PutSym(x, o++, Sym(w, k, tern), tern);
        right[perm[Sym(w, j, tern)]].push_back(x);
    }
    Code out;
    for (int a = 0; a < q; ++a)
        for (const Word& x : left[a])
            for (const Word& y : right[a]) {
                Word w = x;
                PutSym(w, n1 - 1, uint32_t(a), tern);
                for (int k = 0; k < n2 - 1; ++k) PutSym(w, n1 + k, Sym(y, k, tern), tern);
                out.push_back(w);
            }
    return out;
}

uint64_t AmalgamatedSize(const Code& c, int i, const Code& dcode, int j,
                         const std::array<uint32_t, 3>& perm, bool tern) {
    std::array<uint64_t, 3> a{}, b{};
    for (const Word& w : c) ++a[Sym(w, i, tern)];
    for (const Word& w : dcode) ++b[perm[Sym(w, j, tern)]];
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Offers the smallest covering amalgamated sums of the pure codes for every pure shape of
// length n at radius r; `tries` bounds the covering tests per pair of parts.
void OfferAmalgamated(int n, int r, bool tern, int tries) {
    const int q = tern ? 3 : 2;
    auto entry = [&](int rr, int len) -> Entry& { return tern ? table[rr][len][0] : table[rr][0][len]; };
    const std::vector<std::array<uint32_t, 3>> perms =
        tern ? std::vector<std::array<uint32_t, 3>>{{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                                    {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}
             : std::vector<std::array<uint32_t, 3>>{{0, 1, 2}, {1, 0, 2}};
    Rng rng(0xad5ull * 1000 + uint64_t(n) * 10 + uint64_t(r) + (tern ? 500 : 0));
    for (int r1 = 1; r1 < r; ++r1)
        for (int n1 = 2; n1 < n; ++n1) {
            const int n2 = n + 1 - n1, r2 = r - r1;
            if (n2 < 2 || n1 <= r1 || n2 <= r2) continue;
            if (entry(r1, n1).size * entry(r2, n2).size / uint64_t(q) >= entry(r, n).size) continue;
            const Code& c = tern ? Build(r1, n1, 0) : Build(r1, 0, n1);
            const Code cc = c; // Build of the second part may rebuild the table's codes
            const Code& dref = tern ? Build(r2, n2, 0) : Build(r2, 0, n2);
            const Code dd = dref;
            for (int a = 0; a < tries; ++a) {
                const int i = int(rng.Below(uint64_t(n1))), j = int(rng.Below(uint64_t(n2)));
                const auto& perm = perms[rng.Below(perms.size())];
                if (AmalgamatedSize(cc, i, dd, j, perm, tern) >= entry(r, n).size) continue;
                Code out = Amalgamate(cc, n1, i, dd, n2, j, perm, tern);
                Normalise(out);
                if (out.size() >= entry(r, n).size) continue;
                const int t = tern ? n : 0, d = tern ? 0 : n;
                if (!Covers(t, d, r, out)) continue;
                SetBase(r, t, d, std::move(out),
                        "amalgamated sum (" + std::to_string(n1) + ",r" + std::to_string(r1) +
                            ") + (" + std::to_string(n2) + ",r" + std::to_string(r2) + ")");
                break;
            }
        }
}

// ---- files ------------------------------------------------------------------------------

const char* kFiles[kLevels] = {"qho.dll", "pav.dll", "tevo.dll"};
const char* const kUsage =
    "usage: gen_matrices OUTDIR [--effort N] [--limit POINTS] [--sizes FILE]\n"
    "       gen_matrices --verify DIR\n"
    "       gen_matrices --sizes-report DIR FILE\n";

uint32_t RowOf(const Word& w, int t, int d) {
    uint32_t row = 0;
    for (int j = 0; j < kMaxLen; ++j) row |= uint32_t(1) << (2 * j);
    row += w.tern;
    for (int i = 0; i < d; ++i) row += ((w.bin >> i) & 1) << (2 * (t + i));
    return row;
}

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
    return v;
}

std::vector<std::pair<int, int>> Shapes() { // (t, d), by length then by t
    std::vector<std::pair<int, int>> v;
    for (int n = 1; n <= kMaxLen; ++n)
        for (int t = 0; t <= n; ++t) v.emplace_back(t, n - t);
    return v;
}


// Writes the parts beside the target and renames them over it, so a failed run
// leaves the old file; false, said on standard error, on failure.
bool WriteViaTemp(const std::string& path, std::initializer_list<std::string_view> parts) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (std::string_view part : parts) out.write(part.data(), std::streamsize(part.size()));
        if (!out) {
            std::cerr << "cannot write " << tmp << "\n";
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::cerr << "cannot rename " << tmp << "\n";
        return false;
    }
    return true;
}

bool WriteLevel(const std::string& dir, int r) {
    const auto shapes = Shapes();
    std::string dirBytes(32, '\0'), rows;
    const uint32_t dataStart = uint32_t(32 + 16 * shapes.size());
    for (auto [t, d] : shapes) {
        const Code& c = Build(r, t, d);
        if (!Covers(t, d, r, c)) {
            std::cerr << "internal error: code for t=" << t << " d=" << d << " r=" << r
                      << " does not cover\n";
            return false;
        }
        Put32(dirBytes, uint32_t(Pow(2, d) * Pow(3, t)));
        Put32(dirBytes, uint32_t(c.size()));
        Put32(dirBytes, dataStart + uint32_t(rows.size()) + 1);
        Put32(dirBytes, 0);
        for (const Word& w : c) Put32(rows, RowOf(w, t, d));
    }
    const std::string path = dir + "/" + kFiles[r - 1];
    if (!WriteViaTemp(path, {dirBytes, rows})) return false;
    std::cout << path << ": " << (dirBytes.size() + rows.size()) << " bytes\n";
    return true;
}

// The sizes report: one line per level and shape with its rows, the bounds of the best codes
// known (those of src/bets/covering_bounds.h, which `velquor-cli matrix info` shows too; "-"
// where none is known) and how the code was built. Written beside the target and renamed over
// it, so a failed run leaves the old report.
using ShapeKey = std::tuple<int, int, int>; // level, t, d
struct SizeLine {
    uint64_t rows = 0;
    std::string construction;
};

bool WriteSizes(const std::string& path, const std::map<ShapeKey, SizeLine>& lines) {
    std::ostringstream text;
    text << "level t(3-code) d(2-code) rows best_known_lower best_known_upper construction\n";
    for (int r = 1; r <= kLevels; ++r)
        for (auto [t, d] : Shapes()) {
            const auto it = lines.find({r, t, d});
            if (it == lines.end()) {
                std::cerr << path << ": no size for level " << r << " t=" << t << " d=" << d
                          << "\n";
                return false;
            }
            std::string lo = "-", hi = "-";
            if (const auto b = velquor::ShapeBound(d, t, r)) {
                lo = std::to_string(b->Lower);
                hi = std::to_string(b->Upper);
            }
            text << r << " " << t << " " << d << " " << it->second.rows << " " << lo << " " << hi
                 << " " << it->second.construction << "\n";
        }
    return WriteViaTemp(path, {text.str()});
}

// The bytes of a level's library file; empty when it is missing or too short
// to hold its directory.
std::string ReadLevelFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    return in && s.size() >= 32 + 119 * 16 ? s : std::string();
}

// The rows of every shape in the three files of dir; false, said on standard error, when a
// file is missing or its directory lacks a shape.
bool ReadLibraryRows(const std::string& dir, std::map<ShapeKey, uint64_t>& rows) {
    for (int r = 1; r <= kLevels; ++r) {
        const std::string path = dir + "/" + kFiles[r - 1];
        const std::string s = ReadLevelFile(path);
        if (s.empty()) {
            std::cerr << path << ": missing or too short\n";
            return false;
        }
        std::map<uint32_t, uint32_t> count;
        for (int k = 0; k < 119; ++k)
            count[Get32(s, 32 + 16 * size_t(k))] = Get32(s, 32 + 16 * size_t(k) + 4);
        for (auto [t, d] : Shapes()) {
            const auto it = count.find(uint32_t(Pow(2, d) * Pow(3, t)));
            if (it == count.end() || it->second == 0) {
                std::cerr << path << ": t=" << t << " d=" << d << " no rows\n";
                return false;
            }
            rows[{r, t, d}] = it->second;
        }
    }
    return true;
}

// Rewrites the sizes report from the library files alone, without the searches: rows counted
// in the files, bounds as above, the construction column kept from the report, which says how
// each code was built (the files do not). Refused when the report does not list every shape
// with the rows the files hold: then the library is newer than its report, and only a full run
// knows the constructions.
int SizesReport(const std::string& dir, const std::string& path) {
    std::map<ShapeKey, uint64_t> rows;
    if (!ReadLibraryRows(dir, rows)) return 1;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return 1;
    }
    std::map<ShapeKey, SizeLine> lines;
    std::string line;
    std::getline(in, line);
    for (int number = 2; std::getline(in, line); ++number) {
        std::istringstream ls(line);
        int r = 0, t = 0, d = 0;
        uint64_t n = 0;
        std::string lo, hi, construction;
        ls >> r >> t >> d >> n >> lo >> hi;
        std::getline(ls >> std::ws, construction);
        const auto it = rows.find({r, t, d});
        if (!ls.eof() || it == rows.end() || construction.empty() || lines.count({r, t, d})) {
            std::cerr << path << ":" << number << ": not a line of the sizes report\n";
            return 1;
        }
        if (it->second != n) {
            std::cerr << path << ":" << number << ": " << n << " rows, the library holds "
                      << it->second << "; rerun the generator\n";
            return 1;
        }
        lines[{r, t, d}] = {n, construction};
    }
    return WriteSizes(path, lines) ? 0 : 1;
}

int Verify(const std::string& dir) {
    int bad = 0;
    for (int r = 1; r <= kLevels; ++r) {
        const std::string path = dir + "/" + kFiles[r - 1];
        const std::string s = ReadLevelFile(path);
        if (s.empty()) {
            std::cout << path << ": missing or too short\n";
            ++bad;
            continue;
        }
        std::map<uint32_t, std::pair<uint32_t, uint32_t>> dirMap;
        for (int k = 0; k < 119; ++k) {
            const size_t at = 32 + 16 * size_t(k);
            dirMap[Get32(s, at)] = {Get32(s, at + 4), Get32(s, at + 8)};
        }
        uint64_t total = 0;
        int ok = 0;
        for (auto [t, d] : Shapes()) {
            const uint32_t key = uint32_t(Pow(2, d) * Pow(3, t));
            auto it = dirMap.find(key);
            if (it == dirMap.end() || it->second.first == 0) {
                std::cout << path << ": t=" << t << " d=" << d << " no rows\n";
                ++bad;
                continue;
            }
            const auto [count, position] = it->second;
            if (position < 1 || uint64_t(position) - 1 + uint64_t(count) * 4 > s.size()) {
                std::cout << path << ": t=" << t << " d=" << d << " rows outside the file\n";
                ++bad;
                continue;
            }
            Code c;
            bool fieldsOk = true;
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t row = Get32(s, position - 1 + 4 * size_t(k));
                Word w;
                for (int j = 0; j < kMaxLen; ++j) {
                    const uint32_t v = (row >> (2 * j)) & 3;
                    if (j < t) {
                        fieldsOk &= v >= 1 && v <= 3;
                        w.tern |= (v - 1) << (2 * j);
                    } else if (j < t + d) {
                        fieldsOk &= v >= 1 && v <= 2;
                        w.bin |= (v - 1) << (j - t);
                    } else {
                        fieldsOk &= v == 1;
                    }
                }
                c.push_back(w);
            }
            if (!fieldsOk || !Covers(t, d, r, c)) {
                std::cout << path << ": t=" << t << " d=" << d << " does NOT cover\n";
                ++bad;
                continue;
            }
            ++ok;
            total += count;
        }
        std::cout << path << ": " << ok << "/119 shapes cover at radius " << r << ", " << total
                  << " rows, " << s.size() << " bytes\n";
    }
    std::cout << (bad ? "FAILED" : "all entries cover") << "\n";
    return bad ? 1 : 0;
}

} // namespace

// Experiment modes: one tail search, its rows and whether they cover.
int PrintTails(const TailJob& job) {
    Code c = SearchTails(job);
    Normalise(c);
    std::cout << "rows=" << c.size() << " covers=" << Covers(TailJobLength(job), 0, job.r, c) << "\n";
    return 0;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--verify") return Verify(args[1]);
    if (args.size() == 3 && args[0] == "--sizes-report") return SizesReport(args[1], args[2]);
    if (args.size() == 1 && args[0] == "--jobs") { // the matrix searches alone, for checking
        for (const MatrixJob& job : kMatrixJobs) {
            MatrixResult res;
            const bool ok = RunJob(job, res);
            Code c = ok ? MatrixCode(Fq(job.q, job.k), res.h, res.s) : Code{};
            Normalise(c);
            std::cout << "q=" << job.q << " n=" << job.n << " r=" << job.r << " k=" << job.k
                      << ": " << (ok ? std::to_string(c.size()) : "none") << "\n"
                      << std::flush;
        }
        return 0;
    }
    if (args.size() == 1 && args[0] == "--sym") { // the symmetric matrix searches alone
        for (const SymJob& job : kSymJobs) {
            const Code c = SymMatrixCode(job);
            std::cout << "symmetric q=3 n=" << job.n << " k=" << job.k << ": "
                      << (c.empty() ? "none" : std::to_string(c.size()))
                      << (!c.empty() && Covers(job.n, 0, 1, c) ? " covers" : "") << "\n"
                      << std::flush;
        }
        return 0;
    }
    if (args.size() == 8 && args[0] == "--symprobe") { // n k size map runs moves seed
        const SymJob job{std::stoi(args[1]), std::stoi(args[2]), uint32_t(std::stoul(args[3])),
                         args[4].c_str(), std::stoi(args[5]), std::stoull(args[6]),
                         std::stoull(args[7])};
        if (int(args[4].size()) != job.k * job.k) {
            std::cerr << "the map needs k x k digits\n";
            return 2;
        }
        const Code c = SymMatrixCode(job);
        if (c.empty()) {
            std::cout << "none\n";
            return 1;
        }
        std::cout << "rows=" << c.size() << " covers=" << Covers(job.n, 0, 1, c) << "\n";
        return 0;
    }
    if (args.size() == 8 && args[0] == "--mprobe") { // q n r k start tries moves
        const int q = std::stoi(args[1]), n = std::stoi(args[2]), r = std::stoi(args[3]),
                  k = std::stoi(args[4]);
        if (const char* e = std::getenv("MX_T0")) gT0 = std::atof(e);
        if (const char* e = std::getenv("MX_T1")) gT1 = std::atof(e);
        if (const char* e = std::getenv("MX_TABU")) gTabu = std::atoi(e);
        if (std::getenv("MX_SA")) gUseTabu = false;
        if (std::getenv("MX_NOJOINT")) gJoint = false;
        if (std::getenv("MX_JA")) gJointAnneal = true;
        if (const char* e = std::getenv("MX_SAMPLE")) gSample = std::stoul(e);
        if (const char* e = std::getenv("MX_COL")) gColEvery = std::stoul(e);
        MatrixResult res;
        if (!SearchMatrix(q, n, r, k, uint32_t(std::stoul(args[5])), std::stoi(args[6]),
                          std::stoull(args[7]), res,
                          std::getenv("MX_SEED") ? std::stoull(std::getenv("MX_SEED"))
                                                 : JobSeed(q, n, r, k))) {
            std::cout << "none\n";
            return 1;
        }
        const Code c = MatrixCode(Fq(q, k), res.h, res.s);
        Code cc = c;
        Normalise(cc);
        std::cout << "S=" << res.s.size() << " rows=" << cc.size() << " covers="
                  << Covers(q == 3 ? n : 0, q == 2 ? n : 0, r, cc) << "\n";
        return 0;
    }
    if (args.size() == 8 && args[0] == "--tails") { // n1 r tails moves target targetMoves seed
        const TailJob job{std::stoi(args[1]), std::stoi(args[2]), args[3][0], 'g', 0,
                          std::stoull(args[4]), std::stoll(args[5]), std::stoull(args[6]),
                          std::stoull(args[7])};
        return PrintTails(job);
    }
    if (args.size() == 8 && args[0] == "--anneal") { // n1 r tails sets moves runs seed
        const TailJob job{std::stoi(args[1]), std::stoi(args[2]), args[3][0], 'a', std::stoi(args[4]),
                          std::stoull(args[5]), 0, std::stoull(args[6]), std::stoull(args[7])};
        return PrintTails(job);
    }
    if (args.size() == 8 && args[0] == "--orbits") { // n r group moves target targetMoves seed
        const OrbitJob job{std::stoi(args[1]), std::stoi(args[2]), args[3].c_str(), std::stoull(args[4]),
                           std::stoll(args[5]), std::stoull(args[6]), std::stoull(args[7])};
        Code c = SearchOrbits(job);
        Normalise(c);
        std::cout << "rows=" << c.size() << " covers=" << Covers(job.n, 0, job.r, c) << "\n";
        return 0;
    }
    if (args.size() == 5 && args[0] == "--probe")
        args[0] = "--probe-dir";
    else if (args.size() == 4 && args[0] == "--ads")
        args[0] = "--ads-probe";
    else if (args.empty() || args[0].starts_with("--")) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string outDir = args[0];
    uint64_t effort = 1000000000;
    std::string sizesPath;
    for (size_t i = 1; !outDir.starts_with("--") && i < args.size(); i += 2) {
        // A mistyped or dropped option would only show after the whole run.
        if (i + 1 == args.size() ||
            (args[i] != "--effort" && args[i] != "--limit" && args[i] != "--sizes")) {
            std::cerr << "unknown option or missing value: " << args[i] << "\n" << kUsage;
            return 2;
        }
        if (args[i] == "--effort")
            effort = std::stoull(args[i + 1]);
        else if (args[i] == "--limit")
            searchLimit = std::stoull(args[i + 1]);
        else
            sizesPath = args[i + 1];
    }

    SetBase(1, 4, 0, TernaryHamming(2), "ternary Hamming [4,2]");
    SetBase(1, 13, 0, TernaryHamming(3), "ternary Hamming [13,10]");
    SetBase(2, 11, 0, TernaryGolay(false), "ternary Golay [11,6]");
    SetBase(3, 12, 0, TernaryGolay(true), "extended ternary Golay [12,6]");
    SetBase(3, 13, 0, GolayWithTails(), "ternary Golay [11,6] in three cosets with tails");
    SetBase(1, 0, 7, BinaryHamming7(), "binary Hamming [7,4]");
    RelaxAll();

    if (outDir == "--ads-probe") { // experiments: amalgamated sums of length n at radius r
        const int n = std::stoi(args[1]), r = std::stoi(args[2]);
        const uint64_t before = table[r][n][0].size;
        OfferAmalgamated(n, r, true, std::stoi(args[3]));
        std::cout << before << " -> " << table[r][n][0].size << " " << Describe(r, n, 0) << "\n";
        return 0;
    }
    if (outDir == "--probe-dir") { // experiments: search one shape, print, write nothing
        const int t = std::stoi(args[1]), d = std::stoi(args[2]), r = std::stoi(args[3]);
        effort = std::stoull(args[4]);
        if (const char* e = std::getenv("MX_T0")) gT0 = std::atof(e);
        if (const char* e = std::getenv("MX_T1")) gT1 = std::atof(e);
        if (const char* e = std::getenv("MX_MPP")) gMovesPerPoint = std::stoull(e);
        const uint64_t before = table[r][t][d].size;
        Search(r, t, d, effort);
        std::cout << before << " -> " << table[r][t][d].size << " " << Describe(r, t, d) << "\n";
        return 0;
    }

    for (int n = 1; n <= kMaxLen; ++n) {
        for (const MatrixJob& job : kMatrixJobs) {
            if (job.n != n) continue;
            const int t = job.q == 3 ? n : 0, d = job.q == 3 ? 0 : n;
            const uint64_t before = table[job.r][t][d].size;
            MatrixResult res;
            if (RunJob(job, res))
                SetBase(job.r, t, d, MatrixCode(Fq(job.q, job.k), res.h, res.s),
                        "matrix method, redundancy " + std::to_string(job.k));
            std::cerr << "matrix q=" << job.q << " n=" << n << " r=" << job.r << " k=" << job.k
                      << ": " << before << " -> " << table[job.r][t][d].size << "\n";
        }
        for (const SymJob& job : kSymJobs) {
            if (job.n != n) continue;
            const uint64_t before = table[1][n][0].size;
            if (Code c = SymMatrixCode(job); !c.empty())
                SetBase(1, n, 0, std::move(c),
                        "matrix method, redundancy " + std::to_string(job.k) +
                            ", invariant under a linear map");
            std::cerr << "symmetric matrix n=" << n << " k=" << job.k << ": " << before << " -> "
                      << table[1][n][0].size << "\n";
        }
        for (const OrbitJob& job : kOrbitJobs) {
            if (job.n != n) continue;
            const uint64_t before = table[job.r][n][0].size;
            SetBase(job.r, n, 0, SearchOrbits(job), std::string("union of orbits of ") + job.group);
            std::cerr << "orbits n=" << n << " r=" << job.r << " " << job.group << ": " << before
                      << " -> " << table[job.r][n][0].size << "\n";
        }
        for (const TailJob& job : kTailJobs) {
            if (TailJobLength(job) != n) continue;
            const uint64_t before = table[job.r][n][0].size;
            const Code c = SearchTails(job);
            if (!c.empty())
                SetBase(job.r, n, 0, c,
                        job.tails == 'h' ? "three parts with the Hamming [4,2] code's tails"
                                         : "three parts with two-position tails");
            std::cerr << "tails n=" << n << " r=" << job.r << " " << job.tails << ": " << before
                      << " -> " << table[job.r][n][0].size << "\n";
        }
        RelaxAll();
        for (int r = 2; r <= kLevels; ++r)
            for (bool tern : {true, false}) {
                const uint64_t before = tern ? table[r][n][0].size : table[r][0][n].size;
                OfferAmalgamated(n, r, tern, 24);
                RelaxAll();
                const uint64_t after = tern ? table[r][n][0].size : table[r][0][n].size;
                if (after < before)
                    std::cerr << "amalgamated " << (tern ? "ternary" : "binary") << " n=" << n
                              << " r=" << r << ": " << before << " -> " << after << "\n";
            }
        for (int t = 0; t <= n; ++t)
            for (int r = 1; r <= kLevels; ++r) {
                const int d = n - t;
                if (n <= r || SpaceSize(t, d) > searchLimit) continue;
                const uint64_t before = table[r][t][d].size;
                Search(r, t, d, effort);
                RelaxAll();
                std::cerr << "t=" << t << " d=" << d << " r=" << r << ": " << before << " -> "
                          << table[r][t][d].size << "\n";
            }
    }

    for (int r = 1; r <= kLevels; ++r)
        if (!WriteLevel(outDir, r)) return 1;

    if (!sizesPath.empty()) {
        std::map<ShapeKey, SizeLine> lines;
        for (int r = 1; r <= kLevels; ++r)
            for (auto [t, d] : Shapes())
                lines[{r, t, d}] = {Build(r, t, d).size(), Describe(r, t, d)};
        if (!WriteSizes(sizesPath, lines)) return 1;
    }
    return 0;
}
