#include "doc/TwinlyDoc.h"

#include "core/Archive.h"
#include "core/File.h"
#include "dos/Find.h"
#include "engine/FileInfo.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void Add(CTwinlyDoc& doc, const char* pszName, const CString& strDir, DWORD lSize = 0) {
    doc.AddFile({pszName, nullptr, {_A_ARCH, 0, 0, lSize, {}}}, strDir);
}

// "NAME dir" for every entry of the duplicate list, head to tail.
std::vector<std::string> Listed(const CTwinlyDoc& doc) {
    std::vector<std::string> arrEntries;
    for (POSITION pos = doc.m_listDuplicates.GetHeadPosition(); pos;) {
        // The cast relies on the list holding nothing but CFileInfo records.
        const auto* pInfo = static_cast<const CFileInfo*>(doc.m_listDuplicates.GetNext(pos));
        arrEntries.push_back(std::string(pInfo->m_strName) + " " + std::string(pInfo->m_strPath));
    }
    return arrEntries;
}

using Entries = std::vector<std::string>;

TEST(TwinlyDocTest, StartsEmptyAndBuildsNothingFromNothing) {
    CTwinlyDoc doc;
    EXPECT_TRUE(doc.m_strDrives.IsEmpty());
    EXPECT_FALSE(doc.m_bDrivesSelected);
    EXPECT_FALSE(doc.m_bSearching);
    EXPECT_EQ(doc.m_nHighlighted, 0);
    doc.BuildDuplicateList();
    EXPECT_EQ(doc.m_mapNames.GetCount(), 0);
    EXPECT_EQ(doc.m_listDuplicates.GetCount(), 0);
}

// Every field of the entry reaches the record, each in its own place: a time and a date that
// differ, and an identity, so that a swap or a loss shows.
TEST(TwinlyDocTest, ARecordKeepsEveryFieldOfItsEntry) {
    CTwinlyDoc doc;
    CFoundFile entry;
    entry.m_pszName = "README.TXT";
    entry.m_status.attrib = _A_ARCH;
    entry.m_status.wr_time = (13 << 11) | (45 << 5) | 5;
    entry.m_status.wr_date = ((1994 - 1980) << 9) | (5 << 5) | 17;
    entry.m_status.size = 2048;
    entry.m_status.file_id = {0xFEDCBA98765432ULL};
    doc.AddFile(entry, "c:\\dos\\");
    Add(doc, "README.TXT", "c:\\");
    doc.BuildDuplicateList();
    ASSERT_EQ(doc.m_listDuplicates.GetCount(), 2);
    const auto* pInfo = static_cast<const CFileInfo*>(doc.m_listDuplicates.GetTail());
    EXPECT_STREQ(pInfo->m_strName, "README.TXT");
    EXPECT_EQ(pInfo->m_wTime, entry.m_status.wr_time);
    EXPECT_EQ(pInfo->m_wDate, entry.m_status.wr_date);
    EXPECT_EQ(pInfo->m_lSize, 2048u);
    EXPECT_STREQ(pInfo->m_strPath, "c:\\dos\\");
    EXPECT_EQ(pInfo->m_bHighlighted, 0);
    EXPECT_EQ(pInfo->GetFileId().m_nFingerprint, 0xFEDCBA98765432ULL);
    EXPECT_EQ(pInfo->GetTextLine(), "README.TXT  \t1994.05.17  13:45\t  2.000KB\tc:\\dos\\\n");
}

TEST(TwinlyDocTest, GroupsHoldTheMostRecentlyFoundFirst) {
    CTwinlyDoc doc;
    Add(doc, "A.TXT", "c:\\");
    Add(doc, "A.TXT", "c:\\x\\");
    Add(doc, "A.TXT", "d:\\");
    doc.BuildDuplicateList();
    EXPECT_EQ(Listed(doc), (Entries{"A.TXT d:\\", "A.TXT c:\\x\\", "A.TXT c:\\"}));
}

