/*
 * Archives a string list as a count, then its strings from head to tail.
 */
#include "core/StringList.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)

CStringList::CStringList(int nBlockSize) : CListCore<CString>(nBlockSize) {}

CStringList::~CStringList() = default;

void CStringList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        // GetNext itself advances pos, to null after the tail.
        for (POSITION pos = GetHeadPosition(); pos;)
            ar << GetNext(pos);
        return;
    }
    // Loading appends: elements already in the list stay, ahead of those read.
    for (DWORD nCount = ar.ReadCount(); nCount > 0; --nCount) {
        CString strElement;
        ar >> strElement;
        AddTail(strElement);
    }
}
