#include "Listing.h"

#include "AliasRegistry.h"
#include "FileStatus.h"
#include "NameHash.h"
#include "WalkParts.h"
#include "dos/DosDate.h"
#include "dos/Find.h"
#include "dos/ShortName.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <utility>

namespace {

constexpr std::size_t READ_BUFFER_SIZE = std::size_t{32} * 1024;
// A power of two, as Probe's mask requires; doubling keeps it one.
constexpr std::size_t MIN_INDEX_SIZE = 16;

bool IsDotOrDotDot(const char* pszName) {
    return pszName[0] == '.' && (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0'));
}

} // namespace

void CDiscardListing::operator()(CDosListing* pListing) const {
    delete pListing;
}

CDosListing::CDosListing(CFileDescriptor fdDir, std::shared_ptr<const CDriveContext> pContext)
    : m_fdDir(std::move(fdDir)), m_pContext(std::move(pContext)) {}

CListingRef CDosListing::Read(CFileDescriptor fdDir, std::shared_ptr<const CDriveContext> pContext,
                              std::string strKey, const struct stat* pstSelf, bool bStatusLater) {
    return Finish(
        ReadUnfinished(std::move(fdDir), std::move(pContext), pstSelf, nullptr, bStatusLater),
        std::move(strKey));
}

CSoleListing CDosListing::ReadUnfinished(CFileDescriptor fdDir,
                                         std::shared_ptr<const CDriveContext> pContext,
                                         const struct stat* pstSelf,
                                         const std::atomic<bool>* pbStop, bool bStatusLater) {
    CSoleListing pListing(new CDosListing(std::move(fdDir), std::move(pContext)));
    pListing->ReadEntries(pstSelf, pbStop, bStatusLater);
    return pListing;
}

CListingRef CDosListing::Finish(CSoleListing pListing, std::string strKey) {
    pListing->m_strKey = std::move(strKey);
    // The local-time conversion takes the C library's time-zone lock; done here, readers do
    // not queue for it.
    CLocalTimeCache localTime;
    for (CEntry& entry : pListing->m_arrEntries) {
        if (entry.m_bStatusLater)
            continue;
        const CDosDateTime dt = localTime.FromUnixTime(entry.m_nModified);
        entry.m_wTime = dt.m_wTime;
        entry.m_wDate = dt.m_wDate;
    }
    pListing->AssignShortNames();
    return CListingRef(pListing.release(), CListingRef::CAdopt());
}

void CDosListing::Release() {
    if (--m_nRefs != 0)
        return;
    if (!m_pWalk) {
        CListingCache::ForPlainSearches().Forget(this);
        delete this;
        return;
    }
    m_pWalk->m_cache.Forget(this);
    m_pWalk->m_statusReaders.Forget(*this);
    m_pWalk->m_readAhead.Dispose(CSoleListing(this));
}

// Appends an entry, its name and its sort key together. The name is kept as an offset because
// m_arrNames may move as it grows.
void CDosListing::AddName(std::string_view strName) {
    m_arrEntries.emplace_back().m_nName = static_cast<std::uint32_t>(m_arrNames.size());
    m_arrNames.insert(m_arrNames.end(), strName.begin(), strName.end());
    m_arrNames.push_back('\0');
    // The first eight bytes, padded with zeros, become a number whose top byte is the first
    // character, so numbers compare as strcmp would: "AB" gives 0x4142000000000000, below "B" with
    // 0x4200000000000000.
    std::uint64_t nPrefix = 0;
    std::memcpy(&nPrefix, strName.data(), std::min<std::size_t>(strName.size(), sizeof nPrefix));
    if constexpr (std::endian::native == std::endian::little)
        nPrefix = __builtin_bswap64(nPrefix);
    m_arrSortKeys.push_back(CSortKey{nPrefix, GetCount() - 1});
}

void CDosListing::AddEntry(std::string_view strName, const struct stat& st, BYTE nAttrib,
                           const CDosFileId& fileId) {
    AddName(strName);
    CEntry& entry = m_arrEntries.back();
    entry.m_nAttrib = nAttrib;
    entry.m_nModified = st.st_mtime;
    entry.m_lSize = DosSizeOf(st);
    entry.m_fileId = fileId;
    entry.m_nInode = st.st_ino;
}

void CDosListing::AddLaterEntry(std::string_view strName, std::uint64_t nInode, BYTE nAttrib) {
    AddName(strName);
    CEntry& entry = m_arrEntries.back();
    entry.m_nAttrib = nAttrib;
    entry.m_nInode = nInode;
    entry.m_bStatusLater = true;
}

bool CDosListing::ReadStatus(const CEntry& entry, unsigned nSearchAttrib, CDosStatus& status,
                             int& nError) const {
    if (!m_pLocalTime)
        m_pLocalTime = std::make_unique<CLocalTimeCache>();
    return ReadEntryStatus(*m_pContext, m_fdDir.Get(), HostName(entry), nSearchAttrib,
                           *m_pLocalTime, status, nError);
}

void CDosListing::ReadEntries(const struct stat* pstSelf, const std::atomic<bool>* pbStop,
                              bool bStatusLater) {
    // The listing's own . and .. come first. They are added once there is room for the first
    // buffer, whose records of the host's . and .. count for them.
    bool bDotsDue = pstSelf != nullptr;
    const auto AddDots = [&] {
        if (std::exchange(bDotsDue, false)) {
            AddEntry(".", *pstSelf, _A_SUBDIR);
            AddEntry("..", *pstSelf, _A_SUBDIR);
        }
    };
    // Where the user may list the names but not examine the entries, they are examined now all
    // the same, so that the failure is known while the directory is read.
    // Where inode numbers do not hold, nor can an entry be found again by its own: its status
    // comes now.
    bStatusLater = bStatusLater && m_pContext->HasStableInodes() &&
                   (!pstSelf || m_pContext->MaySearch(*pstSelf));
    const auto NoteError = [this](int nError) {
        if (m_nReadError == 0 && nError != ENOENT)
            m_nReadError = nError;
    };
    alignas(dirent64) char achBuffer[READ_BUFFER_SIZE];
    // A read error ends the listing where it happened, like its last entry.
    while (!pbStop || !pbStop->load(std::memory_order_relaxed)) {
        const ssize_t nRead = getdents64(m_fdDir.Get(), achBuffer, sizeof achBuffer);
        if (nRead < 0)
            NoteError(errno);
        if (nRead <= 0)
            break;
        ReserveFor(achBuffer, static_cast<std::size_t>(nRead));
        AddDots();
        for (ssize_t nOffset = 0; nOffset < nRead;) {
            const auto* pDirent = reinterpret_cast<const dirent64*>(achBuffer + nOffset);
            nOffset += pDirent->d_reclen;
            const std::string_view strName(pDirent->d_name);
            if (IsDotOrDotDot(strName.data()))
                continue;
            if (bStatusLater && pDirent->d_type != DT_DIR && pDirent->d_type != DT_UNKNOWN) {
                AddLaterEntry(strName, pDirent->d_ino,
                              CDriveContext::AttributesOfType(strName, pDirent->d_type));
                continue;
            }
            struct stat st;
            bool bOtherMount = false;
            CDosFileId fileId;
            if (!m_pContext->StatAt(m_fdDir.Get(), strName.data(), st, bOtherMount, &fileId)) {
                NoteError(errno);
                continue;
            }
            AddEntry(strName, st, m_pContext->AttributesOf(strName, st, bOtherMount), fileId);
        }
    }
    AddDots();
    SortByHostName(pstSelf ? 2 : 0);
}

// Counts the records to make room for a whole buffer at once. The name bytes are an upper bound,
// as a record's padding counts too: with a head of 19 bytes, a record of 24 allows 5 for "ab",
// which needs 3.
void CDosListing::ReserveFor(const char* pBuffer, std::size_t nRead) {
    std::size_t nRecords = 0;
    for (std::size_t nOffset = 0; nOffset < nRead; ++nRecords)
        nOffset += reinterpret_cast<const dirent64*>(pBuffer + nOffset)->d_reclen;
    // Every record holds its name and its NUL after a fixed head.
    const std::size_t nNameBytes = nRead - nRecords * offsetof(dirent64, d_name);
    const auto Grow = [](auto& arrVector, std::size_t nMore) {
        const std::size_t nNeeded = arrVector.size() + nMore;
        // Reserving just what is needed would copy the vector for nearly every buffer. At least
        // doubling avoids that: a full capacity of 100 with 10 more to come grows to 200.
        if (arrVector.capacity() < nNeeded)
            arrVector.reserve(std::max(nNeeded, 2 * arrVector.capacity()));
    };
    Grow(m_arrEntries, nRecords);
    Grow(m_arrSortKeys, nRecords);
    Grow(m_arrNames, nNameBytes);
}

void CDosListing::SortByHostName(std::size_t nFirst) {
    // The entries are large: their keys are sorted, and only names that share their first
    // eight bytes are compared whole.
    const char* pNames = m_arrNames.data();
    std::vector<CSortKey> arrKeys;
    // Swapped into a local, so that the keys' memory is freed on return; they have no use after
    // the sort.
    arrKeys.swap(m_arrSortKeys);
    std::sort(arrKeys.begin() + static_cast<std::ptrdiff_t>(nFirst), arrKeys.end(),
              [this, pNames](const CSortKey& a, const CSortKey& b) {
                  if (a.m_nPrefix != b.m_nPrefix)
                      return a.m_nPrefix < b.m_nPrefix;
                  // m_nEntry is a position in the unsorted m_arrEntries, which must therefore stay
                  // in place until the entries have been copied in the new order.
                  return std::strcmp(pNames + m_arrEntries[a.m_nEntry].m_nName,
                                     pNames + m_arrEntries[b.m_nEntry].m_nName) < 0;
              });
    std::vector<CEntry> arrSorted;
    arrSorted.reserve(m_arrEntries.size());
    arrSorted.insert(arrSorted.end(), m_arrEntries.begin(),
                     m_arrEntries.begin() + static_cast<std::ptrdiff_t>(nFirst));
    for (auto it = arrKeys.begin() + static_cast<std::ptrdiff_t>(nFirst); it != arrKeys.end(); ++it)
        arrSorted.push_back(m_arrEntries[it->m_nEntry]);
    m_arrEntries.swap(arrSorted);
}

// In host-name order, each entry takes its primary name unless an earlier entry holds it,
// then its aliases round by round until one is free here and held by no other long name in
// the process: the first in byte order keeps the plain form, and the result depends only on
// the directory's names and the names met before it.
void CDosListing::AssignShortNames() {
    std::size_t nIndexSize = MIN_INDEX_SIZE;
    // At least two slots an entry, so there is always an empty one to end Probe's search: 20
    // entries take 64 slots, none take 16.
    while (nIndexSize < 2 * m_arrEntries.size())
        nIndexSize *= 2;
    m_arrIndex.assign(nIndexSize, 0);
    for (std::uint32_t i = 0; i < m_arrEntries.size(); ++i) {
        CEntry& entry = m_arrEntries[i];
        const std::string_view strHost = HostName(entry);
        // The next try after the plain name is alias 0, after alias 0 it is alias 1.
        unsigned nRound = 1;
        if (IsDotOrDotDot(strHost.data()))
            std::memcpy(entry.m_szShort, strHost.data(), strHost.size() + 1);
        else if (CShortName::MakePrimary(strHost, entry.m_szShort))
            nRound = 0;
        std::size_t nSlot = Probe(entry.m_szShort);
        // A filled slot means an earlier entry has the name. The registry is asked only once the
        // name is free here, so no alias is claimed for the process and then dropped for a clash
        // in this directory.
        for (; m_arrIndex[nSlot] != 0 ||
               (entry.m_szShort[0] == '~' && !CAliasRegistry::Claim(entry.m_szShort, strHost));
             ++nRound) {
            CShortName::MakeAlias(strHost, nRound, entry.m_szShort);
            nSlot = Probe(entry.m_szShort);
        }
        // Stored one higher, so that 0 can mean an empty slot: entry 0 is kept as 1.
        m_arrIndex[nSlot] = i + 1;
    }
}

std::size_t CDosListing::Probe(const char* pszShort) const {
    const std::size_t nMask = m_arrIndex.size() - 1;
    // Steps on from the hash's slot and wraps at the end, from 15 to 0 with 16 slots. Names are
    // never taken out of the index, so reaching an empty slot proves the name absent, and that
    // slot is where it would go.
    for (std::size_t nSlot = HashName(pszShort) & nMask;; nSlot = (nSlot + 1) & nMask) {
        const std::uint32_t nEntry = m_arrIndex[nSlot];
        if (nEntry == 0 || std::strcmp(m_arrEntries[nEntry - 1].m_szShort, pszShort) == 0)
            return nSlot;
    }
}

// The comparison is exact, so pszShort must already be in the normalized form. The pointer leads
// into the listing and is good only while the listing is held.
const CDosListing::CEntry* CDosListing::FindShort(const char* pszShort) const {
    const std::uint32_t nEntry = m_arrIndex[Probe(pszShort)];
    return nEntry == 0 ? nullptr : &m_arrEntries[nEntry - 1];
}

CListingRef::CListingRef(CDosListing& listing) : m_pListing(&listing) {
    listing.AddRef();
}

CListingRef& CListingRef::operator=(CListingRef&& other) noexcept {
    if (this != &other) {
        Reset();
        m_pListing = std::exchange(other.m_pListing, nullptr);
    }
    return *this;
}

void CListingRef::Reset() {
    // The pointer is cleared before Release runs, so this object never names a listing that may be
    // gone.
    if (m_pListing)
        std::exchange(m_pListing, nullptr)->Release();
}