TEST(TwinlyDocTest, ListHoldsGroupsOfTwoOrMoreInNameOrder) {
    CTwinlyDoc doc;
    Add(doc, "ZETA.TXT", "c:\\1\\");
    Add(doc, "ALPHA.DOC", "c:\\1\\");
    Add(doc, "MIDDLE", "c:\\1\\");
    Add(doc, "ALPHA.DOC", "c:\\2\\");
    Add(doc, "ZETA.TXT", "c:\\2\\");
    Add(doc, "ALPHA.DOC", "c:\\3\\");
    Add(doc, "README", "c:\\1\\");
    Add(doc, "README.TXT", "c:\\1\\");
    Add(doc, "readme", "c:\\2\\");
    doc.BuildDuplicateList();
    // Groups come in name order, whatever order the names were found in, while inside a group the
    // latest stays first.
    EXPECT_EQ(Listed(doc), (Entries{"ALPHA.DOC c:\\3\\", "ALPHA.DOC c:\\2\\", "ALPHA.DOC c:\\1\\",
                                    "ZETA.TXT c:\\2\\", "ZETA.TXT c:\\1\\"}))
        << "README, README.TXT and readme are three names found once each";
    // The index counts names and the list counts records: six different names, but 3 + 2 = 5
    // records in the two groups.
    EXPECT_EQ(doc.m_mapNames.GetCount(), 6);
    EXPECT_EQ(doc.m_listDuplicates.GetCount(), 5);
}

TEST(TwinlyDocTest, NamesSortInTheCaseFoldedOrderWithCaseDistinctGroupsApart) {
    CTwinlyDoc doc;
    // Each name comes twice because single ones are not listed. The underscore lies between the
    // upper-case and lower-case letters in ASCII, so _X coming after both B and b shows that names
    // are compared as upper case. B and b are equal that way, yet they must stay two groups.
    for (const char* pszName : {"_X", "b", "B", "A~1", "A", "_X", "b", "B", "A~1", "A"})
        Add(doc, pszName, "c:\\");
    doc.BuildDuplicateList();
    EXPECT_EQ(Listed(doc), (Entries{"A c:\\", "A c:\\", "A~1 c:\\", "A~1 c:\\", "B c:\\", "B c:\\",
                                    "b c:\\", "b c:\\", "_X c:\\", "_X c:\\"}));
}

TEST(TwinlyDocTest, RecordsOfAGroupShareOneNameAndADirectoryShareOneText) {
    CTwinlyDoc doc;
    const CString strDir = "c:\\tools\\";
    Add(doc, "SAME.TXT", strDir);
    Add(doc, "SAME.TXT", strDir);
    doc.BuildDuplicateList();
    const auto* pFirst = static_cast<CFileInfo*>(doc.m_listDuplicates.GetHead());
    const auto* pSecond = static_cast<CFileInfo*>(doc.m_listDuplicates.GetTail());
    // Compares buffer addresses. Each Add passes the name as plain characters, so one buffer for
    // both means that the second record took over text already stored.
    EXPECT_EQ(static_cast<LPCSTR>(pFirst->m_strName), static_cast<LPCSTR>(pSecond->m_strName));
    EXPECT_EQ(static_cast<LPCSTR>(pFirst->m_strPath), static_cast<LPCSTR>(strDir));
}

TEST(TwinlyDocTest, ClearIndexEmptiesEverythingAndACancelledSearchListsNothing) {
    CTwinlyDoc doc;
    Add(doc, "A.TXT", "c:\\");
    Add(doc, "A.TXT", "d:\\");
    doc.BuildDuplicateList();
    // Set by hand so that the reset by ClearIndex shows.
    doc.m_nHighlighted = 1;
    doc.ClearIndex();
    EXPECT_EQ(doc.m_mapNames.GetCount(), 0);
    EXPECT_EQ(doc.m_listDuplicates.GetCount(), 0);
    EXPECT_EQ(doc.m_nHighlighted, 0);

    // A cancelled search files names but never builds the list.
    Add(doc, "A.TXT", "c:\\");
    Add(doc, "A.TXT", "d:\\");
    EXPECT_EQ(doc.m_mapNames.GetCount(), 1);
    EXPECT_EQ(doc.m_listDuplicates.GetCount(), 0);
}

