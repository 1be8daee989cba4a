// The key map table: lookups, edits, its file image and the upgrade of
// older images.
#include <gtest/gtest.h>

#include <random>

#include "commands/zvKeyMap.h"
#include "keymap_support.h"

using namespace kmtest;

namespace {

const KeyStroke kCtrlX = K(CTRL, 'X');
const KeyStroke kCtrlS = K(CTRL, 'S');
const KeyStroke kCtrlC = K(CTRL, 'C');
const KeyStroke kCtrlF = K(CTRL, 'F');
const KeyStroke kCtrlShiftN = K(CTRL | SHIFT, 'N');
const KeyStroke kAltF3 = K(ALT, WXK_F3);
const KeyStroke kNone;

TEST(KeyMapImage, EmptyTableIsTheEndRecordAlone)
{
    KeyMapTable table;
    wxMemoryBuffer buf;
    ASSERT_EQ(8u, table.WriteToBuffer(buf));
    const std::string bytes(static_cast<const char*>(buf.GetData()), 8);
    EXPECT_EQ(std::string("\xFF\xFF\xFF\xFF\x02\x00\x00\x00", 8), bytes);
}

TEST(KeyMapImage, WrittenTableReadsBackIdentical)
{
    KeyMapTable table;
    const std::vector<_wxKeyCommand> bindings = {
        B(K(CTRL, 'N'), 30115),
        B(kCtrlX, 30128, kCtrlS),                 // chord
        B(kCtrlX, 30098, K(NONE, 'K')),           // chord whose second key has no modifier
        B(K(ALT | CTRL | SHIFT | META, WXK_F12), 31000),
        B(K(NONE, WXK_NUMPAD_ADD), 40003),        // a macro's binding
        B(K(CTRL, 'N'), 30116, kCtrlC),           // chord sharing a single key's first stroke
    };
    for (const auto& b : bindings)
        ASSERT_TRUE(table.Assign(b, false));

    wxMemoryBuffer buf(16);  // too small: the writer grows it
    const size_t length = table.WriteToBuffer(buf);
    ASSERT_EQ(20u * bindings.size() + 8, length);
    EXPECT_GE(buf.GetBufSize(), length);
    buf.SetDataLen(length);
    EXPECT_EQ(Image(bindings, 2), std::string(static_cast<const char*>(buf.GetData()), length));

    // A current image reads back unchanged with or without the upgrade.
    for (bool upgrade : {false, true}) {
        KeyMapTable back;
        EXPECT_EQ(bindings.size(), back.ReadFromBuffer(buf, upgrade));
        EXPECT_EQ(Rows(table), Rows(back)) << "upgrade " << upgrade;
    }
}

struct UpgradeCase {
    const char* name;
    std::string image;
    bool upgrade;
    std::vector<Row> expected;
};

TEST(KeyMapImage, ReadingOlderVersions)
{
    const _wxKeyCommand find = B(kCtrlF, kKeyMapCmdFind);
    const _wxKeyCommand save = B(kCtrlS, 30128);
    const _wxKeyCommand quick = B(K(CTRL | ALT, 'Q'), kKeyMapCmdQuickFind);
    const Row newWindow{kCtrlShiftN, kNone, kKeyMapCmdFileNewWindow};

    const UpgradeCase cases[] = {
        {"version 0, find moves to quick find and Alt+F3", Image({save, find}), true,
         {newWindow, R(save), Row{kCtrlF, kNone, kKeyMapCmdQuickFind}, Row{kAltF3, kNone, kKeyMapCmdFind}}},
        {"version 0 that knows quick find already", Image({find, quick}), true,
         {newWindow, R(find), R(quick)}},
        {"version 0 with a short tail", Image({save, find}) + "abcde", true,
         {newWindow, R(save), Row{kCtrlF, kNone, kKeyMapCmdQuickFind}, Row{kAltF3, kNone, kKeyMapCmdFind}}},
        {"version 0 without upgrade", Image({save, find}), false, {R(save), R(find)}},
        {"version 1 gains only the new-window key", Image({save, find}, 1), true,
         {newWindow, R(save), R(find)}},
        {"version 1 without upgrade", Image({save, find}, 1), false, {R(save), R(find)}},
        {"version 3 is read as it stands", Image({save, find}, 3), true, {R(save), R(find)}},
        {"empty with upgrade", std::string(), true, {newWindow}},
        {"empty without upgrade", std::string(), false, {}},
        {"duplicates are kept", Image({save, save}, 2), false, {R(save), R(save)}},
    };
    for (const UpgradeCase& c : cases) {
        KeyMapTable table;
        const wxMemoryBuffer buf = Buffer(c.image);
        EXPECT_EQ(c.expected.size(), table.ReadFromBuffer(buf, c.upgrade)) << c.name;
        EXPECT_EQ(c.expected, Rows(table)) << c.name;
    }
}

TEST(KeyMapImage, ReadingReplacesTheWholeTable)
{
    KeyMapTable table;
    table.Assign(B(K(CTRL, 'A'), 30090), false);
    table.ReadFromBuffer(Buffer(Image({B(kCtrlS, 30128)}, 2)), false);
    EXPECT_EQ((std::vector<Row>{Row{kCtrlS, kNone, 30128}}), Rows(table));
}

TEST(KeyMapImage, DamagedRecordsAreDropped)
{
    _wxKeyCommand badFlag = B(kCtrlS, 30128);
    badFlag.first.shift = 2;
    _wxKeyCommand badSecond = B(kCtrlX, 30128, kCtrlC);
    badSecond.second.meta = 0xFF;
    const _wxKeyCommand noCommand = B(K(CTRL, 'Z'), 0);
    const _wxKeyCommand good = B(K(CTRL, 'N'), 30115);
    KeyMapTable table;
    EXPECT_EQ(1u, table.ReadFromBuffer(Buffer(Image({badFlag, noCommand, good, badSecond}, 2)), false));
    EXPECT_EQ((std::vector<Row>{R(good)}), Rows(table));
}

TEST(KeyMapImage, RandomBytesNeverCrash)
{
    std::mt19937 rng(12345);
    for (size_t length : {1u, 7u, 8u, 19u, 20u, 28u, 48u, 1000u, 20u * 997 + 8}) {
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = char(rng());
        for (bool upgrade : {false, true}) {
            KeyMapTable table;
            const size_t n = table.ReadFromBuffer(Buffer(bytes), upgrade);
            EXPECT_EQ(n, table.GetCount());
            EXPECT_LE(n, length / 20 * 2 + 1);
            for (const Row& r : Rows(table)) {
                EXPECT_NE(0, r.command);
                EXPECT_LE(r.first.alt | r.first.ctrl | r.first.shift | r.first.meta, 1);
            }
        }
    }
}

// ---- lookups and edits ------------------------------------------------------

TEST(KeyMapTableOps, FindByKeys)
{
    KeyMapTable table;
    table.Assign(B(kCtrlX, 30128, kCtrlS), false);  // chord first
    table.Assign(B(kCtrlX, 30062), false);          // then Ctrl+X alone
    table.Assign(B(kCtrlX, 30015, kCtrlC), false);

    const _wxKeyCommand* any = table.FindByKeys(kCtrlX);
    ASSERT_NE(nullptr, any);
    EXPECT_EQ(30128, any->command);  // the chord comes first in the list

    const _wxKeyCommand* single = table.FindByKeys(kCtrlX, &kNone);
    ASSERT_NE(nullptr, single);
    EXPECT_EQ(30062, single->command);

    const _wxKeyCommand* chord = table.FindByKeys(kCtrlX, &kCtrlC);
    ASSERT_NE(nullptr, chord);
    EXPECT_EQ(30015, chord->command);

    EXPECT_EQ(nullptr, table.FindByKeys(kCtrlS));
    EXPECT_EQ(nullptr, table.FindByKeys(K(CTRL | SHIFT, 'X')));  // modifiers count
}

TEST(KeyMapTableOps, FindByCommandFillsTheList)
{
    KeyMapTable table;
    table.Assign(B(kCtrlC, 30060), false);
    table.Assign(B(kCtrlS, 30128), false);
    table.Assign(B(K(CTRL, WXK_INSERT), 30060), false);

    EXPECT_EQ(kCtrlC, table.FindByCommand(30060)->first);
    KeyMapTable::BindingPtrList list;
    list.Append(nullptr);  // emptied first
    _wxKeyCommand* first = table.FindByCommand(30060, &list);
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ(first, list.GetFirst()->GetData());
    EXPECT_EQ(WXK_INSERT, list.GetLast()->GetData()->first.keyCode);

    EXPECT_EQ(nullptr, table.FindByCommand(31999, &list));
    EXPECT_EQ(0u, list.GetCount());
}

TEST(KeyMapTableOps, Assign)
{
    KeyMapTable table;
    EXPECT_FALSE(table.Assign(B(kCtrlS, 0), true));  // command 0 is refused
    EXPECT_EQ(0u, table.GetCount());

    EXPECT_TRUE(table.Assign(B(kCtrlS, 30128), false));
    EXPECT_FALSE(table.Assign(B(kCtrlS, 30130), false));  // bound already: kept
    EXPECT_EQ(30128, table.FindByKeys(kCtrlS)->command);
    EXPECT_TRUE(table.Assign(B(kCtrlS, 30130), true));  // retargeted in place
    EXPECT_EQ((std::vector<Row>{Row{kCtrlS, kNone, 30130}}), Rows(table));

    // A chord on the same first keystroke is other keys.
    EXPECT_TRUE(table.Assign(B(kCtrlS, 30128, kCtrlC), false));
    EXPECT_EQ(2u, table.GetCount());
}

TEST(KeyMapTableOps, RemoveByPattern)
{
    auto fill = [](KeyMapTable& t) {
        t.Assign(B(kCtrlC, 30060), false);
        t.Assign(B(kCtrlX, 30015, kCtrlC), false);
        t.Assign(B(K(CTRL, WXK_INSERT), 30060), false);
        t.Assign(B(kCtrlX, 30128, kCtrlS), false);
    };
    struct Case {
        const char* name;
        _wxKeyCommand pattern;
        bool removed;
        std::vector<int32_t> left;
    } cases[] = {
        {"command only", B(kNone, 30060), true, {30015, 30128}},
        {"first keys only", B(kCtrlX, 0), true, {30060, 30060}},
        {"both keys", B(kCtrlX, 0, kCtrlS), true, {30060, 30015, 30060}},
        {"keys and another command", B(kCtrlC, 30128), false, {30060, 30015, 30060, 30128}},
        {"nothing given", B(kNone, 0, kCtrlS), false, {30060, 30015, 30060, 30128}},
        {"command and second keys", B(kNone, 30128, kCtrlS), true, {30060, 30015, 30060}},
    };
    for (const Case& c : cases) {
        KeyMapTable table;
        fill(table);
        EXPECT_EQ(c.removed, table.Remove(c.pattern)) << c.name;
        std::vector<int32_t> left;
        for (const Row& r : Rows(table))
            left.push_back(r.command);
        EXPECT_EQ(c.left, left) << c.name;
    }

    // Removing every binding releases the list, which then takes new ones.
    KeyMapTable table;
    fill(table);
    EXPECT_TRUE(table.Remove(B(kCtrlC, 0)));
    EXPECT_TRUE(table.Remove(B(kCtrlX, 0)));
    EXPECT_TRUE(table.Remove(B(K(CTRL, WXK_INSERT), 0)));
    EXPECT_EQ(0u, table.GetCount());
    EXPECT_TRUE(table.Assign(B(kCtrlS, 30128), false));
    EXPECT_EQ(1u, table.GetCount());
}

TEST(KeyMapTableOps, RemoveEntry)
{
    KeyMapTable table;
    table.Assign(B(kCtrlC, 30060), false);
    table.Assign(B(kCtrlS, 30128), false);
    _wxKeyCommand outside = B(kCtrlS, 30128);
    EXPECT_FALSE(table.RemoveEntry(&outside));
    EXPECT_FALSE(table.RemoveEntry(nullptr));
    EXPECT_TRUE(table.RemoveEntry(table.FindByKeys(kCtrlC)));
    EXPECT_EQ((std::vector<Row>{Row{kCtrlS, kNone, 30128}}), Rows(table));
}

TEST(KeyMapTableOps, GetCommandForKeys)
{
    KeyMapTable table;
    table.Assign(B(kCtrlX, 30015, kCtrlC), false);
    table.Assign(B(kCtrlS, 30128), false);

    wxString first = "Ctrl + X", second = "Ctrl + C";
    EXPECT_EQ(30015, table.GetCommandForKeys(first, second));
    EXPECT_EQ("Ctrl+X", first);  // the caller's texts lose their blanks
    EXPECT_EQ("Ctrl+C", second);

    wxString s = "Ctrl+S", none;
    EXPECT_EQ(30128, table.GetCommandForKeys(s, none));
    wxString x = "Ctrl+X";
    EXPECT_EQ(0, table.GetCommandForKeys(x, none));  // only a chord starts with Ctrl+X
    wxString empty, c = "Ctrl+C";
    EXPECT_EQ(0, table.GetCommandForKeys(empty, c));
}

TEST(KeyMapTableOps, ClearKeepsTheChordDelay)
{
    KeyMapTable table;
    EXPECT_EQ(500u, table.GetChordDelay());
    table.SetChordDelay(750);
    table.Assign(B(kCtrlS, 30128), false);
    table.Clear();
    EXPECT_EQ(0u, table.GetCount());
    EXPECT_EQ(750u, table.GetChordDelay());
    EXPECT_FALSE(table.IsChordPending());
    EXPECT_FALSE(table.IsTimerRunning());
}

TEST(KeyMapList, NodesAreReusedAndOrderKept)
{
    zvList<int> list;
    for (int i = 0; i < 25; ++i)
        list.Append(i);
    // Remove every odd value, then append more: the order stays that of insertion.
    for (auto* n = list.GetFirst(); n;) {
        auto* next = n->GetNext();
        if (n->GetData() % 2)
            list.Remove(n);
        n = next;
    }
    for (int i = 100; i < 112; ++i)
        list.Append(i);
    std::vector<int> seen;
    for (auto* n = list.GetFirst(); n; n = n->GetNext())
        seen.push_back(n->GetData());
    std::vector<int> expected;
    for (int i = 0; i < 25; i += 2)
        expected.push_back(i);
    for (int i = 100; i < 112; ++i)
        expected.push_back(i);
    EXPECT_EQ(expected, seen);
    EXPECT_EQ(expected.size(), list.GetCount());
    list.Clear();
    EXPECT_EQ(nullptr, list.GetFirst());
    list.Append(7);
    EXPECT_EQ(7, list.GetFirst()->GetData());
}

} // namespace
