#include "ReadAheadTree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace {

constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool IsEntered(const CDosListing& listing, const CDosListing::CEntry& entry) {
    const char* pszHost = listing.HostName(entry);
    if (pszHost[0] == '.')
        return false;
    return (entry.m_nAttrib & _A_SUBDIR) != 0 && (entry.m_nAttrib & (_A_HIDDEN | _A_SYSTEM)) == 0;
}

} // namespace

// Highest byte first, so comparing strings compares numbers: place 258 in 4 bytes appends 0, 0, 1,
// 2.
void CReadRecord::AppendPlace(std::string& strOrder, std::uint64_t nPlace, int nBytes) {
    for (int nShift = 8 * (nBytes - 1); nShift >= 0; nShift -= 8)
        strOrder.push_back(static_cast<char>((nPlace >> nShift) & 0xff));
}

std::unique_ptr<CReadRecord> CReadRecord::Make(const CDosListing& listing, std::string strOrder) {
    auto pRecord = std::make_unique<CReadRecord>();
    for (std::uint32_t i = 0; i < listing.GetCount(); ++i) {
        const CDosListing::CEntry& entry = listing.GetEntry(i);
        if (IsEntered(listing, entry))
            pRecord->m_arrChildren.push_back({i, listing.HostName(entry)});
    }
    if (pRecord->m_arrChildren.empty())
        return nullptr;
    // Borrowed, like the host names: the listing keeps ownership, so the record must go first.
    pRecord->m_fdDir = listing.GetFd();
    pRecord->m_pContext = listing.GetContext();
    pRecord->m_strOrder = std::move(strOrder);
    return pRecord;
}

std::unique_ptr<CReadRecord> CReadRecord::ReadChild(CReadNode& node, std::size_t nChild) {
    CFileDescriptor fdDir(openat(m_fdDir, m_arrChildren[nChild].m_pszHost, DIRECTORY_FLAGS));
    std::shared_ptr<const CDriveContext> pContext = m_pContext;
    if (!fdDir)
        return nullptr;
    struct stat st;
    bool bOtherMount = true;
    if (!pContext->StatAt(fdDir.Get(), "", st, bOtherMount) || bOtherMount ||
        st.st_dev != pContext->GetDevice()) {
        node.m_bRejected = true;
        return nullptr;
    }
    // Named when the walk takes it: its short name is not given before its parent is finished.
    node.m_pListing = CDosListing::ReadUnfinished(std::move(fdDir), std::move(pContext), &st,
                                                  &node.m_bStop, true);
    if (node.m_bStop.load(std::memory_order_relaxed))
        return nullptr;
    return Make(*node.m_pListing, node.m_strOrder);
}
