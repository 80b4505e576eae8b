// A small filter family for the tests: each condition "k=c" wants code c at
// match k; a condition "Gk=c" is a condition group of its own.
#pragma once

#include <string>
#include <vector>

#include "filters/filter.h"

namespace velquor::testing {

class TPositionFilter : public TSupFilter {
public:
    explicit TPositionFilter(std::string name) : TSupFilter(std::move(name)) {}
    int evaluations = 0;

    // Keeps the over-tolerance of ParseText: this family has condition groups.
    bool Prepare() override {
        wants_.clear();
        for (const auto& c : Conditions) {
            const bool group = !c.empty() && c[0] == 'G';
            const std::string body = group ? c.substr(1) : c;
            const auto eq = body.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 2 != body.size()) return false;
            const int pos = std::stoi(body.substr(0, eq));
            if (pos < 1 || pos > 14) return false;
            wants_.push_back({pos - 1, body[eq + 1], group});
        }
        return true;
    }
    void Evaluate(const TCurrentBet& bet, int32_t& err, int32_t& sup) override {
        ++evaluations;
        err = sup = 0;
        for (const auto& w : wants_) {
            if (bet.Text()[w.pos] == w.code) continue;
            if (w.group) {
                ++sup;
            } else if (IsOverErr(++err)) {
                return;
            }
        }
    }
    void Debug(const TCurrentBet& bet, bool showAll, TDebugResult& r) override {
        TSupFilter::Debug(bet, showAll, r);
        for (size_t i = 0; i < wants_.size(); ++i) {
            const auto& w = wants_[i];
            const bool ok = bet.Text()[w.pos] == w.code;
            if (!ok) ++(w.group ? r.SupErrCount : r.ErrCount);
            if (showAll || !ok)
                r.Items.push_back({Conditions[i], std::string(1, bet.Text()[w.pos]), ok ? 0 : 1});
        }
    }

private:
    struct Want {
        int pos;
        char code;
        bool group;
    };
    std::vector<Want> wants_;
};

} // namespace velquor::testing
