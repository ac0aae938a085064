// A host file opened with the framework's modes. Open reports failure through its return
// value and an optional exception object; Read, Write, Seek and Flush throw CFileException.
// Sharing modes become advisory locks (flock) that other Twinscan processes respect. Open opens
// regular files only and never waits: a directory is refused, and so is a FIFO or a socket, whose
// other end another process holds, or a device, which may never answer, as if someone else had
// the file open.
#pragma once

#include "core/Exception.h"
#include "core/FileDescriptor.h"
#include "core/Object.h"
#include "core/String.h"

struct CFileStatus {
    BYTE m_attribute = 0; // CFile::Attribute bits
    DWORD m_size = 0;     // 4294967295 for 4 GiB and more
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    // As on DOS, a file is read-only when its mode has no write bit or the user may not
    // write it, so root sees a file without write bits as read-only too.
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, directory = 0x10, archive = 0x20 };

    // FALSE when the file cannot be examined (it does not exist).
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);

    CFile();
    ~CFile() override; // closes the file, ignoring errors
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writing fewer bytes than asked counts as a full disk.
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual long Seek(long lOff, UINT nFrom);
    virtual DWORD GetLength() const;
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors; for the paths that are already failing.
    virtual void Abort();

    BOOL IsOpen() const { return static_cast<bool>(m_fdFile); }
    const CString& GetFilePath() const { return m_strFileName; }

protected:
    // Takes over an open descriptor, closing the file held before.
    void AttachHandle(CFileDescriptor fdFile, LPCSTR lpszFileName);
    [[noreturn]] void ThrowOsError(int nError) const;
    int GetHandle() const { return m_fdFile.Get(); }

private:
    CFileDescriptor m_fdFile;
    CString m_strFileName;
};
