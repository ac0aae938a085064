// Private to platform/win: how dialogs and their controls sit on Qt. A control's Qt widget
// fills the client area of the control's window and takes the focus for it; the keys it
// receives become key messages of the control's window instead of acting inside Qt.
#pragma once

#include "WindowHost.h"
#include "win/Gdi.h"

#include <QColor>
#include <QFont>
#include <QWidget>

inline QColor ToQColor(COLORREF cr) {
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// Turns pWidget's key events into key messages for hWnd.
void ForwardKeys(QWidget* pWidget, HWND hWnd);
// Places pWidget over the whole client area of control hWnd, gives it the control's focus
// and forwards its keys. nullptr (no Qt application) places nothing.
void EmbedControlWidget(HWND hWnd, QWidget* pWidget);

// The Qt widget of type T that shows control hWnd, or nullptr.
template <class T> T* ControlWidget(HWND hWnd) {
    QWidget* pClient = HostClientWidget(hWnd);
    return pClient ? pClient->findChild<T*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The host font for a template's face name and point size.
QFont DialogFont(LPCSTR lpszFaceName, WORD nPointSize);
// The dialog base units of that font: its average character width and its height in pixels.
SIZE DialogBaseUnits(LPCSTR lpszFaceName, WORD nPointSize);
// The pixels lpszText needs in that font, wrapped at words to at most nMaxWidth.
SIZE MeasureDialogText(LPCSTR lpszFaceName, WORD nPointSize, LPCSTR lpszText, int nMaxWidth);

// The width in pixels a caption needs in the window manager's title bar: its text in a bold
// face as title bars draw it, with the system menu and the close box beside it.
int CaptionWidth(LPCSTR lpszCaption);

void RegisterButtonClasses();
void RegisterEditClass();
void RegisterListBoxClass();
