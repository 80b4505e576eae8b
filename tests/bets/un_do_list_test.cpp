/*
 * Exercises TUnDoList, which saves snapshots of a TChipStream into numbered ~undoN.tmp files in a
 * directory and restores them on Undo and Redo. The fixture keeps a single bet in the store, so
 * each state reads back as one text. Undo and Redo return whether a further step in the same
 * direction remains. A failed restore must leave both the store and the current slot as they were.
 */
#include "bets/un_do_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "bets/chip_stream.h"
#include "support/test_support.h"

namespace velquor {
namespace {

class UndoTest : public ::testing::Test {
protected:
    // The first stored text, or an empty string when the store is empty.
    std::string State() {
        std::vector<std::string> list;
        store.GetTextList(list, false);
        return list.empty() ? "" : list[0];
    }
    void Become(const char* bet) {
        store.ClearAll();
        store.AddText(bet);
    }
    testing::TTempDir dir;
    TChipStream store;
    // Declared after dir and store, which it is built from. Members are constructed in declaration
    // order, so both exist first.
    TUnDoList undo{dir.Path(), store};
};

TEST_F(UndoTest, DisabledDoesNothing) {
    undo.SetEnabled(false);
    Become("33333333333333");
    EXPECT_FALSE(undo.SaveSnapshot());
    EXPECT_FALSE(undo.Undo());
    EXPECT_FALSE(undo.Redo());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(UndoTest, UndoAndRedoAcrossTwoOperations) {
    Become("00000000000000");
    ASSERT_TRUE(undo.SaveSnapshot()); // before operation 1
    Become("11111111111111");
    ASSERT_TRUE(undo.SaveSnapshot()); // before operation 2
    Become("33333333333333");
    EXPECT_TRUE(undo.Undo()); // one more step back is possible
    EXPECT_EQ(State(), "11111111111111");
    // The first Undo also saves the present state into the next slot, so Redo can come back to it.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "~undo3.tmp")); // the state after operation 2
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(State(), "00000000000000");
    EXPECT_FALSE(undo.Undo()); // nothing before the first snapshot
    EXPECT_EQ(State(), "00000000000000");
    EXPECT_TRUE(undo.Redo());
    EXPECT_EQ(State(), "11111111111111");
    EXPECT_FALSE(undo.Redo());
    EXPECT_EQ(State(), "33333333333333");
    EXPECT_FALSE(undo.Redo());
    // a new snapshot drops the redo branch
    EXPECT_TRUE(undo.Undo());
    ASSERT_TRUE(undo.SaveSnapshot());
    EXPECT_FALSE(undo.CanRedo());
}

TEST_F(UndoTest, MoreSnapshotsThanTheDepth) {
    const char* states[] = {"00000000000000", "01111111111111", "00111111111111", "00011111111111",
                            "00001111111111", "00000111111111", "00000011111111", "00000001111111"};
    for (const char* s : states) {
        Become(s);
        ASSERT_TRUE(undo.SaveSnapshot());
    }
    Become("33333333333333"); // state 8; states 4..8 survive in five slots
    int steps = 0;
    // Each Undo must land on the previous state and report more only while steps remain: true for
    // steps 1 to 3, false on the fourth.
    while (undo.CanUndo()) {
        const bool more = undo.Undo();
        ++steps;
        EXPECT_EQ(State(), states[8 - steps]);
        EXPECT_EQ(more, steps < 4);
    }
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(State(), states[4]);
    for (int i = 0; i < 4; ++i) undo.Redo();
    EXPECT_EQ(State(), "33333333333333");
}

TEST_F(UndoTest, CapacityAboveFiveUsesAFilePerSlot) {
    undo.SetCapacity(7);
    ASSERT_EQ(undo.Files().size(), 7u);
    EXPECT_EQ(undo.Files().back(), dir.Path() / "~undo7.tmp");
    for (int i = 0; i < 7; ++i) {
        Become("31031031031031");
        undo.SaveSnapshot();
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "~undo7.tmp"));
    // A capacity below one is raised to one, and afterwards nothing is left to undo.
    undo.SetCapacity(0);
    EXPECT_EQ(undo.Capacity(), 1);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(UndoTest, MissingOrDamagedSnapshotRefusesTheStep) {
    Become("00000000000000");
    ASSERT_TRUE(undo.SaveSnapshot());
    Become("11111111111111");
    ASSERT_TRUE(undo.SaveSnapshot());
    Become("33333333333333");
    std::filesystem::remove(dir.Path() / "~undo2.tmp");
    // The second snapshot's file is gone, so stepping back to it fails with LastError set. The
    // store keeps its present state and Current stays at 2.
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(undo.LastError(), "打开文件失败！\r\n文件格式错误或文件已损坏！");
    EXPECT_EQ(State(), "33333333333333");
    EXPECT_EQ(undo.Current(), 2);

    { std::ofstream(dir.Path() / "~undo2.tmp") << "garbage"; }
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(State(), "33333333333333");
    EXPECT_EQ(undo.Current(), 2);
}

} // namespace
} // namespace velquor
