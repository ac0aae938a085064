#include "ListRecords.h"

#include "core/ObList.h"
#include "doc/FileInfo.h"
#include "dos/HostPath.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The host path of every entry, in list order, "" for a file that has gone. Looked up in the
// order of the entries' directories, so that the finder reads each directory once.
bool FindHostPaths(const std::vector<const CFileInfo*>& arrEntries,
                   std::vector<std::string>& arrHostPaths,
                   const volatile std::sig_atomic_t* pbInterrupted) {
    std::vector<std::size_t> arrOrder(arrEntries.size());
    for (std::size_t i = 0; i < arrOrder.size(); ++i)
        arrOrder[i] = i;
    std::sort(arrOrder.begin(), arrOrder.end(), [&](std::size_t a, std::size_t b) {
        return arrEntries[a]->m_strPath < arrEntries[b]->m_strPath;
    });
    arrHostPaths.assign(arrEntries.size(), std::string());
    CDosHostPathFinder finder;
    for (const std::size_t i : arrOrder) {
        if (*pbInterrupted)
            return false;
        const CFileInfo& info = *arrEntries[i];
        finder.Find(info.m_strPath + info.m_strName, info.GetFileId(), arrHostPaths[i]);
    }
    return true;
}

} // namespace

bool WriteRecords(const CObList& listDuplicates, const CRecordFormat& format, FILE* pStream,
                  const volatile std::sig_atomic_t* pbInterrupted) {
    std::vector<const CFileInfo*> arrEntries;
    arrEntries.reserve(static_cast<std::size_t>(listDuplicates.GetCount()));
    for (POSITION pos = listDuplicates.GetHeadPosition(); pos;)
        arrEntries.push_back(static_cast<const CFileInfo*>(listDuplicates.GetNext(pos)));
    std::vector<std::string> arrHostPaths;
    if (format.m_bHostPaths && !FindHostPaths(arrEntries, arrHostPaths, pbInterrupted))
        return false;
    const char chEnd = format.m_bNull ? '\0' : '\n';
    for (std::size_t i = 0; i < arrEntries.size(); ++i) {
        if (*pbInterrupted)
            return false;
        const CString strLine = arrEntries[i]->GetTextLine();
        // The text line's own line feed ends it.
        std::fwrite(static_cast<LPCSTR>(strLine), 1,
                    static_cast<std::size_t>(strLine.GetLength() - 1), pStream);
        if (format.m_bHostPaths) {
            std::fputc('\t', pStream);
            std::fwrite(arrHostPaths[i].data(), 1, arrHostPaths[i].size(), pStream);
        }
        std::fputc(chEnd, pStream);
    }
    return !*pbInterrupted;
}
