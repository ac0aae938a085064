#include "doc/TwinlyDoc.h"

#include "core/Archive.h"
#include "core/Exception.h"
#include "engine/FileInfo.h"

IMPLEMENT_DYNCREATE(CTwinlyDoc, CDocument)

CTwinlyDoc::CTwinlyDoc()
    : CSearchTarget(m_bSearching), m_bDrivesSelected(FALSE), m_bSearching(FALSE), m_nHighlighted(0),
      m_listDuplicates(10) {}

CTwinlyDoc::~CTwinlyDoc() {
    m_mapNames.Clear(m_listDuplicates);
}

void CTwinlyDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_listDuplicates.Serialize(ar);
        return;
    }
    // A record reads nothing back, so a saved list cannot be restored and its entries never
    // enter the list: only an empty saved list opens; any record, even the one of a list of
    // one entry, makes the file one of an unexpected format.
    ar.SetLoadClasses({RUNTIME_CLASS(CFileInfo)});
    CObList listRead;
    listRead.Serialize(ar);
    if (listRead.IsEmpty())
        return;
    for (POSITION pos = listRead.GetHeadPosition(); pos;)
        delete listRead.GetNext(pos);
    throw CArchiveException(CArchiveException::badClass);
}

BOOL CTwinlyDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_sizeDoc = CSize(0, 0);
    return TRUE;
}

void CTwinlyDoc::ClearIndex() {
    m_mapNames.Clear(m_listDuplicates);
    m_nHighlighted = 0;
}

void CTwinlyDoc::AddFile(const CFoundFile& entry, const CString& strDir) {
    m_mapNames.Add(entry, strDir);
}

void CTwinlyDoc::BuildDuplicateList() {
    m_mapNames.BuildList(m_listDuplicates);
}

void CTwinlyDoc::RemoveListed(POSITION pos) {
    m_mapNames.RemoveListed(m_listDuplicates, pos);
}
