#include "core/Archive.h"

#include "core/Exception.h"
#include "core/File.h"
#include "core/ObList.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Writes its value as one word. Outside the anonymous namespace: its archive operator must
// have external linkage like every serializable class's.
class CWordItem : public CObject {
    DECLARE_SERIAL(CWordItem)
public:
    CWordItem() = default;
    explicit CWordItem(WORD w) : m_w(w) {}
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_w;
        else
            ar >> m_w;
    }
    WORD m_w = 0;
};

// Schema 3 is part of the expected bytes below, as is the nine-letter class name; changing either
// changes every offset counted by hand.
IMPLEMENT_SERIAL(CWordItem, CObject, 3)

namespace {

class ArchiveTest : public ::testing::Test {
protected:
    std::string Store(const std::function<void(CArchive&)>& fnWrite) {
        CFile file;
        EXPECT_TRUE(file.Open(m_strPath.c_str(), CFile::modeCreate | CFile::modeReadWrite));
        CArchive ar(&file, CArchive::store);
        fnWrite(ar);
        // The archive is closed before the file because closing it writes out what is still in its
        // buffer.
        ar.Close();
        file.Close();
        std::ifstream in(m_strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The cause of the archive exception that loading the bytes throws, or -1.
    int LoadCause(const std::string& strBytes, const std::function<void(CArchive&)>& fnRead) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before it is opened for loading.
        std::ofstream(m_strPath, std::ios::binary) << strBytes;
        CFile file;
        EXPECT_TRUE(file.Open(m_strPath.c_str(), CFile::modeRead));
        CArchive ar(&file, CArchive::load);
        try {
            fnRead(ar);
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return -1;
    }

    CTempTree m_tree;
    // Its initialiser uses m_tree, so it has to be declared after it.
    std::string m_strPath = m_tree.Path("archive.bin");
};

TEST_F(ArchiveTest, WritesTagsClassesAndReferences) {
    CWordItem item1(0x1234);
    CWordItem item2(0x5678);
    CObList list;
    list.AddTail(&item1);
    list.AddTail(&item2);
    // The same pointer a second time, which makes the archive write a reference instead of the
    // data.
    list.AddTail(&item1);
    list.AddTail(static_cast<CObject*>(nullptr));
    const std::string strBytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(strBytes, std::string("\x04\x00" // count
                                    "\xFF\xFF\x03\x00\x09\x00"
                                    "CWordItem"        // class 1
                                    "\x34\x12"         // object 2
                                    "\x01\x80\x78\x56" // object 3
                                    "\x02\x00"         // object 2 again
                                    "\x00\x00",        // no object
                                    27));

    // Read back, the reference would give object 2 a second owner: the load fails and the
    // list keeps nothing of it.
    CObList listRead;
    EXPECT_EQ(LoadCause(strBytes, [&](CArchive& ar) { listRead.Serialize(ar); }),
              CArchiveException::badIndex);
    EXPECT_TRUE(listRead.IsEmpty());
    // The first 23 bytes are the count, the class and the two objects; the reference is left out
    // and a null object put in its place. Below, the first two bytes give way to a count of 3,
    // which matches what remains.
    const std::string strNoReference = strBytes.substr(0, 23) + std::string("\x00\x00", 2);
    EXPECT_EQ(LoadCause(std::string("\x03\x00", 2) + strNoReference.substr(2),
                        [&](CArchive& ar) { listRead.Serialize(ar); }),
              -1);
    ASSERT_EQ(listRead.GetCount(), 3);
    EXPECT_EQ(static_cast<CWordItem*>(listRead.GetHead())->m_w, 0x1234);
    EXPECT_EQ(listRead.GetTail(), nullptr);
    // The loaded items belong to the test, not to the list. The third entry is null and needs no
    // delete.
    delete listRead.GetAt(listRead.FindIndex(1));
    delete listRead.GetHead();
}

TEST_F(ArchiveTest, UntrustedBytesAllocateNothingBigAndNestOnlySoDeep) {
    // A length beyond the bytes left fails before anything is allocated for it.
    CString str;
    // The length is widened in steps: FF says that a word follows, FFFF that a double word
    // follows, and that one is 0x7FFFFFFF, with just three bytes left behind it.
    EXPECT_EQ(LoadCause(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7) + "abc",
                        [&](CArchive& ar) { ar >> str; }),
              CArchiveException::endOfFile);
    EXPECT_EQ(LoadCause(std::string("\xFF\xFF\x03\x00\xFF\xFF", 6) + "CWordItem",
                        [](CArchive& ar) { delete ar.ReadObject(nullptr); }),
              CArchiveException::endOfFile);
    // Lists in lists: the bound, not the stack, ends the load.
    std::string strNested = std::string("\xFF\xFF\x00\x00\x07\x00", 6) + "CObList";
    // Each round is a list with the count 1 whose one element is again of class 1, so every four
    // bytes go one level deeper.
    for (int i = 0; i < 1000; ++i)
        strNested += std::string("\x01\x00\x01\x80", 4);
    EXPECT_EQ(LoadCause(strNested, [](CArchive& ar) { delete ar.ReadObject(nullptr); }),
              CArchiveException::badIndex);
    // Only the classes the reader allows are made.
    EXPECT_EQ(
        LoadCause(std::string("\xFF\xFF\x03\x00\x09\x00", 6) + std::string("CWordItem\x01\x00", 11),
                  [](CArchive& ar) {
                      ar.SetLoadClasses({RUNTIME_CLASS(CObList)});
                      delete ar.ReadObject(nullptr);
                  }),
        CArchiveException::badClass);
}

// Class 1 and objects 2 to 0x7FFD can be referred to; objects after them are written whole
// under their class's tag, and so is one of them written twice. A class that would take a
// number past them fails before anything of it is written.
TEST_F(ArchiveTest, ObjectsPastTheNumbersATagHoldsAreWrittenWhole) {
    const std::size_t nItems = 0x7FFC + 3;
    std::vector<std::unique_ptr<CWordItem>> arrItems;
    for (std::size_t i = 0; i < nItems; ++i)
        arrItems.push_back(std::make_unique<CWordItem>(static_cast<WORD>(i)));
    CObList list;
    int nCause = -1;
    const std::string strBytes = Store([&](CArchive& ar) {
        for (const auto& pItem : arrItems)
            ar.WriteObject(pItem.get());
        ar.WriteObject(arrItems.front().get());
        ar.WriteObject(arrItems[0x7FFB].get());
        ar.WriteObject(arrItems.back().get());
        try {
            ar.WriteObject(&list);
        } catch (const CArchiveException& e) {
            nCause = e.m_cause;
        }
    });
    EXPECT_EQ(nCause, CArchiveException::badIndex);
    std::string strExpected = std::string("\xFF\xFF\x03\x00\x09\x00", 6) + "CWordItem";
    for (std::size_t i = 0; i < nItems; ++i) {
        if (i > 0)
            strExpected += std::string("\x01\x80", 2);
        strExpected += std::string{static_cast<char>(i & 0xFF), static_cast<char>(i >> 8)};
    }
    strExpected += std::string("\x02\x00\xFD\x7F", 4); // the first object, the last numbered
    strExpected += std::string("\x01\x80", 2) + std::string{static_cast<char>((nItems - 1) & 0xFF),
                                                            static_cast<char>((nItems - 1) >> 8)};
    EXPECT_TRUE(strBytes == strExpected) << "nothing of the refused class";
}

TEST_F(ArchiveTest, ACountFromFFFFOnIsEscaped) {
    const struct {
        DWORD dwCount;
        std::string strBytes;
    } arrRows[] = {
        {0, std::string("\x00\x00", 2)},
        {0xFFFE, std::string("\xFE\xFF", 2)},
        {0xFFFF, std::string("\xFF\xFF\xFF\xFF\x00\x00", 6)},
        {70000, std::string("\xFF\xFF\x70\x11\x01\x00", 6)},
        {0xFFFFFFFF, std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6)},
    };
    for (const auto& row : arrRows) {
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(row.dwCount); }), row.strBytes)
            << row.dwCount;
        DWORD dwRead = 0;
        EXPECT_EQ(LoadCause(row.strBytes, [&](CArchive& ar) { dwRead = ar.ReadCount(); }), -1);
        EXPECT_EQ(dwRead, row.dwCount);
    }
    // No writer escapes a count that fits a word.
    EXPECT_EQ(
        LoadCause(std::string("\xFF\xFF\xFE\xFF\x00\x00", 6), [](CArchive& ar) { ar.ReadCount(); }),
        CArchiveException::badIndex);
    EXPECT_EQ(LoadCause(std::string("\xFF\xFF\x01", 3), [](CArchive& ar) { ar.ReadCount(); }),
              CArchiveException::endOfFile);
}

