// One directory read whole: its entries sorted by host name, each with its DOS attributes,
// date, size and a short name unique in the directory. Internal to platform/dos.
#pragma once

#include "DriveContext.h"
#include "core/FileDescriptor.h"
#include "core/Types.h"
#include "dos/DosDate.h"
#include "dos/DosWalk.h"
#include "dos/Find.h"
#include "dos/ListingRef.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDosListing;

struct CDiscardListing {
    void operator()(CDosListing* pListing) const;
};
// A listing that one holder alone knows, outside the references and the cache: read and not
// finished yet, or released by its last reference. Any thread may free it.
using CSoleListing = std::unique_ptr<CDosListing, CDiscardListing>;

class CDosListing {
public:
    struct CEntry {
        std::uint32_t m_nName = 0; // offset of the NUL-terminated host name in the buffer
        BYTE m_nAttrib = 0;
        WORD m_wTime = 0;
        WORD m_wDate = 0;
        DWORD m_lSize = 0;
        char m_szShort[13] = {};
        CDosFileId m_fileId;
        // What Finish turns into the DOS date and time.
        std::time_t m_nModified = 0;
        // Read without its status: m_nAttrib comes from the entry's type, and the rest but
        // the inode is 0.
        bool m_bStatusLater = false;
        std::uint64_t m_nInode = 0; // as the directory gave it, or its status
    };

    // Reads the directory behind fdDir, which the listing then holds until it goes. strKey is
    // the directory's DOS path ("C:\DIR\SUB") under which the cache may find it. pstSelf is
    // the directory's own status, as its opener checked it, or nullptr for a drive root: other
    // directories list "." and ".." first, and both carry this directory's own date.
    // bStatusLater leaves the status of every entry that is not a directory for ReadStatus.
    static CListingRef Read(CFileDescriptor fdDir, std::shared_ptr<const CDriveContext> pContext,
                            std::string strKey, const struct stat* pstSelf,
                            bool bStatusLater = false);
    // The part of Read that any thread may do: every entry with its status, date and
    // attributes, sorted by host name. A set *pbStop ends the reading early. Finish, on the
    // program's thread, must follow before anything else uses the listing.
    static CSoleListing ReadUnfinished(CFileDescriptor fdDir,
                                       std::shared_ptr<const CDriveContext> pContext,
                                       const struct stat* pstSelf, const std::atomic<bool>* pbStop,
                                       bool bStatusLater = false);
    // Names the listing's directory strKey and gives the dates and the short names, which
    // depend on the listings finished before this one: the first reference to it.
    static CListingRef Finish(CSoleListing pListing, std::string strKey);

    CDosListing(const CDosListing&) = delete;
    CDosListing& operator=(const CDosListing&) = delete;

    // Whether the files of entries read without their status can be found again once the
    // listing has gone (see CLaterDirectories); set by the one who opened it.
    void SetFindableLater(bool bFindable) { m_bFindableLater = bFindable; }
    // The walk the listing was read for, which it leaves when it goes; nullptr for a plain
    // search.
    void SetWalk(CDosWalk::CParts* pWalk) { m_pWalk = pWalk; }
    CDosWalk::CParts* GetWalk() const { return m_pWalk; }
    bool IsFindableLater() const { return m_bFindableLater && m_pContext->HasStableInodes(); }

    int GetFd() const { return m_fdDir.Get(); }
    const std::string& GetKey() const { return m_strKey; }
    const std::shared_ptr<const CDriveContext>& GetContext() const { return m_pContext; }
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_arrEntries.size()); }
    const CEntry& GetEntry(std::uint32_t nIndex) const { return m_arrEntries[nIndex]; }
    const char* HostName(const CEntry& entry) const { return m_arrNames.data() + entry.m_nName; }
    // The entry whose short name is pszShort (upper case), or nullptr.
    const CEntry* FindShort(const char* pszShort) const;
    // The status of an entry read without it for a search with nSearchAttrib, looked at now, as
    // ReadEntryStatus gives it (nError why not).
    bool ReadStatus(const CEntry& entry, unsigned nSearchAttrib, CDosStatus& status,
                    int& nError) const;
    // The host's error when the directory could not be read to its end or an entry could not
    // be examined (the entry is then left out); 0 when everything was read. An entry that went
    // between the reading of the names and its examination is no error.
    int GetReadError() const { return m_nReadError; }

    // Its directory closes now, before the listing goes.
    void CloseDirectory() { m_fdDir.Reset(); }

private:
    friend class CListingRef;
    friend struct CDiscardListing;

    CDosListing(CFileDescriptor fdDir, std::shared_ptr<const CDriveContext> pContext);
    ~CDosListing() = default;

    void AddRef() { ++m_nRefs; }
    // Leaves the cache and goes with the last reference.
    void Release();

    void ReadEntries(const struct stat* pstSelf, const std::atomic<bool>* pbStop,
                     bool bStatusLater);
    void AddEntry(std::string_view strName, const struct stat& st, BYTE nAttrib,
                  const CDosFileId& fileId = {});
    void AddLaterEntry(std::string_view strName, std::uint64_t nInode, BYTE nAttrib);
    void AddName(std::string_view strName);
    // Room for the entries and names of one buffer of directory records: the vectors grow
    // once for a buffer, not step by step with its entries.
    void ReserveFor(const char* pBuffer, std::size_t nRead);
    void SortByHostName(std::size_t nFirst);
    void AssignShortNames();
    // Index slot where pszShort is or would go.
    std::size_t Probe(const char* pszShort) const;

    CFileDescriptor m_fdDir;
    int m_nReadError = 0;
    unsigned m_nRefs = 1;
    bool m_bFindableLater = false;
    CDosWalk::CParts* m_pWalk = nullptr;
    std::shared_ptr<const CDriveContext> m_pContext;
    std::string m_strKey;
    std::vector<char> m_arrNames;
    std::vector<CEntry> m_arrEntries;
    // The order to sort by: the first eight bytes of each entry's name, read as a big-endian
    // number (a shorter name padded with zeros, which sort first as strcmp's NUL does), and
    // the entry's place. Filled as entries are added, emptied by the sort.
    struct CSortKey {
        std::uint64_t m_nPrefix;
        std::uint32_t m_nEntry;
    };
    std::vector<CSortKey> m_arrSortKeys;
    // Open-addressing table of entry index + 1 (0 is free) by short name; a power of two
    // at least twice the entry count.
    std::vector<std::uint32_t> m_arrIndex;
    // For ReadStatus, made when first needed.
    mutable std::unique_ptr<CLocalTimeCache> m_pLocalTime;
};
