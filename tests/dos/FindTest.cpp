/*
 * Tests find first and find next against a real temporary tree mapped as drive c: order, matching,
 * attributes, labels, dates, sizes, failures and the lifetime of listings. Files are made on the
 * host side, then listed through the helpers, or through a _find_t directly where error codes or
 * open listings matter. A _find_t that is in the middle of a search holds an open descriptor, and
 * other searches can resolve their paths through it.
 */
#include "dos/Find.h"

#include "DosTestTree.h"
#include "dos/DriveTable.h"
#include "dos/ShortName.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Gives the alias expected for a host name that does not fit the DOS form, so tests need not spell
// it out. The extra byte is for the terminating zero.
std::string Short(const std::string& strHost) {
    char szShort[CShortName::MAX_LENGTH + 1];
    CShortName::MakePrimary(strHost, szShort);
    return szShort;
}

class FindTest : public CDosTreeTest {};

TEST_F(FindTest, RootListsNoDotsOthersListThemFirstThenByteOrder) {
    m_tree.MakeFile("b.txt");
    m_tree.MakeFile("A.TXT");
    m_tree.MakeFile("sub/x");
    m_tree.MakeFile("sub/Y");
    m_tree.MakeDir("sub/Z");
    EXPECT_EQ(ListNames("c:\\*.*", _A_SUBDIR), (Names{"A.TXT", "B.TXT", "SUB"}));
    // The order is that of the host names, not of the DOS names shown: "Y" and "Z" are upper case
    // and sort before "x", though it is listed as X.
    EXPECT_EQ(ListNames("c:\\sub\\*.*", _A_SUBDIR), (Names{".", "..", "Y", "Z", "X"}));
    EXPECT_EQ(ListNames("C:\\SUB\\*.*", _A_SUBDIR), ListNames("c:\\sub\\*.*", _A_SUBDIR));
    EXPECT_EQ(ListNames("c:\\sub\\*.*", 0), (Names{"Y", "X"}));
    const std::vector<CListedEntry> arrDots = ListEntries("c:\\sub\\*.*", _A_SUBDIR);
    EXPECT_EQ(arrDots[0].m_nAttrib, _A_SUBDIR);
    EXPECT_EQ(arrDots[1].m_nAttrib, _A_SUBDIR);
}

TEST_F(FindTest, EntriesSortByEveryByteOfTheirHostNames) {
    // In byte order: names that share their first eight bytes or end within them, and bytes
    // above 0x7f, which sort after every ASCII byte.
    const Names arrHosts = {"longnam",       "longname", "longname.a",       "longname.b",
                            "longnamez.txt", "z",        "\xc3\xa9t\xc3\xa9"};
    Names arrExpected;
    // Files are made in reverse order, so a listing that merely kept the order of creation would
    // fail.
    for (auto it = arrHosts.rbegin(); it != arrHosts.rend(); ++it)
        m_tree.MakeFile(*it);
    for (const std::string& strHost : arrHosts)
        arrExpected.push_back(Short(strHost));
    EXPECT_EQ(ListNames("c:\\*.*", 0), arrExpected);
}

