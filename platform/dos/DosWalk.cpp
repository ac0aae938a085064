#include "dos/DosWalk.h"

#include "WalkParts.h"

CDosWalk::CDosWalk() : m_pParts(std::make_unique<CParts>()) {}

CDosWalk::~CDosWalk() = default;

CDosWait& CDosWalk::GetWait() {
    return m_pParts->m_wait;
}

void CDosWalk::SetUnreadDirectoryHandler(CUnreadHandler fnHandler) {
    m_pParts->m_fnUnread = std::move(fnHandler);
}
