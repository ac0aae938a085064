#include "win/Menu.h"

#include "QtWindow.h"
#include "ScreenEvent.h"
#include "WindowHost.h"
#include "core/BufferCopy.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct HMENU__ {
    struct CItem {
        UINT m_nFlags;
        UINT m_nID;
        std::string m_strText;
        HMENU m_hSubMenu;
        // Set when the bar is built, for command items only. The QPointer turns null by itself
        // when Qt deletes the action.
        QPointer<QAction> m_pAction;
    };
    std::vector<CItem> m_arrItems;
    bool m_bPopup;
};

namespace {

std::unordered_set<HMENU>& Menus() {
    static std::unordered_set<HMENU> menus;
    return menus;
}

std::unordered_map<HWND, HMENU>& WindowMenus() {
    static std::unordered_map<HWND, HMENU> menus;
    return menus;
}

// Only compares the handle with the set and does not dereference it, so a handle to a destroyed
// menu can be passed in.
HMENU Valid(HMENU hMenu) {
    return Menus().count(hMenu) ? hMenu : nullptr;
}

// The result points into the item vector, so an AppendMenu on the same menu can invalidate it. The
// search does not descend into submenus.
HMENU__::CItem* FindItem(HMENU hMenu, UINT nItem, UINT nFlags) {
    if (!Valid(hMenu))
        return nullptr;
    if (nFlags & MF_BYPOSITION)
        return nItem < hMenu->m_arrItems.size() ? &hMenu->m_arrItems[nItem] : nullptr;
    for (auto& item : hMenu->m_arrItems) {
        // Drop-down menus and separators are stored with ID 0 and would otherwise match a search
        // for command 0.
        if (!(item.m_nFlags & (MF_POPUP | MF_SEPARATOR)) && item.m_nID == nItem)
            return &item;
    }
    return nullptr;
}

void SyncAction(const HMENU__::CItem& item) {
    if (!item.m_pAction)
        return;
    item.m_pAction->setEnabled(!(item.m_nFlags & (MF_GRAYED | MF_DISABLED)));
    // Must come before setChecked, because Qt ignores a check mark on an action that is not
    // checkable.
    item.m_pAction->setCheckable((item.m_nFlags & MF_CHECKED) != 0);
    item.m_pAction->setChecked((item.m_nFlags & MF_CHECKED) != 0);
}

UINT ChangeState(HMENU hMenu, UINT nItem, UINT nFlags, UINT nMask) {
    HMENU__::CItem* pItem = FindItem(hMenu, nItem, nFlags);
    if (!pItem)
        return 0xFFFFFFFF;
    const UINT nOld = pItem->m_nFlags & nMask;
    // Replaces only the bits in nMask: unchecking an item that is grayed and checked leaves it
    // grayed and returns MF_CHECKED. The mask also keeps MF_BYPOSITION, which only steers the
    // lookup, out of the stored flags.
    pItem->m_nFlags = (pItem->m_nFlags & ~nMask) | (nFlags & nMask);
    SyncAction(*pItem);
    return nOld;
}

QString MenuText(const std::string& strText) {
    return QString::fromUtf8(strText.c_str());
}

// Menu mode as the window hears of it on the original system: WM_MENUSELECT for what becomes
// selected (a title, an item, or nothing, as over a separator), each followed by WM_ENTERIDLE,
// and WM_MENUSELECT with 0xFFFF and no menu as soon as the mode ends, however it ends: a
// command chosen, a click elsewhere, Escape from the open menu and then from the bar, or Alt
// pressed again after Alt alone had selected the bar.
//
// Qt gives the bar the keyboard focus for the keys of a menu opened from the keyboard, and a
// bar that loses it with its window (help opening over it, say) does not give it back: when the
// mode ends the focus returns to where it was before, or to the window's client area, so keys
// reach the window again. A click in the window beside the bar ends the mode that Alt alone
// began, as it ends an open menu: Qt would leave the bar the focus, since the program's windows
// take none by a click, and every key after it would go to the bar.
class CMenuMode : public QObject {
public:
    CMenuMode(HWND hWnd, HMENU hMenu, QMenuBar* pBar, QWidget* pClient)
        : QObject(pBar), m_hWnd(hWnd), m_hMenu(hMenu), m_pBar(pBar), m_pClient(pClient) {
        pBar->installEventFilter(this);
        qApp->installEventFilter(new CClickFilter(this));
        QObject::connect(pBar, &QMenuBar::hovered, this,
                         [this](QAction* pAction) { SelectTitle(pAction); });
        QObject::connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget* pOld, QWidget* pNow) {
                             if (pNow == m_pBar && pOld && pOld->window() == m_pBar->window())
                                 m_pFocusBefore = pOld;
                         });
    }

    void Select(UINT nItem, UINT nFlags, HMENU hMenu) {
        // CheckLater reports the end of the mode only while this is set.
        m_bActive = true;
        SendFromScreenEvent(m_hWnd, WM_MENUSELECT,
                            MAKEWPARAM(static_cast<int>(nItem), static_cast<int>(nFlags)),
                            reinterpret_cast<LPARAM>(hMenu));
        // Posted, not sent, so it waits in the queue while WM_MENUSELECT goes out first.
        PostMessage(m_hWnd, WM_ENTERIDLE, MSGF_MENU, 0);
    }

    void Watch(QMenu* pQMenu, HMENU hPopup) {
        pQMenu->installEventFilter(this);
        // CheckNothingSelected needs the handle later to tell the window which menu the pointer is
        // in.
        m_mapPopups[pQMenu] = hPopup;
        QObject::connect(pQMenu, &QMenu::aboutToHide, this, [this] { CheckLater(); });
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        switch (pEvent->type()) {
        case QEvent::FocusIn:
            if (pObject != m_pBar)
                break;
            // Alt alone selects the bar's first title without opening its menu. A menu opened
            // from the keyboard is open already, its first item selected.
            if (m_pBar->activeAction() && !QApplication::activePopupWidget())
                SelectTitle(m_pBar->activeAction());
            // Its window coming back gives the bar a focus no mode needs any more.
            if (!m_pBar->activeAction())
                CheckLater();
            break;
        case QEvent::FocusOut:
            if (pObject == m_pBar)
                CheckLater();
            break;
        case QEvent::MouseMove:
            if (auto* pQMenu = qobject_cast<QMenu*>(pObject))
                QTimer::singleShot(0, pQMenu, [this, pQMenu] { CheckNothingSelected(pQMenu); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Sees every click of the application before its widget does.
    class CClickFilter : public QObject {
    public:
        explicit CClickFilter(CMenuMode* pMode) : QObject(pMode), m_pMode(pMode) {}

    protected:
        bool eventFilter(QObject* pObject, QEvent* pEvent) override {
            if ((pEvent->type() == QEvent::MouseButtonPress ||
                 pEvent->type() == QEvent::MouseButtonDblClick) &&
                pObject->isWidgetType())
                m_pMode->OnClick(static_cast<QWidget*>(pObject));
            return false;
        }

    private:
        CMenuMode* m_pMode;
    };

    void OnClick(const QWidget* pWidget) {
        if (pWidget->window() != m_pBar->window() || pWidget == m_pBar ||
            m_pBar->isAncestorOf(pWidget))
            return;
        if (m_pBar->hasFocus() && !QApplication::activePopupWidget())
            ReturnFocus();
    }

    void SelectTitle(QAction* pAction) {
        const QList<QAction*> arrTitles = m_pBar->actions();
        const auto nPos = arrTitles.indexOf(pAction);
        // The bar can outlive its menu, so the handle is checked again before its items are read.
        // An action that is not a title gives -1.
        if (nPos >= 0 && Valid(m_hMenu))
            Select(static_cast<UINT>(TitlePosition(static_cast<int>(nPos))), MF_POPUP, m_hMenu);
    }

    // The position in the menu of the bar's nth title (items that are no drop-down menus have
    // no title).
    int TitlePosition(int nTitle) const {
        for (std::size_t nPos = 0; nPos < m_hMenu->m_arrItems.size(); ++nPos) {
            // The count goes down at drop-down menus only. With a drop-down, a plain command and
            // another drop-down, title 1 is at position 2.
            if ((m_hMenu->m_arrItems[nPos].m_nFlags & MF_POPUP) && nTitle-- == 0)
                return static_cast<int>(nPos);
        }
        return 0;
    }

    void CheckNothingSelected(QMenu* pQMenu) {
        if (pQMenu->isVisible() && !pQMenu->activeAction())
            Select(0, MF_SEPARATOR, m_mapPopups[pQMenu]);
    }

    // Moving from one drop-down menu to the next hides one and shows the other, and Escape
    // from an open menu leaves its title selected: the mode ends only when nothing is open or
    // selected once Qt has settled.
    void CheckLater() {
        QTimer::singleShot(0, this, [this] {
            if (m_pBar->activeAction() || QApplication::activePopupWidget())
                return;
            ReturnFocus();
            if (!m_bActive)
                return;
            m_bActive = false;
            SendFromScreenEvent(m_hWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        });
    }

    // The window's focus, also while another window is active, is the one it gets back.
    void ReturnFocus() {
        if (m_pBar->window()->focusWidget() != m_pBar)
            return;
        QWidget* pTarget = m_pFocusBefore ? m_pFocusBefore.data() : m_pClient.data();
        if (pTarget)
            pTarget->setFocus(Qt::OtherFocusReason);
    }

    HWND m_hWnd;
    HMENU m_hMenu;
    QMenuBar* m_pBar;
    QPointer<QWidget> m_pClient;
    QPointer<QWidget> m_pFocusBefore;
    std::unordered_map<QMenu*, HMENU> m_mapPopups;
    bool m_bActive = false;
};

// An open menu keeps every key to itself; F1 asks for help on its selected item, so it goes on
// to the window.
class CMenuHelpKeyFilter : public QObject {
public:
    CMenuHelpKeyFilter(HWND hWnd, QObject* pParent) : QObject(pParent), m_hWnd(hWnd) {}

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() != QEvent::KeyPress)
            return false;
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() != Qt::Key_F1 || pKey->modifiers() != Qt::NoModifier)
            return false;
        // The key goes to the window, and returning true then keeps it from the menu.
        PostKeyMessage(m_hWnd, WM_KEYDOWN, pKey);
        return true;
    }

private:
    HWND m_hWnd;
};

// The items of one drop-down menu as Qt actions that report to the window.
void FillQMenu(HWND hWnd, HMENU hPopup, QMenu* pQMenu, CMenuMode* pMode) {
    pMode->Watch(pQMenu, hPopup);
    pQMenu->installEventFilter(new CMenuHelpKeyFilter(hWnd, pQMenu));
    for (auto& item : hPopup->m_arrItems) {
        if (item.m_nFlags & MF_SEPARATOR) {
            pQMenu->addSeparator();
            continue;
        }
        if (item.m_nFlags & MF_POPUP) {
            FillQMenu(hWnd, item.m_hSubMenu, pQMenu->addMenu(MenuText(item.m_strText)), pMode);
            continue;
        }
        QAction* pAction = pQMenu->addAction(MenuText(item.m_strText));
        item.m_pAction = pAction;
        SyncAction(item);
        // Copied because the lambdas run long after this loop, when the vector may have moved its
        // items.
        const UINT nID = item.m_nID;
        QObject::connect(pAction, &QAction::triggered, pAction,
                         [hWnd, nID] { PostMessage(hWnd, WM_COMMAND, nID, 0); });
        QObject::connect(pAction, &QAction::hovered, pAction, [pMode, hPopup, nID] {
            // The state is looked up at the time of the hover, so changes made since the bar was
            // built are included.
            pMode->Select(nID, GetMenuState(hPopup, nID, MF_BYCOMMAND), hPopup);
        });
    }
}

void BuildMenuBar(HWND hWnd, HMENU hMenu, CQtWindow* pWindow) {
    auto* pBar = new QMenuBar(pWindow);
    auto* pMode = new CMenuMode(hWnd, hMenu, pBar, pWindow->GetClientArea());
    for (std::size_t nPos = 0; nPos < hMenu->m_arrItems.size(); ++nPos) {
        const auto& item = hMenu->m_arrItems[nPos];
        if (!(item.m_nFlags & MF_POPUP))
            continue;
        QMenu* pQMenu = pBar->addMenu(MenuText(item.m_strText));
        const HMENU hPopup = item.m_hSubMenu;
        FillQMenu(hWnd, hPopup, pQMenu, pMode);
        QObject::connect(pQMenu, &QMenu::aboutToShow, pQMenu, [hWnd, hMenu, hPopup, nPos, pMode] {
            pMode->Select(static_cast<UINT>(nPos), MF_POPUP, hMenu);
            SendFromScreenEvent(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup),
                                MAKELPARAM(static_cast<int>(nPos), 0));
        });
    }
    pWindow->SetMenuBar(pBar);
}

} // namespace