TEST_F(ArchiveTest, BadStreamsFailWithTheirCause) {
    const std::string strClass("\xFF\xFF\x03\x00\x09\x00"
                               "CWordItem",
                               15);
    struct {
        const char* pszCase;
        std::string strBytes;
        int nCause;
    } const arrRows[] = {
        {"empty", "", CArchiveException::endOfFile},
        {"cut in the class name", strClass.substr(0, 10), CArchiveException::endOfFile},
        {"cut in the data", strClass + "\x01", CArchiveException::endOfFile},
        {"unknown class",
         std::string("\xFF\xFF\x03\x00\x04\x00"
                     "CFoo\x00\x00",
                     12),
         CArchiveException::badClass},
        {"other schema",
         std::string("\xFF\xFF\x01\x00\x09\x00"
                     "CWordItem\x00\x00",
                     17),
         CArchiveException::badSchema},
        {"unknown class number", std::string("\x05\x80\x00\x00", 4), CArchiveException::badIndex},
        {"reference to nothing yet", std::string("\x07\x00", 2), CArchiveException::badIndex},
        {"class number used as object", strClass + std::string("\x00\x00\x01\x00", 4),
         CArchiveException::badIndex},
        {"not a list class",
         std::string("\xFF\xFF\x00\x00\x07\x00"
                     "CObList\x00\x00",
                     15),
         CArchiveException::badClass},
    };
    for (const auto& row : arrRows) {
        EXPECT_EQ(LoadCause(row.strBytes,
                            [](CArchive& ar) {
                                // Reads until something throws, because some rows fail only at a
                                // later object. In the row with a class number used as an object,
                                // the first read yields object 2 and the second meets number 1,
                                // which is the class.
                                for (;;)
                                    delete ar.ReadObject(RUNTIME_CLASS(CWordItem));
                            }),
                  row.nCause)
            << row.pszCase;
    }
}

