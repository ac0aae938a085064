/*
 * Checks the object list, the string list and the string-to-object map purely through their public
 * calls. The list tests hand their lists to one helper that walks the links both ways, so a bad
 * back link fails even where the forward order is right. The map tests rely on volume: keys come
 * and go by the thousand while lookups, counts and iteration must stay exact. The items are locals
 * or vector elements, so the tests work only as long as the containers never delete what they
 * point at.
 */
#include "core/MapStringToOb.h"
#include "core/ObList.h"
#include "core/StringList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class CItem : public CObject {
public:
    explicit CItem(int n) : m_n(n) {}
    int m_n;
};

// Returns the numbers from head to tail after checking the list against itself: the walk from the
// tail, collected in front, must give the same sequence, and GetCount must match it. It uses
// EXPECT because ASSERT cannot leave a function that returns a value.
std::vector<int> Contents(const CObList& list) {
    std::vector<int> arrOut;
    // GetNext gives the element at pos and moves pos on, to null after the last, so an empty list
    // skips the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        arrOut.push_back(static_cast<const CItem*>(list.GetNext(pos))->m_n);
    std::vector<int> arrBackwards;
    for (POSITION pos = list.GetTailPosition(); pos;)
        arrBackwards.insert(arrBackwards.begin(),
                            static_cast<const CItem*>(list.GetPrev(pos))->m_n);
    EXPECT_EQ(arrOut, arrBackwards) << "the links disagree";
    EXPECT_EQ(static_cast<int>(arrOut.size()), list.GetCount());
    return arrOut;
}

TEST(ObListTest, KeepsOrderAndPositionsThroughEveryEdit) {
    CItem arrItems[] = {CItem(0), CItem(1), CItem(2), CItem(3), CItem(4)};
    CObList list(10);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);

    // Built from the middle outwards. pos2 and pos3 are kept to show that edits around an element
    // leave its position valid.
    const POSITION pos2 = list.AddHead(&arrItems[2]);
    list.AddHead(&arrItems[1]);
    const POSITION pos3 = list.AddTail(&arrItems[3]);
    list.InsertBefore(list.GetHeadPosition(), &arrItems[0]);
    list.InsertAfter(pos3, &arrItems[4]);
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3, 4}));

    EXPECT_EQ(list.FindIndex(2), pos2);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.Find(&arrItems[3]), pos3);
    // The search begins at the given position and runs towards the tail, so an element before pos3
    // is not found.
    EXPECT_EQ(list.Find(&arrItems[2], pos3), nullptr);

    list.RemoveAt(pos2);
    EXPECT_EQ(list.GetAt(pos3), &arrItems[3]);
    EXPECT_EQ(list.RemoveHead(), &arrItems[0]);
    EXPECT_EQ(list.RemoveTail(), &arrItems[4]);
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 3}));

    CObList other;
    other.AddTail(&arrItems[4]);
    // Adding a list copies its entries and leaves the source as it was, so other can go in twice:
    // 1, 3 becomes 4, 1, 3, 4.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Contents(list), (std::vector<int>{4, 1, 3, 4}));
    EXPECT_EQ(list.FindIndex(2), pos3);
    list.Swap(other);
    EXPECT_EQ(Contents(list), std::vector<int>{4});
    EXPECT_EQ(Contents(other), (std::vector<int>{4, 1, 3, 4}));
    EXPECT_EQ(other.FindIndex(2), pos3) << "positions move with their elements";
    EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
    // Unlike AddTail with a list, SpliceTail moves the nodes themselves: other ends up empty, and
    // pos3 stays valid and now belongs to list.
    list.SpliceTail(other);
    EXPECT_EQ(Contents(list), (std::vector<int>{4, 4, 1, 3, 4}));
    EXPECT_EQ(Contents(other), std::vector<int>{});
    EXPECT_EQ(list.GetAt(pos3), &arrItems[3]) << "positions move with their elements";
    other.SpliceTail(list);
    list.SpliceTail(other);
    EXPECT_EQ(Contents(list), (std::vector<int>{4, 4, 1, 3, 4})) << "into an empty list and back";
    list.RemoveAll();
    EXPECT_EQ(Contents(list), std::vector<int>{});
}

