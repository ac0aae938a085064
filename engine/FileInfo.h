// One found file: its 8.3 name, DOS packed last-write time and date, size, the lower-case
// directory that holds it, whether the user has highlighted it in the list, and which file
// on the disk it is, so that deleting it can never remove another.
#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "dos/DosEntry.h"

#include <cstdint>

class CFileInfo : public CObject {
    DECLARE_SERIAL(CFileInfo)
public:
    CFileInfo();
    CFileInfo(CString strName, WORD wTime, WORD wDate, DWORD lSize, CString strPath,
              BYTE bHighlighted);
    ~CFileInfo() override;

    // Storing writes the text line and nothing else; loading reads nothing.
    void Serialize(CArchive& ar) override;

    // "1994.05.17  13:45": the list shows it for every entry.
    CString GetDateTimeText() const;
    // "  2.000KB": at least seven characters before "KB", three decimals.
    CString GetSizeText() const;
    // Name padded or cut to 12 columns, date-time text, size text and directory, separated by
    // tabs and ended by a line feed: the line a saved list holds for this record.
    CString GetTextLine() const;
    // The same line written at p, which must have room for GetTextLineRoom() bytes; returns
    // where it ends. What a writer of many lines uses instead of a string for each.
    char* PutTextLine(char* p) const;
    int GetTextLineRoom() const;
    static constexpr int MAX_LINE_WITHOUT_PATH = 49;

    CDosFileId GetFileId() const {
        return {std::uint64_t{m_nIdTop} << 48 | std::uint64_t{m_wIdMiddle} << 32 | m_nIdLow};
    }
    void SetFileId(const CDosFileId& fileId);
    // The last-write time and date, size and identity of status.
    void SetStatus(const CDosStatus& status);

    CString m_strName;
    WORD m_wTime;
    WORD m_wDate;
    DWORD m_lSize;
    CString m_strPath;
    BYTE m_bHighlighted;

private:
    // The identity fills the seven bytes after the highlight, so that a record takes 40 bytes.
    // A record read from an archive has identity 0, which names no file.
    BYTE m_nIdTop = 0;
    WORD m_wIdMiddle = 0;
    std::uint32_t m_nIdLow = 0;
};