TEST_F(ArchiveTest, BytesDoNotDependOnTheBufferBoundaries) {
    std::string strExpected;
    const std::string strBytes = Store([&](CArchive& ar) {
        // The uneven lengths shift the counted strings about, so that pieces and strings fall
        // differently against the ends of the buffer.
        for (int nLength : {500, 11, 1, 700, 512, 3}) {
            const std::string strPiece(static_cast<std::size_t>(nLength),
                                       static_cast<char>('a' + nLength % 26));
            ar.Write(strPiece.data(), static_cast<UINT>(strPiece.size()));
            strExpected += strPiece;
            ar << CString("counted");
            // The literal is split because the c of "counted" is a hexadecimal digit and would
            // otherwise become part of the escape.
            strExpected += std::string("\x07"
                                       "counted");
        }
    });
    EXPECT_EQ(strBytes, strExpected);
}

// CFile::Open opens regular files only; the device that is always full is attached.
class CFullDevice : public CFile {
public:
    bool OpenDevice() {
        CFileDescriptor fd(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        if (!fd)
            return false;
        AttachHandle(std::move(fd), "/dev/full");
        return true;
    }
};

TEST_F(ArchiveTest, WriteFailuresReachTheCaller) {
    CFullDevice file;
    ASSERT_TRUE(file.OpenDevice());
    CArchive ar(&file, CArchive::store);
    const std::string strLine(600, 'x');
    try {
        ar.Write(strLine.data(), static_cast<UINT>(strLine.size()));
        ar.Close();
        FAIL() << "a full disk was not reported";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    ar.Abort();
}

} // namespace