// FindIndex starts from the place it found last: every answer must match the element at that
// index, whatever was found before and whatever edit came between.
TEST(ObListTest, FindIndexFromAnyEarlierPlaceAndAfterEdits) {
    std::vector<CItem> arrItems;
    arrItems.reserve(40);
    for (int i = 0; i < 40; ++i)
        arrItems.emplace_back(i);
    CObList list;
    // The list keeps the addresses of the vector's items, so nothing may be added to the vector
    // from here on: a reallocation would leave them dangling.
    for (CItem& item : arrItems)
        list.AddTail(&item);
    // GetAt receives the result of FindIndex unchecked, so pass only indexes that exist.
    const auto ItemAt = [&list](int nIndex) {
        return static_cast<const CItem*>(list.GetAt(list.FindIndex(nIndex)))->m_n;
    };
    // Mixes small steps either way (20, 21, 19) with jumps between the ends, so the remembered
    // place lies now before, now after the index asked for.
    for (int nIndex : {0, 39, 20, 21, 19, 5, 34, 20, 0, 39})
        EXPECT_EQ(ItemAt(nIndex), nIndex) << "after a jump to " << nIndex;

    EXPECT_EQ(ItemAt(20), 20);
    list.RemoveAt(list.FindIndex(10));
    EXPECT_EQ(ItemAt(20), 21) << "an element removed before the last place found";
    // Item 10 returns at index 5, so indexes 6 to 10 hold 5 to 9, and from 11 on number and index
    // agree again.
    list.InsertBefore(list.FindIndex(5), &arrItems[10]);
    EXPECT_EQ(ItemAt(20), 20) << "an element inserted before it";
    EXPECT_EQ(ItemAt(6), 5);
    list.RemoveHead();
    EXPECT_EQ(ItemAt(5), 5);
    // The remembered place must go with the elements, or the lookups after this would start from a
    // freed node.
    list.RemoveAll();
    EXPECT_EQ(list.FindIndex(0), nullptr);
    list.AddTail(&arrItems[7]);
    EXPECT_EQ(ItemAt(0), 7);
}

TEST(StringListTest, HoldsCopiesOfItsStrings) {
    CStringList list;
    CString str("c:\\");
    list.AddTail(str);
    list.AddTail("d:\\");
    // The stored string must keep the text it had when it was added.
    str += "dos";
    EXPECT_STREQ(list.GetHead(), "c:\\");
    EXPECT_NE(list.Find("d:\\"), nullptr);
    EXPECT_EQ(list.Find("e:\\"), nullptr);
}

TEST(MapStringToObTest, FindsEveryKeyAsTheTableGrows) {
    constexpr int nKeys = 200000;
    CItem item(0);
    CMapStringToOb map(10);
    CObject* pFound = nullptr;
    EXPECT_FALSE(map.Lookup("A", pFound));
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    // Even numbers store null, so the lookups can tell a key with a null value (true, null) from a
    // missing key (false).
    for (int i = 0; i < nKeys; ++i)
        map.SetAt(CString(std::to_string(i).c_str()), i % 2 ? &item : nullptr);
    map.SetAt("17", &item); // replaces, adds nothing
    EXPECT_EQ(map.GetCount(), nKeys);
    // A map that never grew could still pass the lookups, but it fails here.
    EXPECT_GE(map.GetHashTableSize(), static_cast<UINT>(nKeys));
    for (int i = 0; i < nKeys; ++i) {
        ASSERT_TRUE(map.Lookup(std::to_string(i).c_str(), pFound)) << i;
        EXPECT_EQ(pFound, i % 2 ? &item : nullptr);
    }
    EXPECT_FALSE(map.Lookup("a", pFound)) << "keys are case-sensitive";

    std::set<std::string> setSeen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString strKey;
        map.GetNextAssoc(pos, strKey, pFound);
        EXPECT_TRUE(setSeen.insert(std::string(strKey)).second) << "visited twice: " << strKey;
    }
    EXPECT_EQ(static_cast<int>(setSeen.size()), nKeys);

    // Removing keys leaves every other key reachable, whatever run of slots it sits in.
    for (int i = 0; i < nKeys; i += 3)
        EXPECT_TRUE(map.RemoveKey(std::to_string(i).c_str())) << i;
    EXPECT_FALSE(map.RemoveKey("0"));
    for (int i = 0; i < nKeys; ++i)
        ASSERT_EQ(map.Lookup(std::to_string(i).c_str(), pFound), i % 3 != 0) << i;
    // The loop removed 0, 3, 6 and so on, a third rounded up: (200000 + 2) / 3 = 66667, which
    // leaves 133333.
    EXPECT_EQ(map.GetCount(), nKeys - (nKeys + 2) / 3);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
}

