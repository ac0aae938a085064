// Saving the list of a search of a million files (441,864 entries) through the document's save,
// against writing the same bytes into a file in the same directory with one write, and how far
// the memory in use rises while the list is saved; then writing a 100,000-line list as
// twinscan-cli does, against one buffered write loop of the same bytes. The save makes its file
// durable (fsync) before it takes the target's place, so the one write is timed with and
// without an fsync.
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
#include <fcntl.h>
#include <fstream>
#include <iterator>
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

// One buffered write loop: every line formatted straight into stdio's buffer.
void WriteLoop(const std::string& strPath, const std::deque<CFileInfo>& arrRecords) {
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    for (const CFileInfo& r : arrRecords) {
        std::fprintf(pFile, "%-12.12s\t%4d.%02d.%02d  %02d:%02d\t%7.3fKB\t%s\n",
                     static_cast<LPCSTR>(r.m_strName), (r.m_wDate >> 9) + 1980,
                     (r.m_wDate >> 5) & 0x0F, r.m_wDate & 0x1F, r.m_wTime >> 11,
                     (r.m_wTime >> 5) & 0x3F, r.m_lSize / 1024.0, static_cast<LPCSTR>(r.m_strPath));
    }
    std::fclose(pFile);
}

// The bytes in one write, optionally made durable.
void WriteOnce(const std::string& strPath, const std::string& strBytes, bool bSync) {
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, strBytes.data(), strBytes.size()) != static_cast<ssize_t>(strBytes.size()))
        std::perror("write");
    if (bSync)
        ::fsync(fd);
    ::close(fd);
}

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1.
long StatusKiB(const std::string& strField) {
    std::ifstream status("/proc/self/status");
    for (std::string strLine; std::getline(status, strLine);) {
        if (strLine.compare(0, strField.size() + 1, strField + ":") == 0)
            return std::stol(strLine.substr(strField.size() + 1));
    }
    return -1;
}

// Lets the peak of resident memory start again from what is resident now.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

std::deque<CFileInfo> MakeRecords(int nRecords) {
    std::deque<CFileInfo> arrRecords;
    for (int i = 0; i < nRecords; ++i) {
        CString strDir;
        strDir.Format("c:\\some\\directory\\level%d\\", i % 977);
        CString strName;
        strName.Format("F%06d.TXT", i / 2);
        arrRecords.emplace_back(strName, 0x6000, 0x1CB1, static_cast<DWORD>(i * 37), strDir, 0);
    }
    return arrRecords;
}

} // namespace

int main(int argc, char** argv) {
    RegisterFrameworkResourceModule(&AfxFrameworkResources());
    const std::string strDir = argc > 1 ? argv[1] : ".";
    constexpr int SAVED_ENTRIES = 441864;
    const std::deque<CFileInfo> arrSaved = MakeRecords(SAVED_ENTRIES);
    CBenchDoc doc;
    for (const CFileInfo& record : arrSaved)
        doc.m_listDuplicates.AddTail(const_cast<CFileInfo*>(&record));
    const std::string strSave = strDir + "/bench-save.lst";
    const std::string strOnce = strDir + "/bench-once.lst";

    // The first save, alone, for the memory it takes.
    const long nResident = StatusKiB("VmRSS");
    const bool bPeak = ResetPeak();
    if (!doc.OnSaveDocument(strSave.c_str()))
        return 1;
    const long nPeak = StatusKiB("VmHWM");
    const double dSave = BestSeconds([&] { doc.OnSaveDocument(strSave.c_str()); });
    std::ifstream saved(strSave, std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(saved)),
                               std::istreambuf_iterator<char>());
    const double dOnceSync = BestSeconds([&] { WriteOnce(strOnce, strBytes, true); });
    const double dOnce = BestSeconds([&] { WriteOnce(strOnce, strBytes, false); });

    // twinscan-cli's list: each record's text line through stdio, as its output loop does.
    const std::deque<CFileInfo> arrListed = MakeRecords(100000);
    const std::string strCli = strDir + "/bench-cli.txt";
    const std::string strLoop = strDir + "/bench-loop.txt";
    const double dCli = BestSeconds([&] {
        std::FILE* pFile = std::fopen(strCli.c_str(), "wb");
        for (const CFileInfo& record : arrListed) {
            const CString strLine = record.GetTextLine();
            std::fwrite(static_cast<LPCSTR>(strLine), 1,
                        static_cast<std::size_t>(strLine.GetLength()), pFile);
        }
        std::fclose(pFile);
    });
    const double dCliLoop = BestSeconds([&] { WriteLoop(strLoop, arrListed); });

    std::printf("save %d entries (%zu bytes): %.2f ms; one write of the same bytes %.2f ms with "
                "fsync (ratio %.2f), %.2f ms without (ratio %.2f)\n",
                SAVED_ENTRIES, strBytes.size(), dSave * 1e3, dOnceSync * 1e3, dSave / dOnceSync,
                dOnce * 1e3, dSave / dOnce);
    if (bPeak && nResident >= 0 && nPeak >= 0)
        std::printf("memory while saving: %ld KiB resident before, peak %ld KiB (+%ld KiB)\n",
                    nResident, nPeak, nPeak - nResident);
    else
        std::printf("memory while saving: not measurable here (no /proc/self/clear_refs)\n");
    std::printf("cli list of 100000 lines: %.2f ms; buffered loop of the same bytes %.2f ms "
                "(ratio %.2f)\n",
                dCli * 1e3, dCliLoop * 1e3, dCli / dCliLoop);
    for (const std::string& strPath : {strSave, strOnce, strCli, strLoop})
        std::remove(strPath.c_str());
    return 0;
}