TEST_F(FindTest, ExactNamesAndPatternsFindTheirEntriesOnly) {
    m_tree.MakeFile("docs/readme.txt", 7);
    m_tree.MakeFile("docs/notes.md");
    m_tree.MakeFile("docs/noext");
    EXPECT_EQ(ListNames("c:\\docs\\README.TXT", 0), (Names{"README.TXT"}));
    EXPECT_EQ(ListEntries("c:\\Docs\\readme.txt", 0).at(0).m_lSize, 7u);
    EXPECT_EQ(ListNames("c:\\docs\\*.md", 0), (Names{"NOTES.MD"}));
    EXPECT_EQ(ListNames("c:\\docs\\*", 0), (Names{"NOEXT"}));
    EXPECT_EQ(ListNames("c:\\docs\\n*.*", 0), (Names{"NOEXT", "NOTES.MD"}));
    _find_t find;
    // A first search without a match says file not found, while going on says no more files. Going
    // on after a failed first search is allowed and gives that same answer.
    EXPECT_EQ(_dos_findfirst("c:\\docs\\missing.txt", 0, &find), DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(_dos_findfirst("c:\\docs\\*.zip", 0, &find), DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(_dos_findnext(&find), DOS_ERROR_NO_MORE_FILES);
    ASSERT_EQ(_dos_findfirst("c:\\docs\\notes.md", 0, &find), 0u);
    EXPECT_EQ(_dos_findnext(&find), DOS_ERROR_NO_MORE_FILES);
}

TEST_F(FindTest, AttributesFilterAsDosDid) {
    m_tree.MakeFile("plain");
    m_tree.MakeFile(".hidden");
    m_tree.MakeDir("dir");
    m_tree.MakeDir(".hdir");
    MakeLink(m_tree, "plain", "link");
    MakeLink(m_tree, "plain", ".hlink");
    // A leading dot makes an entry hidden, and a link is listed as a system entry without the
    // archive bit, whatever it points at.
    const std::map<std::string, unsigned> mapAttrib = {
        {"PLAIN", _A_ARCH},  {Short(".hidden"), _A_ARCH | _A_HIDDEN},
        {"DIR", _A_SUBDIR},  {Short(".hdir"), _A_SUBDIR | _A_HIDDEN},
        {"LINK", _A_SYSTEM}, {Short(".hlink"), _A_SYSTEM | _A_HIDDEN},
    };
    const std::vector<unsigned> arrSearches = {_A_NORMAL,
                                               _A_HIDDEN,
                                               _A_SYSTEM,
                                               _A_SUBDIR,
                                               _A_HIDDEN | _A_SUBDIR,
                                               _A_HIDDEN | _A_SYSTEM | _A_SUBDIR,
                                               _A_RDONLY | _A_ARCH};
    for (unsigned nSearch : arrSearches) {
        std::set<std::string> setExpected;
        for (const auto& [strName, nAttrib] : mapAttrib) {
            // Hidden, system and directory bits must each be asked for; archive and read-only
            // never exclude anything. The hidden directory, for example, is left out of a search
            // for _A_SUBDIR alone because its hidden bit remains.
            if ((nAttrib & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR) & ~nSearch) == 0)
                setExpected.insert(strName);
        }
        std::set<std::string> setListed;
        for (const CListedEntry& entry : ListEntries("c:\\*.*", nSearch)) {
            // The lookup throws on a name that is not in the map. Searching the root keeps "." and
            // ".." out of the way.
            EXPECT_EQ(entry.m_nAttrib, mapAttrib.at(entry.m_strName)) << entry.m_strName;
            setListed.insert(entry.m_strName);
        }
        EXPECT_EQ(setListed, setExpected) << "search attribute " << nSearch;
    }
}

// A label is shown like a file name, with a dot after the eighth character, so BACKUP_2024 becomes
// BACKUP_2.024. It keeps its case in the listing but is matched without regard to case. A drive
// without a label, a subdirectory and a drive whose root is missing list nothing.
TEST_F(FindTest, VolumeLabelIsListedOnlyInTheRoot) {
    m_tree.MakeFile("sub/file");
    const std::string strRoot = m_tree.Root();
    DosSetDriveTable(("c=" + strRoot + "|BACKUP_2024;d=" + strRoot + "|data;e=" + strRoot +
                      ";f=" + strRoot + "/missing|GONE")
                         .c_str());
    const std::vector<CListedEntry> arrLabel = ListEntries("c:\\*.*", _A_VOLID);
    ASSERT_EQ(arrLabel.size(), 1u);
    EXPECT_EQ(arrLabel[0].m_strName, "BACKUP_2.024");
    EXPECT_EQ(arrLabel[0].m_nAttrib, _A_VOLID);
    EXPECT_EQ(ListNames("d:\\*.*", _A_VOLID), (Names{"data"}));
    EXPECT_EQ(ListNames("d:\\DATA", _A_VOLID), (Names{"data"}));
    EXPECT_EQ(ListNames("c:\\backup_2.024", _A_VOLID), (Names{"BACKUP_2.024"}));
    EXPECT_EQ(ListNames("c:\\*.txt", _A_VOLID), Names{});
    EXPECT_EQ(ListNames("e:\\*.*", _A_VOLID), Names{});
    EXPECT_EQ(ListNames("c:\\sub\\*.*", _A_VOLID), Names{});
    EXPECT_EQ(ListNames("f:\\*.*", _A_VOLID), Names{});
}

TEST_F(FindTest, DatesClampAndSizesSaturate) {
    m_tree.MakeFile("old");
    m_tree.MakeFile("future");
    m_tree.MakeFile("huge", 5LL << 30);
    m_tree.MakeFile("edge", 4LL << 30);
    m_tree.MakeFile("below", (4LL << 30) - 2);
    // These times are 2 January 1970 and 1 January 2200 in UTC, outside the range from 1980 to
    // 2107 that a DOS date can hold.
    SetModified(m_tree, "old", 86400);
    SetModified(m_tree, "future", 7258118400LL);
    std::map<std::string, CListedEntry> mapEntries;
    for (CListedEntry& entry : ListEntries("c:\\*.*", 0))
        mapEntries[entry.m_strName] = entry;
    // The year is counted from 1980 in the bits above 9, the month starts at bit 5 and the day at
    // bit 0, so this is 1 January 1980.
    EXPECT_EQ(mapEntries["OLD"].m_wDate, (1 << 5) | 1);
    EXPECT_EQ(mapEntries["OLD"].m_wTime, 0);
    EXPECT_EQ(mapEntries["FUTURE"].m_wDate, (127 << 9) | (12 << 5) | 31);
    // Seconds are stored halved, so 29 means 58 and the latest time is 23:59:58.
    EXPECT_EQ(mapEntries["FUTURE"].m_wTime, (23 << 11) | (59 << 5) | 29);
    // Sizes of 4 GiB and more stop at the largest 32-bit value. The file two bytes short of 4 GiB
    // must still show its exact size, 4294967294.
    EXPECT_EQ(mapEntries["HUGE"].m_lSize, 4294967295u);
    EXPECT_EQ(mapEntries["EDGE"].m_lSize, 4294967295u);
    EXPECT_EQ(mapEntries["BELOW"].m_lSize, 4294967294u);
}

TEST_F(FindTest, PatternsThatDoNotResolveFail) {
    m_tree.MakeFile("dir/file");
    // Among these are paths without a final name, doubled backslashes, "." and ".." as
    // directories, a file used as a directory, a wildcard before the last component and a name too
    // long for the DOS form. Only failure is required here, not a particular code.
    const Names arrPatterns = {"c:",
                               "c:\\",
                               "c:*.*",
                               "1:\\*.*",
                               "c:\\dir\\",
                               "c:\\\\*.*",
                               "c:\\dir\\\\*.*",
                               "c:\\..\\*.*",
                               "c:\\dir\\..\\*.*",
                               "c:\\.\\*.*",
                               "c:\\nodir\\*.*",
                               "c:\\dir\\file\\*.*",
                               "q:\\*.*",
                               "c:\\d?r\\*.*",
                               "c:\\averyveryverylongname\\*.*"};
    for (const std::string& strPattern : arrPatterns) {
        _find_t find;
        EXPECT_NE(_dos_findfirst(strPattern.c_str(), _A_SUBDIR, &find), 0u) << strPattern;
    }
    _find_t find;
    EXPECT_EQ(_dos_findfirst(nullptr, 0, &find), DOS_ERROR_PATH_NOT_FOUND);
    DosSetDriveTable(("c=" + m_tree.Path("missing")).c_str());
    EXPECT_EQ(_dos_findfirst("c:\\*.*", _A_SUBDIR, &find), DOS_ERROR_PATH_NOT_FOUND);
}

TEST_F(FindTest, LiveListingsServeResolutionBelowThem) {
    m_tree.MakeDir("a");
    {
        // The inner block matters: while root is alive its listing answers for c:\, and leaving
        // the block releases it, so the search after the block reads the directory afresh and
        // finds the new one.
        _find_t root;
        ASSERT_EQ(_dos_findfirst("c:\\*.*", _A_SUBDIR, &root), 0u);
        // Made after c:\ was read: a child resolved through the live listing cannot see it.
        m_tree.MakeDir("late");
        _find_t child;
        EXPECT_EQ(_dos_findfirst("c:\\a\\*.*", _A_SUBDIR, &child), 0u);
        EXPECT_EQ(_dos_findfirst("c:\\late\\*.*", _A_SUBDIR, &child), DOS_ERROR_PATH_NOT_FOUND);
    }
    EXPECT_EQ(ListNames("c:\\late\\*.*", _A_SUBDIR), (Names{".", ".."}));
}

TEST_F(FindTest, ListingsAreReleasedAtTheEndOnReuseAndOnDestruction) {
    m_tree.MakeFile("a/f1");
    m_tree.MakeFile("b/f2");
    const std::size_t nBefore = CountOpenDescriptors();
    {
        _find_t find;
        ASSERT_EQ(_dos_findfirst("c:\\a\\*.*", 0, &find), 0u);
        // One live listing costs one descriptor. Starting another search in the same _find_t must
        // give up the first listing, so the count stays at one more rather than two.
        EXPECT_EQ(CountOpenDescriptors(), nBefore + 1);
        ASSERT_EQ(_dos_findfirst("c:\\b\\*.*", 0, &find), 0u);
        EXPECT_EQ(CountOpenDescriptors(), nBefore + 1);
    }
    EXPECT_EQ(CountOpenDescriptors(), nBefore);
    _find_t find;
    ASSERT_EQ(_dos_findfirst("c:\\a\\*.*", 0, &find), 0u);
    // Directory a holds a single file, so this call reaches the end, and the descriptor must be
    // returned then, while find itself is still alive.
    EXPECT_EQ(_dos_findnext(&find), DOS_ERROR_NO_MORE_FILES);
    EXPECT_EQ(CountOpenDescriptors(), nBefore);
}

// A fresh _find_t must be usable with find next before any search has been started.
TEST_F(FindTest, DefaultEntryHasNoListing) {
    _find_t find;
    EXPECT_STREQ(find.name, "");
    EXPECT_EQ(_dos_findnext(&find), DOS_ERROR_NO_MORE_FILES);
}

} // namespace
