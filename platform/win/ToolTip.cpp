/*
 * Shows a tooltip through Qt for a window's client area and copies out the text of the one on
 * show.
 */
#include "win/ToolTip.h"

#include "WindowHost.h"

#include <QRect>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cstring>

void ShowToolTip(HWND hWnd, POINT ptClient, LPCSTR lpszText, const RECT& rcKeep) {
    QWidget* pClient = HostClientWidget(hWnd);
    if (!pClient)
        return;
    // QRect's corner points are inclusive while right and bottom of a RECT are exclusive: left 10
    // and right 20 cover the pixels 10 to 19.
    const QRect rcQt(QPoint(rcKeep.left, rcKeep.top), QPoint(rcKeep.right - 1, rcKeep.bottom - 1));
    QToolTip::showText(pClient->mapToGlobal(QPoint(ptClient.x, ptClient.y)),
                       QString::fromUtf8(lpszText ? lpszText : ""), pClient, rcQt);
}

int GetToolTipText(LPSTR lpszBuffer, int nMaxCount) {
    if (nMaxCount <= 0)
        return 0;
    const QByteArray text =
        HostHasGui() && QToolTip::isVisible() ? QToolTip::text().toUtf8() : QByteArray();
    // One byte stays free for the terminating zero.
    const int nCopied = std::min(static_cast<int>(text.size()), nMaxCount - 1);
    std::memcpy(lpszBuffer, text.constData(), static_cast<std::size_t>(nCopied));
    lpszBuffer[nCopied] = 0;
    return nCopied;
}
