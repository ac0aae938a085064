#include "win/Window.h"

#include "win/Capture.h"
#include "win/WindowDisplay.h"

#include "WindowHost.h"

#include <cassert>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace {

struct CWindowRecord {
    const WNDCLASS* m_pClass;
    HWND m_hWndParent;
    UINT m_nID;
    DWORD m_dwStyle;
};

// The registered classes; a class name stays registered for the program's run.
std::map<std::string, WNDCLASS>& Classes() {
    static std::map<std::string, WNDCLASS> classes;
    return classes;
}

std::unordered_map<std::uintptr_t, CWindowRecord>& Windows() {
    static std::unordered_map<std::uintptr_t, CWindowRecord> windows;
    return windows;
}

// Incremented before use, so the first window gets 1 and 0 remains the null handle.
std::uintptr_t g_nLastHandle = 0;

CWindowRecord* Find(HWND hWnd) {
    auto it = Windows().find(reinterpret_cast<std::uintptr_t>(hWnd));
    return it == Windows().end() ? nullptr : &it->second;
}

} // namespace

BOOL RegisterClass(const WNDCLASS* lpWndClass) {
    assert(lpWndClass && lpWndClass->lpfnWndProc && "RegisterClass needs a window procedure");
    const auto [itClass, bAdded] = Classes().emplace(lpWndClass->lpszClassName, *lpWndClass);
    itClass->second.lpszClassName = itClass->first.c_str(); // the caller's name may go
    return bAdded;
}

HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, UINT nID, void* lpParam) {
    auto itClass = Classes().find(lpszClassName);
    if (itClass == Classes().end())
        return nullptr;
    if (hWndParent && !IsWindow(hWndParent))
        return nullptr;
    HWND hWnd = reinterpret_cast<HWND>(++g_nLastHandle);
    Windows().emplace(reinterpret_cast<std::uintptr_t>(hWnd),
                      CWindowRecord{&itClass->second, hWndParent, nID, dwStyle});
    HostCreateWindow(hWnd, hWndParent, dwStyle, lpszWindowName, x, y, nWidth, nHeight);
    CREATESTRUCT cs{lpParam, nID, hWndParent, nHeight,        nWidth,
                    y,       x,   dwStyle,    lpszWindowName, lpszClassName};
    if (SendMessage(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    HostShowCreatedWindow(hWnd);
    return hWnd;
}

BOOL DestroyWindow(HWND hWnd) {
    if (!IsWindow(hWnd))
        return FALSE;
    // Each call destroys one child and then starts over, until none is left and the window itself
    // can go.
    for (auto& [nHandle, record] : Windows()) {
        if (record.m_hWndParent == hWnd) {
            DestroyWindow(reinterpret_cast<HWND>(nHandle));
            return DestroyWindow(hWnd); // the iteration is void once a child has gone
        }
    }
    // The handler can still query the window, its parent and its text, as the record and the
    // display side are removed afterwards.
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    HostDestroyWindow(hWnd);
    Windows().erase(reinterpret_cast<std::uintptr_t>(hWnd));
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    return Find(hWnd) != nullptr;
}

HWND GetParent(HWND hWnd) {
    const CWindowRecord* pRecord = Find(hWnd);
    return pRecord ? pRecord->m_hWndParent : nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    const CWindowRecord* pRecord = Find(hWnd);
    return pRecord ? static_cast<int>(pRecord->m_nID) : 0;
}

DWORD GetWindowStyle(HWND hWnd) {
    const CWindowRecord* pRecord = Find(hWnd);
    return pRecord ? pRecord->m_dwStyle : 0;
}

DWORD GetClassLong(HWND hWnd, int nIndex) {
    const CWindowRecord* pRecord = Find(hWnd);
    return pRecord && nIndex == GCL_STYLE ? pRecord->m_pClass->style : 0;
}

HWND GetWindow(HWND hWnd, UINT nCmd) {
    const CWindowRecord* pRecord = Find(hWnd);
    if (!pRecord || (nCmd != GW_CHILD && nCmd != GW_HWNDNEXT))
        return nullptr;
    // Handles grow with every window made, so handle order is creation order.
    const HWND hWndParent = nCmd == GW_CHILD ? hWnd : pRecord->m_hWndParent;
    // The table has no order, so the scan picks the smallest handle above nAfter with the right
    // parent. With children 3, 5 and 8, GW_CHILD gives 3, GW_HWNDNEXT of 5 gives 8, and of 8 gives
    // nullptr.
    const std::uintptr_t nAfter = nCmd == GW_CHILD ? 0 : reinterpret_cast<std::uintptr_t>(hWnd);
    std::uintptr_t nFound = 0;
    for (const auto& [nHandle, record] : Windows()) {
        if (record.m_hWndParent == hWndParent && nHandle > nAfter && (!nFound || nHandle < nFound))
            nFound = nHandle;
    }
    return reinterpret_cast<HWND>(nFound);
}

HWND GetDescendantWindow(HWND hWnd, int nID) {
    // Direct children are checked before any deeper level, so a near window wins over a nested one
    // with the same id.
    for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(hChild) == nID)
            return hChild;
    }
    for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (HWND hFound = GetDescendantWindow(hChild, nID))
            return hFound;
    }
    return nullptr;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const CWindowRecord* pRecord = Find(hWnd);
    return pRecord ? pRecord->m_pClass->lpfnWndProc(hWnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SETTEXT:
        HostStoreWindowText(hWnd, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return HostCopyWindowText(hWnd, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return HostWindowTextLength(hWnd);
    case WM_MOUSEWHEEL:
        return (GetWindowStyle(hWnd) & WS_CHILD)
                   ? SendMessage(GetParent(hWnd), message, wParam, lParam)
                   : 0;
    case WM_NCHITTEST:
        return HostHitTest(hWnd, POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                                       static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))});
    default:
        return 0;
    }
}
