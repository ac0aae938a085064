// Saving a list of 32,764 entries (the most a saved list holds) through the document's save,
// and writing a 100,000-line list as twinscan-cli does, each against one buffered write loop
// of the same bytes into a file in the same directory. The save makes its file durable
// (fsync) before it takes the target's place, so the loop is timed with and without an fsync.
//
// twinscan-save-bench [DIRECTORY]   (default: the current directory)
#include "afx/FrameworkResources.h"
#include "afx/SaveLoadMessage.h"
#include "doc/TwinlyDoc.h"
#include "engine/FileInfo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <unistd.h>

namespace {

class CBenchDoc : public CTwinlyDoc {
public:
    void ReportSaveLoadException(LPCSTR lpszPathName, const CException* pException, BOOL bSaving,
                                 UINT nIDPDefault) override {
        std::fprintf(
            stderr, "save failed: %s\n",
            static_cast<LPCSTR>(
                AfxGetSaveLoadMessage(pException, bSaving, lpszPathName, nIDPDefault).m_strText));
    }
    ~CBenchDoc() override { m_listDuplicates.RemoveAll(); }
};

template <class TFn> double BestSeconds(TFn fn) {
    double dBest = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        dBest = std::min(
            dBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return dBest;
}

// One buffered write loop: every line formatted straight into stdio's buffer (the saved
// list's separators before all but the first), optionally made durable.
void WriteLoop(const std::string& strPath, const std::deque<CFileInfo>& arrRecords, int nLines,
               bool bSaved, bool bSync) {
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (bSaved)
        std::fwrite("\xFC\x7F\xFF\xFF\x01\x00\x09\x00CFileInfo", 1, 17, pFile);
    for (int i = 0; i < nLines; ++i) {
        const CFileInfo& r = arrRecords[static_cast<std::size_t>(i)];
        if (bSaved && i > 0)
            std::fwrite("\x01\x80", 1, 2, pFile);
        std::fprintf(pFile, "%-12.12s\t%4d.%02d.%02d  %02d:%02d\t%7.3fKB\t%s\n",
                     static_cast<LPCSTR>(r.m_strName), (r.m_wDate >> 9) + 1980,
                     (r.m_wDate >> 5) & 0x0F, r.m_wDate & 0x1F, r.m_wTime >> 11,
                     (r.m_wTime >> 5) & 0x3F, r.m_lSize / 1024.0, static_cast<LPCSTR>(r.m_strPath));
    }
    std::fflush(pFile);
    if (bSync)
        ::fsync(fileno(pFile));
    std::fclose(pFile);
}

} // namespace

int main(int argc, char** argv) {
    RegisterFrameworkResourceModule(&AfxFrameworkResources());
    const std::string strDir = argc > 1 ? argv[1] : ".";
    std::deque<CFileInfo> arrRecords;
    for (int i = 0; i < 100000; ++i) {
        CString strDir2;
        strDir2.Format("c:\\some\\directory\\level%d\\", i % 977);
        CString strName;
        strName.Format("F%05d.TXT", i / 2);
        arrRecords.emplace_back(strName, 0x6000, 0x1CB1, static_cast<DWORD>(i * 37), strDir2, 0);
    }

    CBenchDoc doc;
    for (int i = 0; i < 32764; ++i)
        doc.m_listDuplicates.AddTail(&arrRecords[static_cast<std::size_t>(i)]);
    const std::string strSave = strDir + "/bench-save.lst";
    const std::string strLoop = strDir + "/bench-loop.lst";
    const double dSave = BestSeconds([&] { doc.OnSaveDocument(strSave.c_str()); });
    const double dLoopSync =
        BestSeconds([&] { WriteLoop(strLoop, arrRecords, 32764, true, true); });
    const double dLoop = BestSeconds([&] { WriteLoop(strLoop, arrRecords, 32764, true, false); });

    // twinscan-cli's list: each record's text line through stdio, as its output loop does.
    const std::string strCli = strDir + "/bench-cli.txt";
    const double dCli = BestSeconds([&] {
        std::FILE* pFile = std::fopen(strCli.c_str(), "wb");
        for (const CFileInfo& record : arrRecords) {
            const CString strLine = record.GetTextLine();
            std::fwrite(static_cast<LPCSTR>(strLine), 1,
                        static_cast<std::size_t>(strLine.GetLength()), pFile);
        }
        std::fclose(pFile);
    });
    const double dCliLoop =
        BestSeconds([&] { WriteLoop(strLoop, arrRecords, 100000, false, false); });

    std::printf("save 32764 entries: %.2f ms; buffered loop %.2f ms with fsync (ratio %.2f), "
                "%.2f ms without (ratio %.2f)\n",
                dSave * 1e3, dLoopSync * 1e3, dSave / dLoopSync, dLoop * 1e3, dSave / dLoop);
    std::printf("cli list of 100000 lines: %.2f ms; buffered loop of the same bytes %.2f ms "
                "(ratio %.2f)\n",
                dCli * 1e3, dCliLoop * 1e3, dCli / dCliLoop);
    for (const std::string& strPath : {strSave, strLoop, strCli})
        std::remove(strPath.c_str());
    return 0;
}
