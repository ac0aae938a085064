#include "win/MessageQueue.h"

#include "ScreenEvent.h"
#include "win/Keyboard.h"
#include "win/Window.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cassert>
#include <chrono>
#include <deque>
#include <utility>
#include <vector>

namespace {

// A count and not a flag, because such sends can nest.
int g_nScreenEventDepth = 0;

// A message and, for a key's, the key state it brings.
struct CQueuedMessage {
    MSG m_msg;
    std::vector<CKeyStateChange> m_arrKeyChanges;
};

std::deque<CQueuedMessage>& Queue() {
    static std::deque<CQueuedMessage> queue;
    return queue;
}

BOOL Matches(const MSG& msg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (hWnd && msg.hwnd != hWnd)
        return FALSE;
    if (wMsgFilterMin == 0 && wMsgFilterMax == 0)
        return TRUE;
    return msg.message >= wMsgFilterMin && msg.message <= wMsgFilterMax;
}

BOOL TakeMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, BOOL bRemove) {
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!Matches(it->m_msg, hWnd, wMsgFilterMin, wMsgFilterMax))
            continue;
        *lpMsg = it->m_msg;
        if (bRemove) {
            ApplyKeyStateChanges(it->m_arrKeyChanges);
            queue.erase(it);
        }
        return TRUE;
    }
    return FALSE;
}

} // namespace

// With noexcept, an exception from a window procedure ends the program instead of unwinding into
// Qt and leaving the depth raised.
LRESULT SendFromScreenEvent(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    ++g_nScreenEventDepth;
    const LRESULT lResult = SendMessage(hWnd, message, wParam, lParam);
    --g_nScreenEventDepth;
    return lResult;
}

BOOL InScreenEvent() {
    return g_nScreenEventDepth > 0;
}

void AssertModalLoopAllowed() {
    assert(!InScreenEvent() &&
           "a modal loop inside a message sent from Qt's event handling (win/MessageQueue.h)");
}

DWORD GetTickCount() {
    using namespace std::chrono;
    // The cast wraps about every 49.7 days. Differences taken in DWORD stay right across the wrap:
    // from 0xFFFFFFF0 to 0x10 is 32.
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

BOOL PostQueuedMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                       std::vector<CKeyStateChange> arrKeyChanges) {
    if (hWnd && !IsWindow(hWnd)) {
        // The keys changed all the same.
        ApplyKeyStateChanges(arrKeyChanges);
        return FALSE;
    }
    Queue().push_back({MSG{hWnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}},
                       std::move(arrKeyChanges)});
    return TRUE;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostQueuedMessage(hWnd, message, wParam, lParam, {});
}

void PostQuitMessage(int nExitCode) {
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(nExitCode), 0);
}

BOOL PeekMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    AssertModalLoopAllowed();
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return TakeMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0);
}

BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    AssertModalLoopAllowed();
    while (!TakeMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, TRUE)) {
        // Without a Qt application no event can arrive to fill the queue, so waiting would never
        // end.
        if (!QCoreApplication::instance())
            return -1;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return lpMsg->message != WM_QUIT;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)
        return FALSE;
    const char ch = CharFromVirtualKey(static_cast<int>(lpMsg->wParam));
    if (ch == 0)
        return FALSE;
    const UINT message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The cast through unsigned char keeps codes above 127 positive; a signed char would be
    // sign-extended to a huge wParam.
    return PostMessage(lpMsg->hwnd, message, static_cast<unsigned char>(ch), lpMsg->lParam);
}

LRESULT DispatchMessage(const MSG* lpMsg) {
    if (!lpMsg->hwnd)
        return 0;
    return SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
