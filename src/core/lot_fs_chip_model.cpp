/*
 * Two models of a compound bet over kMatches matches with the codes 0, 1 and 3. TLotFsChipModel
 * keeps each match as a row of cells filled from the left, the first cell being the banker.
 * TLotCodeChipModel keeps each match as a string of chosen codes. Both read and write bracket text
 * through CompoundItems and ItemsToBracket, and their code strings hold each code at most once.
 */
#include "core/lot_fs_chip_model.h"

#include <random>

#include "core/a_chip_func.h"
#include "core/str_util.h"

namespace velquor {

namespace {

constexpr std::string_view kCodes = "013";

bool IsCode(char c) {
    return c == '0' || c == '1' || c == '3';
}

// The codes of an item in written order, without repeats; "*" stands for all three.
std::string ItemCodes(std::string_view item) {
    // For example, "3*x" gives "301": the "*" adds the codes still missing, and other characters
    // are dropped.
    std::string codes;
    for (char c : item) {
        if (c == '*') {
            for (char k : kCodes)
                if (codes.find(k) == std::string::npos) codes += k;
        } else if (IsCode(c) && codes.find(c) == std::string::npos) {
            codes += c;
        }
    }
    return codes;
}

} // namespace

std::array<std::string, kMatches> CompoundItems(std::string_view text, int* itemCount) {
    // BracketToComma turns the bracket text into comma-separated items. Items past kMatches are
    // dropped, but itemCount still reports the full number, so callers can tell when the count is
    // wrong.
    const auto parts = SplitAt(TAChipFunc::BracketToComma(text), ',');
    std::array<std::string, kMatches> items{};
    for (size_t i = 0; i < parts.size() && i < items.size(); ++i) items[i] = Trim(parts[i]);
    if (itemCount) *itemCount = static_cast<int>(parts.size());
    return items;
}

std::string ItemsToBracket(const std::array<std::string, kMatches>& items) {
    std::string out;
    // The inverse of CompoundItems: an empty item becomes "#" and a longer one is bracketed, so
    // {"3", "", "01"} gives "3#(01)".
    for (const auto& item : items) {
        if (item.empty())
            out += '#';
        else if (item.size() > 1)
            out += "(" + item + ")";
        else
            out += item;
    }
    return out;
}

std::string TLotFsChipModel::Item(int match) const {
    std::string item;
    if (match < 0 || match >= kMatches) return item;
    // Empty cells are zero and are skipped.
    for (char c : cells_[match])
        if (c) item += c;
    return item;
}

bool TLotFsChipModel::LeftClick(int match, int cell) {
    if (match < 0 || match >= kMatches || cell < 0 || cell >= kCells) return false;
    auto& row = cells_[match];
    // A cell can be clicked only when every cell before it is filled.
    for (int k = 0; k < cell; ++k)
        if (!row[k]) return false;
    // The cycle holds the codes not used by earlier cells, plus a zero (empty) for every cell
    // after the first, so the first cell never becomes empty. For example, cell 1 after banker "3"
    // cycles 0, 1, empty, and an empty cell starts at the first code of the cycle.
    std::string cycle;
    for (char c : kCodes) {
        bool used = false;
        for (int k = 0; k < cell; ++k) used = used || row[k] == c;
        if (!used) cycle += c;
    }
    if (cell > 0) cycle += '\0';
    const size_t at = row[cell] ? cycle.find(row[cell]) : std::string::npos;
    row[cell] = at == std::string::npos ? cycle[0] : cycle[(at + 1) % cycle.size()];
    // Later cells are cleared because their cycles depended on this cell's code.
    for (int k = cell + 1; k < kCells; ++k) row[k] = 0;
    return true;
}

bool TLotFsChipModel::RightClick(int match, int cell) {
    // The first cell cannot be cleared this way, and only clearing a filled cell counts as a
    // change.
    if (match < 0 || match >= kMatches || cell < 1 || cell >= kCells) return false;
    if (!cells_[match][cell]) return false;
    cells_[match][cell] = 0;
    return true;
}

void TLotFsChipModel::KeepBanker(int match) {
    if (match < 0 || match >= kMatches) return;
    auto& row = cells_[match];
    // Only the banker, the first code, survives; an empty row stays empty.
    const std::string item = Item(match);
    row = {};
    if (!item.empty()) row[0] = item[0];
}

void TLotFsChipModel::KeepBankerAll() {
    for (int m = 0; m < kMatches; ++m) KeepBanker(m);
}

void TLotFsChipModel::Complete(int match) {
    if (match < 0 || match >= kMatches) return;
    std::string item = Item(match);
    // Missing codes are appended after the chosen ones, which keep their order.
    for (char c : kCodes)
        if (item.find(c) == std::string::npos) item += c;
    SetItem(match, item);
}

void TLotFsChipModel::CompleteAll() {
    for (int m = 0; m < kMatches; ++m) Complete(m);
}

void TLotFsChipModel::ClearAll() {
    cells_ = {};
}

void TLotFsChipModel::SelectAll() {
    for (int m = 0; m < kMatches; ++m) SetItem(m, "013");
}

void TLotFsChipModel::RandomFill(uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> first(0, 2);
    // A draw of 2 or 4 is not a code and adds nothing. Each match thus gets one to three codes,
    // with the first chosen uniformly, and the same seed always gives the same fill.
    std::uniform_int_distribution<int> extra(0, 4);
    for (int m = 0; m < kMatches; ++m) {
        std::string item(1, kCodes[first(rng)]);
        for (int draw = 0; draw < 2; ++draw) {
            const int v = extra(rng);
            const char c = static_cast<char>('0' + v);
            if (IsCode(c) && item.find(c) == std::string::npos) item += c;
        }
        SetItem(m, item);
    }
}

bool TLotFsChipModel::SetFromText(std::string_view text) {
    int count = 0;
    const auto items = CompoundItems(text, &count);
    // Every match is set even when the count is wrong; the result only reports whether exactly
    // kMatches items were given.
    for (int m = 0; m < kMatches; ++m) SetItem(m, items[m]);
    return count == kMatches;
}

void TLotFsChipModel::SetItem(int match, std::string_view codes) {
    if (match < 0 || match >= kMatches) return;
    const std::string item = ItemCodes(codes);
    auto& row = cells_[match];
    row = {};
    // Codes beyond the number of cells are dropped.
    for (size_t k = 0; k < item.size() && k < row.size(); ++k) row[k] = item[k];
}

std::string TLotFsChipModel::CompoundText() const {
    std::array<std::string, kMatches> items;
    for (int m = 0; m < kMatches; ++m) items[m] = Item(m);
    return ItemsToBracket(items);
}

std::string TLotFsChipModel::BankerText() const {
    // One character per match: its banker code, or "#" when it has none.
    std::string text(kMatches, '#');
    for (int m = 0; m < kMatches; ++m)
        if (cells_[m][0]) text[m] = cells_[m][0];
    return text;
}

bool TLotFsChipModel::AnyChosen() const {
    for (const auto& row : cells_)
        if (row[0]) return true;
    return false;
}

std::string TLotFsChipModel::SizeLine() const {
    // Without any banker the line is built here; otherwise TextSelectInfo computes it from the
    // compound text.
    if (!AnyChosen()) return "您选择了 0 个号码，共 0 注";
    return TAChipFunc::TextSelectInfo(CompoundText());
}

bool TLotCodeChipModel::Selected(int match, char code) const {
    if (match < 0 || match >= kMatches) return false;
    return items_[match].find(code) != std::string::npos;
}

void TLotCodeChipModel::Toggle(int match, char code) {
    Set(match, code, !Selected(match, code));
}

void TLotCodeChipModel::Set(int match, char code, bool on) {
    if (match < 0 || match >= kMatches || !IsCode(code)) return;
    auto& item = items_[match];
    const size_t at = item.find(code);
    if (on && at == std::string::npos) item += code;
    if (!on && at != std::string::npos) item.erase(at, 1);
}

void TLotCodeChipModel::ToggleColumn(char code) {
    // The first match decides for the whole column. If it lacks the code, every match gets the
    // code; otherwise every match loses it.
    const bool on = !Selected(0, code);
    for (int m = 0; m < kMatches; ++m) Set(m, code, on);
}

void TLotCodeChipModel::InvertAll() {
    for (int m = 0; m < kMatches; ++m)
        for (char c : kCodes) Toggle(m, c);
}

void TLotCodeChipModel::ClearAll() {
    items_ = {};
}

bool TLotCodeChipModel::SetFromText(std::string_view text) {
    int count = 0;
    const auto items = CompoundItems(text, &count);
    for (int m = 0; m < kMatches; ++m) items_[m] = ItemCodes(items[m]);
    return count == kMatches;
}

std::string TLotCodeChipModel::CompoundText() const {
    return ItemsToBracket(items_);
}

bool TLotCodeChipModel::AnyChosen() const {
    for (const auto& item : items_)
        if (!item.empty()) return true;
    return false;
}

} // namespace velquor
