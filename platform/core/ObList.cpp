#include "core/ObList.h"

#include "core/Archive.h"

#include <memory>
#include <vector>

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
    // A load that fails leaves the list as it was and deletes what it had read.
    std::vector<std::unique_ptr<CObject>> arrRead;
    for (DWORD nCount = ar.ReadCount(); nCount > 0; --nCount)
        arrRead.emplace_back(ar.ReadObject(nullptr));
    for (std::unique_ptr<CObject>& pOb : arrRead)
        AddTail(pOb.release());
}
