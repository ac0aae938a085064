// Private to platform/win: the Qt list widget that shows a list box. The box's record is the
// truth; every change of it goes through a CListBoxView, which mirrors it in the widget.
#pragma once

#include "WindowHost.h"

#include <string>

class QListWidget;

// Places a list widget for the box styles over the client area of list box hWnd; its clicks
// become the box's button messages.
void CreateListBoxWidget(HWND hWnd, DWORD dwStyle);

// Without a widget (no Qt application) every change shows nothing.
class CListBoxView {
public:
    explicit CListBoxView(HWND hWnd);

    void Insert(int nIndex, const std::string& strText);
    void Remove(int nIndex);
    void Clear();
    void Select(int nIndex, bool bSelected);
    void ShowCaret(int nIndex);
    // The entry at a point of the box's client area, or -1.
    int ItemAt(int x, int y) const;
    // The number of entries a page holds, at least 1.
    int PageSize() const;

private:
    QListWidget* m_pList;
};