// The list owns what it lists once built; an entry Delete Files took out, the index still held
// under its name and the list of the search before are all released (the sanitizer build
// finds a leak), and a search after the build fills a list of its own.
TEST(TwinlyDocTest, ASearchAfterABuildReleasesEveryRecordOfTheOneBefore) {
    CTwinlyDoc doc;
    for (const char* pszName : {"A.TXT", "ONCE", "A.TXT", "B.TXT", "B.TXT", "A.TXT"})
        Add(doc, pszName, "c:\\");
    doc.BuildDuplicateList();
    // Three A.TXT and two B.TXT; ONCE is filed but not listed.
    ASSERT_EQ(doc.m_listDuplicates.GetCount(), 5);
    // Takes out the newest A.TXT, so ClearIndex meets a list that no longer matches what was
    // built.
    doc.RemoveListed(doc.m_listDuplicates.GetHeadPosition());
    doc.ClearIndex();
    Add(doc, "B.TXT", "d:\\");
    Add(doc, "B.TXT", "e:\\");
    doc.BuildDuplicateList();
    EXPECT_EQ(Listed(doc), (Entries{"B.TXT e:\\", "B.TXT d:\\"}));
    // Only B.TXT is counted, so A.TXT and ONCE have left the index.
    EXPECT_EQ(doc.m_mapNames.GetCount(), 1);
}

TEST(TwinlyDocTest, NewDocumentResetsOnlyTheExtent) {
    CTwinlyDoc doc;
    Add(doc, "A.TXT", "c:\\");
    Add(doc, "A.TXT", "d:\\");
    doc.BuildDuplicateList();
    // Each member gets a value other than its initial one, so that an unwanted reset would show.
    doc.m_strDrives = "c\n";
    doc.m_bDrivesSelected = TRUE;
    doc.m_nHighlighted = 1;
    doc.m_sizeDoc = CSize(100, 200);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_sizeDoc, CSize(0, 0));
    EXPECT_STREQ(doc.m_strDrives, "c\n");
    EXPECT_TRUE(doc.m_bDrivesSelected);
    EXPECT_EQ(doc.m_nHighlighted, 1);
    EXPECT_EQ(doc.m_listDuplicates.GetCount(), 2);
}

// Saves the document and returns the raw bytes. The inner block ends before the file is read, so
// archive and file are finished with it; modeCreate empties what an earlier call left under the
// same name.
std::string Saved(CTwinlyDoc& doc, const CTempTree& tree) {
    const std::string strPath = tree.Path("saved.lst");
    {
        CFile file;
        EXPECT_TRUE(file.Open(strPath.c_str(), CFile::modeCreate | CFile::modeReadWrite));
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TwinlyDocTest, SavesTheListAsTheArchiveStreamOfItsLines) {
    CTempTree tree;
    CTwinlyDoc doc;
    // An empty list is saved as its count alone, a zero word. The length 2 is needed because a
    // plain literal would end at the first zero.
    EXPECT_EQ(Saved(doc, tree), std::string("\x00\x00", 2));

    Add(doc, "B.TXT", "c:\\", 1024);
    Add(doc, "B.TXT", "d:\\", 1024);
    Add(doc, "B.TXT", "e:\\", 1024);
    doc.BuildDuplicateList();
    const std::string strLine = "B.TXT       \t1980.00.00  00:00\t  1.000KB\t";
    // The count 3 comes first, low byte first. The class name is written only with the first
    // object; the later ones carry a two-byte tag in its place, followed by their line. The length
    // 17 is 2 bytes of count, 6 ahead of the name and its 9 letters. Records follow list order, so
    // the latest found, e:\, leads.
    EXPECT_EQ(Saved(doc, tree), std::string("\x03\x00\xFF\xFF\x01\x00\x09\x00"
                                            "CFileInfo",
                                            17) +
                                    strLine + "e:\\\n" + "\x01\x80" + strLine + "d:\\\n" +
                                    "\x01\x80" + strLine + "c:\\\n");
}

} // namespace
