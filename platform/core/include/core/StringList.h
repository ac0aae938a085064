// A list of strings, held by value.
#pragma once

#include "core/ListCore.h"
#include "core/Object.h"
#include "core/String.h"

// A string list on top of CListCore<CString>. The using lines keep the base overloads visible
// beside the two that take a list pointer, which must not be null.
class CStringList : public CObject, public CListCore<CString> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList() override;

    using CListCore<CString>::AddHead;
    using CListCore<CString>::AddTail;
    void AddHead(CStringList* pNewList) { AddHeadList(*pNewList); }
    void AddTail(CStringList* pNewList) { AddTailList(*pNewList); }

    void Serialize(CArchive& ar) override;
};
