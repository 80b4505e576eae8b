// What the compound bet panel holds: per match up to three codes in the order
// they were chosen, the first being the banker.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/lottery.h"

namespace velquor {

class TLotFsChipModel {
public:
    static constexpr int kCells = 3;

    // Cell k (0-based) of a match: '0', '1', '3' or 0 for blank.
    char Cell(int match, int cell) const {
        return match >= 0 && match < kMatches && cell >= 0 && cell < kCells ? cells_[match][cell]
                                                                            : 0;
    }
    // The item of a match in choice order ("" when nothing is chosen).
    std::string Item(int match) const;

    // Cycles the cell through the codes the earlier cells do not use, then
    // blank (the first cell never becomes blank); clears the later cells.
    // Ignored while an earlier cell is blank. Returns whether anything changed.
    bool LeftClick(int match, int cell);
    // Clears cell 2 or 3.
    bool RightClick(int match, int cell);

    void KeepBanker(int match);
    void KeepBankerAll();
    // Appends the missing codes in the order 0, 1, 3.
    void Complete(int match);
    void CompleteAll();
    void ClearAll();
    void SelectAll();
    void RandomFill(uint32_t seed);

    // Comma or bracket form; false when the text did not have 14 items.
    bool SetFromText(std::string_view text);
    void SetItem(int match, std::string_view codes);

    // Bracket form; multi-code items bracketed, empty items "#".
    std::string CompoundText() const;
    // The bankers only: first code of every match or "#".
    std::string BankerText() const;
    bool AnyChosen() const;
    // "您选择了 0 个号码，共 0 注" before any choice, otherwise the selection summary.
    std::string SizeLine() const;

private:
    std::array<std::array<char, kCells>, kMatches> cells_{};
};

// What the code panel holds: per match the chosen codes, in click order.
class TLotCodeChipModel {
public:
    bool Selected(int match, char code) const;
    std::string Item(int match) const {
        return match >= 0 && match < kMatches ? items_[match] : "";
    }
    void Toggle(int match, char code);
    void Set(int match, char code, bool on);
    // "全": switches the code on for every match, or off when the first
    // match already has it.
    void ToggleColumn(char code);
    // "反": inverts every cell.
    void InvertAll();
    void ClearAll();
    // "#" clears a match, "*" selects all three codes, otherwise the codes of
    // the item are selected. False when the text did not have 14 items.
    bool SetFromText(std::string_view text);
    std::string CompoundText() const;
    bool AnyChosen() const;

private:
    std::array<std::string, kMatches> items_{};
};

// The items of a compound text in comma or bracket form, trimmed.
std::array<std::string, kMatches> CompoundItems(std::string_view text, int* itemCount = nullptr);
// A compound text from 14 items: multi-code items bracketed, empty ones "#".
std::string ItemsToBracket(const std::array<std::string, kMatches>& items);

} // namespace velquor
