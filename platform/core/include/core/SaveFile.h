// A file that replaces its target only once it is whole. The bytes go to a temporary file in
// the target's directory; Commit syncs it, gives it the target's permission bits and renames
// it over the target. Until then, and whenever anything fails, the target stays exactly as it
// was, and a target that did not exist is not made: a failed save never destroys a file.
//
// OpenTarget first checks that the target may be written: an existing target must be a
// regular file that has a write bit and that the user may write (a read-only file stays
// read-only, even for root, as on DOS), and a directory of that name is refused. A symbolic link is
// followed, so the file it names is replaced and the link kept. Anything else that is not a
// regular file is refused as a directory is: a FIFO or a socket, for the save would wait for the
// process at its other end, and a character or block device, which may never take the bytes
// (a terminal no one reads) or keep none of them (/dev/null).
#pragma once

#include "core/File.h"

class CSaveFile : public CFile {
    DECLARE_DYNAMIC(CSaveFile)
public:
    CSaveFile();
    ~CSaveFile() override; // an uncommitted file is removed
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // FALSE, with the cause in *pError, when the target may not be written or the temporary
    // file cannot be made.
    BOOL OpenTarget(LPCSTR lpszTargetName, CFileException* pError = nullptr);
    // Puts the written file in the target's place; throws CFileException, leaving the target
    // untouched, when the bytes cannot be made durable or the rename fails.
    void Commit();
    // Closes and removes the temporary file without reporting errors.
    void Abort() override;
    // Where the bytes go until Commit, for a writer that opens its output by name: the
    // temporary file.
    CString GetWriteName() const;

private:
    CString m_strTarget;  // the file to replace (a link resolved)
    CString m_strTemp;    // empty when the target is written in place
    unsigned m_nMode = 0; // permission bits the target has or a new file gets
    int m_nOwner = -1;    // the existing target's owner and group, kept where allowed
    int m_nGroup = -1;
};
