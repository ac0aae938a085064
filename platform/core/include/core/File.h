// A host file opened with the framework's modes. Open reports failure through its return
// value and an optional exception object; Read, Write, Seek and Flush throw CFileException.
// Sharing modes become advisory locks (flock) that other Twinscan processes respect.
#pragma once

#include "core/Exception.h"
#include "core/Object.h"
#include "core/String.h"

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

    BOOL IsOpen() const { return m_hFile >= 0; }
    const CString& GetFilePath() const { return m_strFileName; }

private:
    [[noreturn]] void ThrowOsError(int nError) const;

    int m_hFile = -1;
    CString m_strFileName;
};