HMENU CreateMenu() {
    HMENU hMenu = new HMENU__{{}, false};
    Menus().insert(hMenu);
    return hMenu;
}

HMENU CreatePopupMenu() {
    HMENU hMenu = CreateMenu();
    hMenu->m_bPopup = true;
    return hMenu;
}

// Submenus go first, so a handle to one is no longer valid after its parent is destroyed. A
// submenu that was destroyed earlier fails the check in its own call and is passed over.
BOOL DestroyMenu(HMENU hMenu) {
    if (!Valid(hMenu))
        return FALSE;
    for (const auto& item : hMenu->m_arrItems) {
        if (item.m_nFlags & MF_POPUP)
            DestroyMenu(item.m_hSubMenu);
    }
    Menus().erase(hMenu);
    delete hMenu;
    return TRUE;
}

BOOL AppendMenu(HMENU hMenu, UINT nFlags, std::uintptr_t nIDNewItem, LPCSTR lpszNewItem) {
    if (!Valid(hMenu))
        return FALSE;
    // nIDNewItem holds a menu handle when MF_POPUP is set and a command ID otherwise. The submenu
    // must be live, and from here on it is destroyed with hMenu.
    HMENU hSubMenu = (nFlags & MF_POPUP) ? reinterpret_cast<HMENU>(nIDNewItem) : nullptr;
    if ((nFlags & MF_POPUP) && !Valid(hSubMenu))
        return FALSE;
    const UINT nID = (nFlags & (MF_POPUP | MF_SEPARATOR)) ? 0 : static_cast<UINT>(nIDNewItem);
    hMenu->m_arrItems.push_back(
        HMENU__::CItem{nFlags, nID, lpszNewItem ? lpszNewItem : "", hSubMenu, nullptr});
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu) {
    return Valid(hMenu) ? static_cast<int>(hMenu->m_arrItems.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    // A negative position becomes a huge unsigned one, which FindItem rejects. A separator gives
    // 0.
    const HMENU__::CItem* pItem = FindItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    if (!pItem)
        return 0xFFFFFFFF;
    return (pItem->m_nFlags & MF_POPUP) ? MENU_ITEM_POPUP : pItem->m_nID;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    const HMENU__::CItem* pItem = FindItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return pItem ? pItem->m_hSubMenu : nullptr;
}

int GetMenuString(HMENU hMenu, UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) {
    const HMENU__::CItem* pItem = FindItem(hMenu, nIDItem, nFlags);
    // A negative size must be stopped here, as the cast to std::size_t would make it enormous.
    if (!pItem || nMaxCount <= 0)
        return 0;
    return static_cast<int>(
        CopyToBuffer(pItem->m_strText, lpString, static_cast<std::size_t>(nMaxCount)));
}

UINT EnableMenuItem(HMENU hMenu, UINT nIDEnableItem, UINT nEnable) {
    return ChangeState(hMenu, nIDEnableItem, nEnable, MF_GRAYED | MF_DISABLED);
}

UINT CheckMenuItem(HMENU hMenu, UINT nIDCheckItem, UINT nCheck) {
    return ChangeState(hMenu, nIDCheckItem, nCheck, MF_CHECKED);
}

UINT GetMenuState(HMENU hMenu, UINT nID, UINT nFlags) {
    const HMENU__::CItem* pItem = FindItem(hMenu, nID, nFlags);
    // AppendMenu stores its flags as given, so MF_BYPOSITION may be among them and is taken out;
    // it says nothing about the item's state.
    return pItem ? pItem->m_nFlags & ~MF_BYPOSITION : 0xFFFFFFFF;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
    if (!IsWindow(hWnd) || (hMenu && !Valid(hMenu)))
        return FALSE;
    // A menu that was set before is only replaced, not destroyed; HostDestroyWindowMenu destroys
    // the one recorded last.
    WindowMenus()[hWnd] = hMenu;
    if (auto* pWindow = static_cast<CQtWindow*>(HostWindowWidget(hWnd)); pWindow && hMenu)
        BuildMenuBar(hWnd, hMenu, pWindow);
    return TRUE;
}

HMENU GetMenu(HWND hWnd) {
    auto it = WindowMenus().find(hWnd);
    // The record may name a menu destroyed since, which Valid turns into nullptr.
    return it == WindowMenus().end() ? nullptr : Valid(it->second);
}

BOOL EndMenu() {
    QWidget* pPopup = HostHasGui() ? QApplication::activePopupWidget() : nullptr;
    if (pPopup)
        pPopup->close();
    return TRUE;
}

// Returns the menu that holds the command directly, not the top one, because FindItem and the
// calls built on it search a single level. The first match in menu order wins.
HMENU FindMenuOfCommand(HMENU hMenu, UINT nID) {
    if (!Valid(hMenu))
        return nullptr;
    for (const auto& item : hMenu->m_arrItems) {
        if (item.m_nFlags & MF_POPUP) {
            if (HMENU hFound = FindMenuOfCommand(item.m_hSubMenu, nID))
                return hFound;
        } else if (!(item.m_nFlags & MF_SEPARATOR) && item.m_nID == nID) {
            return hMenu;
        }
    }
    return nullptr;
}

void HostDestroyWindowMenu(HWND hWnd) {
    auto it = WindowMenus().find(hWnd);
    if (it == WindowMenus().end())
        return;
    // DestroyMenu does not touch WindowMenus, so the iterator is still valid for the erase. A null
    // or already destroyed menu does no harm here.
    DestroyMenu(it->second);
    WindowMenus().erase(it);
}
