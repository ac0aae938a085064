#include "afx/Wnd.h"

#include "afx/AfxRes.h"
#include "afx/MessageBox.h"
#include "core/Exception.h"
#include "win/MessageQueue.h"

#include <cassert>
#include <new>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

constexpr LPCSTR FRAMEWORK_CLASS = "AfxWnd";

struct CCurrentMessage {
    UINT m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// Handlers nest (a handler may send messages), so each level keeps the message it handles.
const CCurrentMessage* g_pCurrentMessage = nullptr;

// The object CreateEx is making a window for, until that window's first message attaches it.
CWnd* g_pWndInit = nullptr;

// Holds pointers it doesn't own; an object leaves the map in Detach. Being local, the map is built
// on first use, whatever the order of static initialization.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Owns its objects, unlike the permanent map; DeleteTempMap deletes them.
std::unordered_map<HWND, CWnd*>& TemporaryMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Frames and views ask for double clicks: the second press of one is WM_LBUTTONDBLCLK, which
// a window that has no handler for it ignores.
void RegisterFrameworkClass() {
    [[maybe_unused]] static const BOOL bRegistered = [] {
        const WNDCLASS wc{CS_DBLCLKS, AfxWndProc, FRAMEWORK_CLASS};
        return RegisterClass(&wc);
    }();
    assert(bRegistered && "the framework's window class name is taken");
}

// A failure no handler below took care of ends here, as one message, and the message counts
// as handled: nothing thrown may pass back into the window system's event handling.
LRESULT ReportWndProcException(UINT message, BOOL bMemory) {
    AfxMessageBox(bMemory ? AFX_IDP_FAILED_MEMORY_ALLOC : AFX_IDP_INTERNAL_FAILURE,
                  MB_OK | MB_ICONEXCLAMATION);
    // -1 from WM_CREATE makes the creation fail, so no half-built window remains in use.
    return message == WM_CREATE ? -1 : 0;
}

// The halves are signed: a low word of 0xFFF6 is -10, not 65526, as for a point left of the
// window's origin.
CPoint PointFromLParam(LPARAM lParam) {
    const auto dw = static_cast<DWORD>(lParam);
    return CPoint(static_cast<SHORT>(LOWORD(dw)), static_cast<SHORT>(HIWORD(dw)));
}

} // namespace

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd && g_pWndInit) {
        pWnd = g_pWndInit;
        // Cleared before any handler runs, so that a window created from within a handler can't be
        // attached to this object.
        g_pWndInit = nullptr;
        pWnd->Attach(hWnd);
    }
    if (!pWnd)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    const CCurrentMessage current{message, wParam, lParam};
    // The record lives on this call's stack, so the outer one must be back in place before
    // returning.
    const CCurrentMessage* pOuter = g_pCurrentMessage;
    g_pCurrentMessage = &current;
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (const CException&) {
        lResult = ReportWndProcException(message, FALSE);
    } catch (const std::bad_alloc&) {
        lResult = ReportWndProcException(message, TRUE);
    }
    g_pCurrentMessage = pOuter;
    // A handler may have detached the object already, hence the comparison. Detach comes first so
    // that the destructor finds no window to destroy, and PostNcDestroy last because an override
    // may delete the object; pWnd must not be used after it.
    if (message == WM_DESTROY && pWnd->m_hWnd == hWnd) {
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
    return lResult;
}

CWnd::CWnd() : m_hWnd(nullptr) {}

// Destroying the window here sends WM_DESTROY when the derived parts are already gone, so just
// CWnd's own handlers see it. A class that needs its own OnDestroy must destroy the window
// earlier.
CWnd::~CWnd() {
    if (!m_hWnd)
        return;
    ::DestroyWindow(m_hWnd);
    Detach(); // still attached when the window's procedure was not the framework's
}

// The result may be temporary, so callers must not keep it beyond the current message: OnIdle has
// such objects deleted.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    // The reference is to the map's own slot, so filling it stores the object, and later calls get
    // the same one.
    CWnd*& pTemporary = TemporaryMap()[hWnd];
    if (!pTemporary) {
        pTemporary = new CWnd;
        // Set directly, not with Attach, so the object stays out of the permanent map and receives
        // no messages.
        pTemporary->m_hWnd = hWnd;
    }
    return pTemporary;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

