/*
 * Checks how opening a file fails and what a successful open does to it, using real files in a
 * temporary tree made anew by each test. One helper turns an open into a single cause code, which
 * the tests compare with the cause they expect for bad paths, missing permission and sharing
 * conflicts.
 */
#include "core/File.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// Gives none on success, otherwise the cause stored in the exception, which must also name the
// path that was asked for.
int OpenCause(const std::string& strPath, UINT nFlags) {
    CFile file;
    CFileException error;
    if (file.Open(strPath.c_str(), nFlags, &error))
        return CFileException::none;
    EXPECT_STREQ(error.m_strFileName, strPath.c_str());
    return error.m_cause;
}

TEST(FileTest, OpenFailuresGiveTheirCause) {
    CTempTree tree;
    tree.MakeDir("dir");
    tree.MakeFile("file.txt", 3);
    struct {
        std::string strPath;
        UINT nFlags;
        int nCause;
    } const arrRows[] = {
        {tree.Path("missing.txt"), CFile::modeRead, CFileException::fileNotFound},
        {tree.Path("nodir/new.txt"), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound},
        {tree.Path("file.txt/x"), CFile::modeRead, CFileException::badPath},
        {tree.Path("dir"), CFile::modeRead, CFileException::accessDenied},
        {tree.Path("dir"), CFile::modeCreate | CFile::modeReadWrite, CFileException::accessDenied},
        {tree.Path("file.txt"), CFile::modeRead, CFileException::none},
    };
    for (const auto& row : arrRows)
        EXPECT_EQ(OpenCause(row.strPath, row.nFlags), row.nCause) << row.strPath;
}

TEST(FileTest, ReadOnlyFilesRefuseWriting) {
    CTempTree tree;
    tree.MakeFile("locked.txt", 3);
    const std::string strPath = tree.Path("locked.txt");
    ASSERT_EQ(::chmod(strPath.c_str(), 0444), 0);
    // Root may write despite mode 0444, so the open has to run without privileges. An empty result
    // means they could not be dropped, and the test is skipped.
    const auto result = RunUnprivileged([&] {
        return OpenCause(strPath, CFile::modeCreate | CFile::modeReadWrite) ==
               CFileException::accessDenied;
    });
    if (!result)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_TRUE(*result);
}

TEST(FileTest, ExclusiveOpenKeepsOthersOutAndCreateTruncates) {
    CTempTree tree;
    tree.MakeFile("list.lst", 100);
    const std::string strPath = tree.Path("list.lst");
    CFile file;
    ASSERT_TRUE(file.Open(strPath.c_str(),
                          CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_EQ(file.GetLength(), 0u);
    // The first file is still open and exclusive, so a second open must be refused until Close
    // below.
    EXPECT_EQ(OpenCause(strPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive),
              CFileException::sharingViolation);
    file.Write("abc", 3);
    file.Close();
    EXPECT_EQ(OpenCause(strPath, CFile::modeRead | CFile::shareDenyWrite), CFileException::none);

    CFile reader;
    ASSERT_TRUE(reader.Open(strPath.c_str(), CFile::modeRead));
    char szText[8] = {};
    // The buffer is larger than the file, so Read returns just the 3 bytes present; the zero fill
    // terminates them.
    EXPECT_EQ(reader.Read(szText, sizeof szText), 3u);
    EXPECT_STREQ(szText, "abc");
}

} // namespace