// Emptying a map piece by piece: every value comes out once, and the keys still in it stay
// found all along, also after other removals and growth.
TEST(MapStringToObTest, RemoveFirstEmptiesTheMapOneEntryAtATime) {
    std::vector<CItem> arrItems;
    arrItems.reserve(3000);
    for (int i = 0; i < 3000; ++i)
        arrItems.emplace_back(i);
    CMapStringToOb map;
    for (CItem& item : arrItems)
        map.SetAt(CString(std::to_string(item.m_n).c_str()), &item);
    for (int i = 0; i < 3000; i += 7)
        EXPECT_TRUE(map.RemoveKey(std::to_string(i).c_str()));
    CMapStringToOb swapped;
    swapped.Swap(map);
    EXPECT_TRUE(map.IsEmpty());
    std::set<int> setOut;
    for (CObject* pValue = nullptr; swapped.RemoveFirst(pValue);) {
        EXPECT_TRUE(setOut.insert(static_cast<CItem*>(pValue)->m_n).second) << "given twice";
        if (setOut.size() % 500 == 0) {
            // 1, 8, 15 and so on are no multiples of 7, so none was removed beforehand: each must
            // be found exactly until its value has come out.
            for (int i = 1; i < 3000; i += 7) {
                CObject* pFound = nullptr;
                EXPECT_EQ(swapped.Lookup(std::to_string(i).c_str(), pFound), !setOut.count(i)) << i;
            }
            // An insertion and a removal amid the emptying must not make RemoveFirst skip or
            // repeat an entry. The key has to go again before the next round, or item 0 would come
            // out and upset the final count.
            swapped.SetAt("late", &arrItems[0]);
            EXPECT_TRUE(swapped.RemoveKey("late"));
        }
    }
    EXPECT_EQ(swapped.GetCount(), 0);
    // The multiples of 7 below 3000 run from 0 to 7 * 428 = 2996, which makes 429 keys removed
    // beforehand.
    EXPECT_EQ(setOut.size(), 3000u - 429u);
    CObject* pNone = nullptr;
    EXPECT_FALSE(swapped.RemoveFirst(pNone));
}

// Removed keys leave marks in the table, which must neither hide other keys nor make it grow.
TEST(MapStringToObTest, KeysComingAndGoingKeepTheTableSmall) {
    CItem item(1);
    CMapStringToOb map;
    map.SetAt("KEEP", &item);
    CObject* pFound = nullptr;
    for (int i = 0; i < 20000; ++i) {
        const CString strKey(std::to_string(i).c_str());
        map.SetAt(strKey, nullptr);
        ASSERT_TRUE(map.Lookup("KEEP", pFound)) << i;
        ASSERT_TRUE(map.RemoveKey(strKey)) << i;
        ASSERT_FALSE(map.Lookup(strKey, pFound)) << i;
    }
    EXPECT_EQ(map.GetCount(), 1);
    // At most two keys are present at a time; a table sized by all keys ever added would be far
    // larger.
    EXPECT_LE(map.GetHashTableSize(), 16u);
    ASSERT_TRUE(map.Lookup("KEEP", pFound));
    EXPECT_EQ(pFound, &item);
}

// The document keeps references to values while it adds names, across every growth.
TEST(MapStringToObTest, ValueReferencesStayValidWhileKeysAreAdded) {
    CItem item(1);
    CMapStringToOb map;
    const CString* pKey = nullptr;
    CObject*& rpFirst = map.FindOrAdd("FIRST", pKey);
    for (int i = 0; i < 5000; ++i)
        map.SetAt(CString(std::to_string(i).c_str()), nullptr);
    // Writes through a reference taken 5000 insertions ago. Lookup sees the value only if growth
    // left the entry where it was.
    rpFirst = &item;
    CObject* pFound = nullptr;
    ASSERT_TRUE(map.Lookup("FIRST", pFound));
    EXPECT_EQ(pFound, &item);
    EXPECT_STREQ(*pKey, "FIRST");
}

TEST(MapStringToObTest, KeyTextIsSharedWithTheCaller) {
    const CString strName("README.TXT");
    CMapStringToOb map;
    map.SetAt(strName, nullptr);
    POSITION pos = map.GetStartPosition();
    CString strKey;
    CObject* pValue = nullptr;
    map.GetNextAssoc(pos, strKey, pValue);
    // Compares buffer addresses, not text: the stored key and the copy handed back both use the
    // caller's buffer.
    EXPECT_EQ(static_cast<LPCSTR>(strKey), static_cast<LPCSTR>(strName));
    EXPECT_EQ(pos, nullptr);

    // FindOrAdd hands out the stored key, new or old, in one search.
    CItem item(1);
    const CString* pKey = nullptr;
    map.FindOrAdd("README.TXT", pKey) = &item;
    // The literal has an address of its own, so equal pointers show that the key stored first was
    // kept.
    EXPECT_EQ(static_cast<LPCSTR>(*pKey), static_cast<LPCSTR>(strName));
    CObject*& rpNew = map.FindOrAdd("SETUP.EXE", pKey);
    EXPECT_EQ(rpNew, nullptr);
    EXPECT_STREQ(*pKey, "SETUP.EXE");
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_TRUE(map.Lookup("README.TXT", pValue));
    EXPECT_EQ(pValue, &item);
}

} // namespace
