#include "afx/SaveLoadMessage.h"

#include "afx/AfxRes.h"
#include "afx/ResourceLoad.h"

namespace {

UINT FileMessage(int nCause, BOOL bSaving) {
    switch (nCause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
        return AFX_IDP_FAILED_INVALID_PATH;
    case CFileException::accessDenied:
        return bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
    case CFileException::diskFull:
        return AFX_IDP_FAILED_DISK_FULL;
    case CFileException::tooManyOpenFiles:
    case CFileException::invalidFile:
    case CFileException::removeCurrentDir:
    case CFileException::directoryFull:
    case CFileException::badSeek:
    case CFileException::hardIO:
        return bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
    case CFileException::endOfFile:
        return AFX_IDP_FAILED_INVALID_FORMAT;
    default:
        return 0;
    }
}

UINT ArchiveMessage(int nCause) {
    switch (nCause) {
    case CArchiveException::endOfFile:
    case CArchiveException::badIndex:
    case CArchiveException::badClass:
    case CArchiveException::badSchema:
        return AFX_IDP_FAILED_INVALID_FORMAT;
    default:
        return 0;
    }
}

UINT MessageId(const CException* pException, BOOL bSaving) {
    if (const auto* pFile = dynamic_cast<const CFileException*>(pException))
        return FileMessage(pFile->m_cause, bSaving);
    if (const auto* pArchive = dynamic_cast<const CArchiveException*>(pException))
        return ArchiveMessage(pArchive->m_cause);
    return 0;
}

} // namespace

CSaveLoadMessage AfxGetSaveLoadMessage(const CException* pException, BOOL bSaving,
                                       LPCSTR lpszPathName, UINT nIDPDefault) {
    const UINT nIDP = MessageId(pException, bSaving);
    CSaveLoadMessage message{nIDP ? nIDP : nIDPDefault, 0, {}};
    message.m_nIDHelp = bSaving && message.m_nIDP == AFX_IDP_FAILED_INVALID_FORMAT
                            ? AFX_IDH_FAILED_INVALID_FORMAT_SAVING
                            : message.m_nIDP;
    AfxFormatString1(message.m_strText, message.m_nIDP, lpszPathName);
    return message;
}
