#include "ListRecords.h"

#include "core/ObList.h"
#include "dos/HostPath.h"
#include "engine/FileInfo.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

// Small enough that a Ctrl+C stops the output soon after it comes, even when a reader of the
// output holds a write of a whole block.
constexpr std::size_t BLOCK_SIZE = std::size_t{16} * 1024;
// The records lie all over the heap, and a million of them do not fit any cache: each is asked
// for this many records before its turn, its texts half as many, so that the misses overlap.
constexpr std::size_t RECORDS_AHEAD = 16;
constexpr std::size_t TEXTS_AHEAD = RECORDS_AHEAD / 2;
// How many written records are kept before they are dropped at once.
constexpr std::size_t DROP_WRITTEN_AT = 1024;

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
                  const volatile std::sig_atomic_t* pbInterrupted, int& nError) {
    const auto nCount = static_cast<std::size_t>(listDuplicates.GetCount());
    // The records from list index nFirst on that have been taken. Without host paths the ones
    // written are dropped now and then: a pointer for every listed record would be the largest
    // block the companion takes after its search.
    std::vector<const CFileInfo*> arrEntries;
    std::size_t nFirst = 0;
    // The list is taken in step with the writing, a few records ahead of it, so that the
    // misses of its nodes overlap the writing as well; each node is asked for a step before
    // it is needed.
    POSITION pos = listDuplicates.GetHeadPosition();
    const auto TakeUpTo = [&](std::size_t nEntries) {
        while (pos && nFirst + arrEntries.size() < nEntries) {
            const auto* pInfo = static_cast<const CFileInfo*>(listDuplicates.GetNext(pos));
            // The next node, by the address of its element: a position is no address.
            if (pos)
                __builtin_prefetch(&listDuplicates.GetAt(pos));
            __builtin_prefetch(pInfo);
            arrEntries.push_back(pInfo);
        }
    };
    std::vector<std::string> arrHostPaths;
    if (format.m_bHostPaths) {
        arrEntries.reserve(nCount);
        TakeUpTo(nCount);
        if (!FindHostPaths(arrEntries, arrHostPaths, pbInterrupted))
            return false;
    }
    const char chEnd = format.m_bNull ? '\0' : '\n';
    // The records are put together in one buffer and written a block at a time.
    std::vector<char> arrBlock(BLOCK_SIZE);
    std::size_t nFilled = 0;
    const auto Flush = [&] {
        const bool bWritten = std::fwrite(arrBlock.data(), 1, nFilled, pStream) == nFilled;
        if (!bWritten)
            nError = errno;
        nFilled = 0;
        return bWritten;
    };
    for (std::size_t i = 0; i < nCount; ++i) {
        if (*pbInterrupted) {
            // What was written before the interruption comes out whole.
            Flush();
            return false;
        }
        if (!format.m_bHostPaths && i - nFirst >= DROP_WRITTEN_AT) {
            arrEntries.erase(arrEntries.begin(),
                             arrEntries.begin() + static_cast<std::ptrdiff_t>(i - nFirst));
            nFirst = i;
        }
        TakeUpTo(i + RECORDS_AHEAD + 1);
        // In the loop itself: GCC takes a function that only prefetches for one without
        // effects and drops its calls.
        if (i + TEXTS_AHEAD < nFirst + arrEntries.size()) {
            const CFileInfo& ahead = *arrEntries[i + TEXTS_AHEAD - nFirst];
            __builtin_prefetch(static_cast<LPCSTR>(ahead.m_strName));
            __builtin_prefetch(static_cast<LPCSTR>(ahead.m_strPath));
        }
        const CFileInfo& info = *arrEntries[i - nFirst];
        const std::size_t nHost = format.m_bHostPaths ? arrHostPaths[i].size() + 1 : 0;
        const std::size_t nRoom = static_cast<std::size_t>(info.GetTextLineRoom()) + nHost;
        if (arrBlock.size() - nFilled < nRoom) {
            if (!Flush())
                return false;
            if (arrBlock.size() < nRoom)
                arrBlock.resize(nRoom);
        }
        // The text line's own line feed ends it.
        char* p = info.PutTextLine(arrBlock.data() + nFilled) - 1;
        if (format.m_bHostPaths) {
            *p++ = '\t';
            p = std::copy(arrHostPaths[i].begin(), arrHostPaths[i].end(), p);
        }
        *p++ = chEnd;
        nFilled = static_cast<std::size_t>(p - arrBlock.data());
    }
    return Flush() && !*pbInterrupted;
}