void CWnd::DeleteTempMap() {
    for (auto& [hWnd, pWnd] : TemporaryMap()) {
        pWnd->m_hWnd = nullptr; // the window is not the temporary object's to destroy
        delete pWnd;
    }
    TemporaryMap().clear();
}

BOOL CWnd::Attach(HWND hWndNew) {
    assert(!m_hWnd && "the object is attached already");
    // emplace doesn't replace an entry, so a handle that already has an object keeps it and the
    // call fails.
    if (!hWndNew || !PermanentMap().emplace(hWndNew, this).second)
        return FALSE;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    auto it = PermanentMap().find(hWnd);
    // A temporary object may share its handle with a permanent one, whose entry must stay.
    if (it != PermanentMap().end() && it->second == this)
        PermanentMap().erase(it);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::CreateEx(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, UINT nID, void* lpParam) {
    assert(!m_hWnd && "the object has a window already");
    if (!lpszClassName) {
        RegisterFrameworkClass();
        lpszClassName = FRAMEWORK_CLASS;
    }
    g_pWndInit = this;
    HWND hWnd = ::CreateWindow(lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                               hWndParent, nID, lpParam);
    // If creation failed before a first message, the pointer would still be set and the next
    // unknown window would take this object.
    g_pWndInit = nullptr;
    // The handles match only if the window's messages reached AfxWndProc; a class with another
    // procedure attaches nothing.
    return hWnd != nullptr && m_hWnd == hWnd;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CreateEx(lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nID, pContext);
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetDescendantWindow(int nID) const {
    return FromHandle(::GetDescendantWindow(m_hWnd, nID));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    *pResult = 0;
    // Commands are routed by id through OnCmdMsg instead of being looked up by message number.
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam);
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(
        [message](const AFX_MSGMAP_ENTRY& entry) { return entry.nMessage == message; });
    if (!pEntry)
        return FALSE;
    const auto dwLParam = static_cast<DWORD>(lParam);
    // The entry's signature tells how to unpack the arguments and whether the handler gives a
    // result; for those that return nothing it stays 0. It must match the handler's real type,
    // since the stored pointer is converted by it.
    switch (pEntry->nSig) {
    case AfxSig_vv:
        AfxLoadFxn<AfxSig_vv>(pEntry->pfn)(this);
        return TRUE;
    case AfxSig_is:
        *pResult =
            AfxLoadFxn<AfxSig_is>(pEntry->pfn)(this, reinterpret_cast<LPCREATESTRUCT>(lParam));
        return TRUE;
    case AfxSig_vwww:
        // An lParam of 0x001E0002 arrives as 2 and 0x1E.
        AfxLoadFxn<AfxSig_vwww>(pEntry->pfn)(this, static_cast<UINT>(wParam), LOWORD(dwLParam),
                                             HIWORD(dwLParam));
        return TRUE;
    case AfxSig_vwp:
        AfxLoadFxn<AfxSig_vwp>(pEntry->pfn)(this, static_cast<UINT>(wParam),
                                            PointFromLParam(lParam));
        return TRUE;
    case AfxSig_lwl:
        *pResult = AfxLoadFxn<AfxSig_lwl>(pEntry->pfn)(this, wParam, lParam);
        return TRUE;
    default:
        assert(false && "a window message entry with a command's signature");
        return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const auto dwWParam = static_cast<DWORD>(wParam);
    const UINT nID = LOWORD(dwWParam);
    if (nID == 0)
        return FALSE;
    // A control puts its handle in lParam and its notification code in the high word: wParam
    // 0x03000408 is code 0x0300 from id 0x0408. With lParam 0 the same id is a plain command.
    const int nCode = lParam ? static_cast<int>(HIWORD(dwWParam)) : CN_COMMAND;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Called after the window is gone and detached; an object made with new can delete itself in an
// override.
void CWnd::PostNcDestroy() {}

// Passes on the recorded arguments, so changes a handler makes to its own parameters have no
// effect here.
LRESULT CWnd::Default() {
    assert(g_pCurrentMessage && "Default outside a message handler");
    return DefWindowProc(g_pCurrentMessage->m_nMessage, g_pCurrentMessage->m_wParam,
                         g_pCurrentMessage->m_lParam);
}

// This and the handlers below ignore their parameters because Default has the original message.
int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
