#include "core/ObList.h"

#include "core/Archive.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList(int nBlockSize) : CListCore<CObject*>(nBlockSize) {}

CObList::~CObList() = default;

void CObList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos;)
            ar.WriteObject(GetNext(pos));
        return;
    }
    for (DWORD nCount = ar.ReadCount(); nCount > 0; --nCount)
        AddTail(ar.ReadObject(nullptr));
}
