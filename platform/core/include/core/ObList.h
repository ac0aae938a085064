// A list of object pointers. The list owns none of the objects it points to.
#pragma once

#include "core/ListCore.h"
#include "core/Object.h"

class CObList : public CObject, public CListCore<CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int nBlockSize = 10);
    ~CObList() override;

    // Storing writes the count and then every object, head to tail; loading appends the
    // objects it reads.
    using CListCore<CObject*>::AddHead;
    using CListCore<CObject*>::AddTail;
    void AddHead(CObList* pNewList) { AddHeadList(*pNewList); }
    void AddTail(CObList* pNewList) { AddTailList(*pNewList); }

    void Serialize(CArchive& ar) override;
};
