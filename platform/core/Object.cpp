/*
 * Keeps the runtime class records in one linked list and answers questions of type from them.
 * Static AFX_CLASSINIT objects add their records during start-up; FromName searches the list by
 * name, and IsDerivedFrom follows the base class pointers instead.
 */
#include "core/Object.h"

#include "core/SmallBlockPool.h"

#include <cstring>

namespace {

// Must be null before the first static constructor runs, since files register in no fixed order; a
// later initialization would drop the records already linked.
constinit CRuntimeClass* g_pFirstClass = nullptr;

} // namespace

// Schema 0xFFFF marks a class that cannot be serialized, which IsSerializable tests.
CRuntimeClass CObject::classCObject = {
    "CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* pClass = this; pClass; pClass = pClass->m_pBaseClass) {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    for (CRuntimeClass* pClass = g_pFirstClass; pClass; pClass = pClass->m_pNextClass) {
        if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0)
            return pClass;
    }
    return nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

CObject::~CObject() = default;

void* CObject::operator new(std::size_t nSize) {
    return SmallBlockPool::Allocate(nSize);
}

// The pool finds the free list by size, so nSize must equal the size given to operator new; the
// virtual destructor supplies that of the object's real class.
void CObject::operator delete(void* pObject, std::size_t nSize) noexcept {
    SmallBlockPool::Free(pObject, nSize);
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const {
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}
