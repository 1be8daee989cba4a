// The list and array templates: node reuse, block release, growth and the
// keeping of elements across growth.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <wx/string.h>

#include "common/zvList.h"

namespace {

typedef zvList<wxString, wchar_t const*> TextList;
typedef zvList<int, int const&> IntList;

std::vector<int> Walk(const IntList& list)
{
    std::vector<int> out;
    for (IntList::Node* n = list.GetFirst(); n; n = n->GetNext())
        out.push_back(n->GetData());
    return out;
}

TEST(ZvList, BlocksOfTenAreTakenAndReleasedWhole)
{
    IntList list;
    std::vector<IntList::Node*> nodes;
    for (int i = 0; i < 11; ++i)
        nodes.push_back(list.Append(i));
    EXPECT_EQ(11, list.GetCount());
    EXPECT_EQ(2, list.GetBlockCount());
    // Nodes of one block are taken in address order.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(nodes[i - 1] + 1, nodes[i]);
    for (IntList::Node* n : nodes)
        list.RemoveAt(n);
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(0, list.GetBlockCount());
    EXPECT_EQ(nullptr, list.GetFirst());
    EXPECT_EQ(nullptr, list.GetLast());
    // The list is usable again afterwards.
    list.Append(7);
    EXPECT_EQ(std::vector<int>{7}, Walk(list));
}

TEST(ZvList, RemovedNodeIsReusedWithoutNewBlock)
{
    IntList list;
    list.Append(1);
    IntList::Node* middle = list.Append(2);
    list.Append(3);
    list.RemoveAt(middle);
    EXPECT_EQ((std::vector<int>{1, 3}), Walk(list));
    IntList::Node* again = list.Append(4);
    EXPECT_EQ(middle, again);
    EXPECT_EQ(1, list.GetBlockCount());
    EXPECT_EQ((std::vector<int>{1, 3, 4}), Walk(list));
}

TEST(ZvList, UnlinkingHeadTailAndMiddleKeepsBothDirections)
{
    struct Case {
        int remove;  // index of the element removed
        std::vector<int> left;
    };
    const Case cases[] = {{0, {2, 3, 4}}, {1, {1, 3, 4}}, {3, {1, 2, 3}}};
    for (const Case& c : cases) {
        IntList list;
        std::vector<IntList::Node*> nodes;
        for (int v : {2, 3})
            nodes.push_back(list.Append(v));
        nodes.insert(nodes.begin(), list.Prepend(1));
        nodes.push_back(list.Append(4));
        list.RemoveAt(nodes[c.remove]);
        EXPECT_EQ(c.left, Walk(list)) << c.remove;
        std::vector<int> back;
        for (IntList::Node* n = list.GetLast(); n; n = n->GetPrevious())
            back.insert(back.begin(), n->GetData());
        EXPECT_EQ(c.left, back) << c.remove;
    }
}

TEST(ZvList, NullWideTextAppendsEmptyText)
{
    TextList list;
    list.Append(nullptr);
    list.Append(L"abc");
    ASSERT_EQ(2, list.GetCount());
    EXPECT_TRUE(list.GetFirst()->GetData().empty());
    EXPECT_EQ(wxString("abc"), list.GetLast()->GetData());
}

TEST(ZvArray, GrowsOneAtATimeKeepingEveryElement)
{
    zvArray<wxString, wxString const&> array;
    std::vector<int> capacities;
    for (int i = 0; i < 5000; ++i) {
        array.SetAtGrow(i, wxString::Format("e%d", i));
        if (capacities.empty() || capacities.back() != array.GetCapacity())
            capacities.push_back(array.GetCapacity());
    }
    ASSERT_GE(capacities.size(), 4u);
    EXPECT_EQ((std::vector<int>{1, 5, 9, 13}), std::vector<int>(capacities.begin(), capacities.begin() + 4));
    // Growth is a share of the size: few reallocations for many appends.
    EXPECT_LT(capacities.size(), 100u);
    ASSERT_EQ(5000, array.GetSize());
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(wxString::Format("e%d", i), array[i]);
}

TEST(ZvArray, SizingCases)
{
    zvArray<wxString, wxString const&> texts;
    texts.SetAtGrow(5, wxString("last"));
    ASSERT_EQ(6, texts.GetSize());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(texts[i].empty());
    EXPECT_EQ(wxString("last"), texts[5]);

    texts.SetAtGrow(-1, wxString("x"));
    texts.SetSize(-3);
    EXPECT_EQ(6, texts.GetSize());

    texts.SetSize(2);
    EXPECT_EQ(2, texts.GetSize());
    EXPECT_GE(texts.GetCapacity(), 6);

    texts.SetSize(0, 16);
    EXPECT_EQ(0, texts.GetSize());
    EXPECT_EQ(0, texts.GetCapacity());
    texts.SetSize(3);
    EXPECT_EQ(16, texts.GetCapacity());
    texts.SetSize(0, 0);
    texts.SetSize(3);
    EXPECT_EQ(3, texts.GetCapacity());

    zvArray<void*, void*> pointers;
    pointers.SetSize(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nullptr, pointers[i]);
}

TEST(ZvArray, AppendAddsTheOtherArrayAndAnswersTheOldSize)
{
    zvArray<wxString, wxString const&> a, b;
    a.Add(wxString("a0"));
    b.Add(wxString("b0"));
    b.Add(wxString("b1"));
    EXPECT_EQ(1, a.Append(b));
    ASSERT_EQ(3, a.GetSize());
    EXPECT_EQ(wxString("a0"), a[0]);
    EXPECT_EQ(wxString("b1"), a[2]);
    EXPECT_EQ(3, a.Append(zvArray<wxString, wxString const&>()));
}

} // namespace
