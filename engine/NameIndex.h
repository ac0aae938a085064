// The name index of a search: every file found, under its 8.3 name, and the sorted list of the
// records of every name found twice or more.
//
// Most names are found once and never listed: such a name costs one small fixed entry and the
// status of its file is never looked at. A name's first file is remembered by where it was met;
// its record, and the status it needs, come only once a second file of that name is found, and
// the status of the first files of all such names is looked for together when the list is
// built, a directory at a time. Every later file of a name gets its record at once, and its status
// is read on another thread of the layer's while the walk goes on. A file whose status cannot be
// had when it is wanted is left out of the list, and said to the lost-file handler.
//
// The index keeps the walk that fills it (CDosWalk): made for the first file, ended once the
// list is built, when the index is cleared, or when the search ends without a list.
#pragma once

#include "core/ObList.h"
#include "core/String.h"
#include "dos/DirectoryScan.h"
#include "dos/DosWalk.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CNameTable;
struct CNameEntry;

// One file a walk found, as the index takes it.
struct CFoundFile {
    const char* m_pszName = ""; // its 8.3 name, at most 12 characters
    // The scan whose current entry it is, which gives its status when it is wanted; without one,
    // m_status holds it.
    const CDosDirectoryScan* m_pScan = nullptr;
    CDosStatus m_status;
};

class CNameIndex {
public:
    CNameIndex();
    ~CNameIndex();
    CNameIndex(const CNameIndex&) = delete;
    CNameIndex& operator=(const CNameIndex&) = delete;

    // Forgets every name. The records of a list that BuildList filled go with them: the list is
    // emptied (such a list must come back here before the index goes). A million records take most
    // of a second to release one by one, and a new search must not wait for that: they are put
    // aside whole and released a few at a time as the next search files its own, so the blocks
    // freed are the ones the new records take.
    void Clear(CObList& listDuplicates);
    // Files one file found in the directory strDir ("c:\dir\", the same text for every file of
    // one directory) under its name. Its name is found whether or not its status can be had: a
    // file whose status is read now and cannot be is lost as one looked at later would be.
    void Add(const CFoundFile& file, const CString& strDir);
    // The number of names found, each once: every name a file was added under, also where none
    // of its files could be listed.
    int GetCount() const { return m_nNames; }
    BOOL Contains(LPCSTR lpszName) const;

    // The walk of the search that fills the index, made when first asked for.
    CDosWalk& GetWalk();
    // The walk ends: every status on its way is handed over and its threads end.
    void EndWalk() { m_pWalk.reset(); }

    // Fills the empty listDuplicates: names ascending in lstrcmp order, each name's records most
    // recently found first. A name's first file that has gone since it was found, as its status
    // is looked for now, is left out, and with it a name left with one record. The list owns its
    // records from then on, until RemoveListed or Clear. Every file of a name found more than
    // once that is left out for want of its status goes to the lost-file handler, in the order of
    // the names.
    void BuildList(CObList& listDuplicates);
    // Takes the entry at pos out of listDuplicates and releases its record when the list owns it.
    void RemoveListed(CObList& listDuplicates, POSITION pos);

    // Called with the DOS path of a file that would have been listed ("c:\dir\README.TXT") and
    // why it is not: ENOENT where it has gone since the walk found it (removed, renamed or
    // replaced, or its directory so), else the host's error where it could not be examined
    // (EACCES, EIO, ESTALE ...). A file that turns out to be one no search lists (mounted there
    // from elsewhere) is not lost.
    using CLostFileHandler = std::function<void(LPCSTR lpszPath, int nError)>;
    void SetLostFileHandler(CLostFileHandler fnHandler) { m_fnLost = std::move(fnHandler); }

private:
    // A name found more than once, with where its first file was met.
    struct CGroup {
        CString m_strName; // the text every record of the name shares
        // Its records but the first one's, most recently found first, until the list is built.
        std::unique_ptr<CObList> m_pList;
        std::uint32_t m_nFirstDir;
        std::uint32_t m_nFirstKey; // as the name's entry held it
        WORD m_wFirstNameHash;
        BYTE m_nFirstState; // as the name's entry held it
    };
    // A record whose status could not be read on another thread.
    struct CGone {
        CObject* m_pRecord;
        int m_nError;
    };
    struct CLostFile {
        CString m_strName;
        CString m_strDir;
        int m_nError;
    };

    // Where a status read on another thread goes.
    static void OnStatusRead(void* pIndex, void* pRecord, const CDosStatus* pStatus, int nError);
    // Takes the records of files gone before their status was read out of their groups.
    void DropGone();
    // A file of a name found more than once that has no status, with the reason the layer gave.
    void NoteLost(const CString& strName, const CString& strDir, int nError);
    void ReportLost();
    std::uint32_t DirectoryOf(const CString& strDir);
    // Gives the name's first record its status where it waits for it, and adds it at the tail of
    // its group.
    void AddFirstRecords();
    void AddFirstRecords(std::size_t nFirst, std::size_t nEnd);
    void ReleaseRetired(int nCount);

    std::unique_ptr<CDosWalk> m_pWalk;
    std::unique_ptr<CNameTable> m_pNames;
    int m_nNames = 0;
    std::vector<CGroup> m_arrGroups;          // every name found twice or more, in the order it was
    std::vector<CString> m_arrDirs;           // the directories of first files
    std::vector<CDosStatus> m_arrFirstStatus; // first files' status where it came at once
    std::mutex m_mutexGone;
    std::vector<CGone> m_arrGone; // records whose file had gone when its status was read
    std::vector<CLostFile> m_arrLost;
    CLostFileHandler m_fnLost;
    BOOL m_bListOwnsRecords = FALSE;
    CObList m_listRetired; // the records of the list before the last Clear, not yet released
};
