#include "win/Controls.h"

#include "QtControls.h"
#include "QtImage.h"
#include "win/Dialog.h"
#include "win/MessageQueue.h"
#include "win/StatusWindow.h"
#include "win/ToolbarWindow.h"
#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// Looks in the program's own resources first, so an icon resource with the same number as a stock
// IDI_ value wins over the style's picture. An ID that neither source knows gives a null pixmap,
// which CreateStatic tests for before it resizes.
QPixmap IconPixmap(UINT nID) {
    if (QPixmap pixmap = LoadImagePixmap(IMAGE_ICON, nID); !pixmap.isNull())
        return pixmap;
    QStyle::StandardPixmap nStandard;
    switch (nID) {
    case IDI_HAND:
        nStandard = QStyle::SP_MessageBoxCritical;
        break;
    case IDI_QUESTION:
        nStandard = QStyle::SP_MessageBoxQuestion;
        break;
    case IDI_EXCLAMATION:
        nStandard = QStyle::SP_MessageBoxWarning;
        break;
    case IDI_ASTERISK:
        nStandard = QStyle::SP_MessageBoxInformation;
        break;
    default:
        return QPixmap();
    }
    return QApplication::style()->standardIcon(nStandard).pixmap(32, 32);
}

// "#2" names resource 2.
UINT ResourceIdFromName(LPCSTR lpszName) {
    if (!lpszName || lpszName[0] != '#')
        return 0;
    // Parsing stops at the first character after the digits: "#12a" gives 12, and "#" alone gives
    // 0, the same answer as a name without the mark.
    return static_cast<UINT>(std::strtoul(lpszName + 1, nullptr, 10));
}

// Calls fn(ch, bMnemonic) for each character a text with mnemonics shows: "&" marks the next
// character, "&&" shows one ampersand.
template <class TFn> void ForEachShownChar(const QString& strText, TFn fn) {
    // In "&A&&B" the first mark makes A a mnemonic, the pair at 2 and 3 shows one plain ampersand,
    // and B follows unmarked. A mark at the very end has nothing to mark and is dropped.
    for (qsizetype i = 0; i < strText.size(); ++i) {
        if (strText[i] != u'&') {
            fn(strText[i], false);
            continue;
        }
        if (++i >= strText.size())
            break;
        fn(strText[i], strText[i] != u'&');
    }
}

// Escapes character by character, so a less-than sign or a shown ampersand stays visible instead
// of being read as markup by the label.
QString RichLabelText(const QString& strText) {
    QString strRich;
    ForEachShownChar(strText, [&strRich](QChar ch, bool bMnemonic) {
        const QString strChar = ch == u'\n' ? QStringLiteral("<br>") : QString(ch).toHtmlEscaped();
        strRich += bMnemonic ? QStringLiteral("<u>%1</u>").arg(strChar) : strChar;
    });
    return strRich;
}

QString PlainLabelText(const QString& strText) {
    QString strPlain;
    ForEachShownChar(strText, [&strPlain](QChar ch, bool) { strPlain += ch; });
    return strPlain;
}

// Breaks the text into the lines the control's width holds and makes the control as tall as
// they are. A static has no frame: its window is its text's room, also while Qt has not laid
// out a hidden one.
void ShowWrappedText(HWND hWnd, QLabel* pLabel, const QString& strText) {
    RECT rc;
    GetWindowRect(hWnd, &rc);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(strText, pLabel->font());
    layout.setTextOption(option);
    QStringList arrLines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rc.right - rc.left);
        arrLines.push_back(strText.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    pLabel->setText(arrLines.join(u'\n'));
    pLabel->setToolTip(strText);
    const int nLines = std::max(1, static_cast<int>(arrLines.size()));
    MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left,
               nLines * pLabel->fontMetrics().lineSpacing(), TRUE);
}

void ShowStaticText(HWND hWnd, LPCSTR lpszText) {
    QLabel* pLabel = ControlWidget<QLabel>(hWnd);
    if (!pLabel || (GetWindowStyle(hWnd) & SS_TYPEMASK) == SS_ICON)
        return;
    const bool bNoPrefix = (GetWindowStyle(hWnd) & SS_NOPREFIX) != 0;
    const QString strText = QString::fromUtf8(lpszText ? lpszText : "");
    pLabel->setAccessibleName(bNoPrefix ? strText : PlainLabelText(strText));
    if ((GetWindowStyle(hWnd) & SS_EDITCONTROL) != 0) {
        ShowWrappedText(hWnd, pLabel, bNoPrefix ? strText : PlainLabelText(strText));
        return;
    }
    pLabel->setText(bNoPrefix ? strText : RichLabelText(strText));
}

void CreateStatic(HWND hWnd, const CREATESTRUCT* pCreate) {
    auto* pLabel = new QLabel;
    pLabel->setFocusPolicy(Qt::NoFocus);
    const DWORD dwType = pCreate->style & SS_TYPEMASK;
    if (dwType == SS_ICON) {
        const QPixmap pixmap = IconPixmap(ResourceIdFromName(pCreate->lpszName));
        pLabel->setPixmap(pixmap);
        EmbedControlWidget(hWnd, pLabel);
        if (!pixmap.isNull())
            MoveWindow(hWnd, pCreate->x, pCreate->y, pixmap.width(), pixmap.height(), TRUE);
        return;
    }
    // ShowStaticText tests the same SS_NOPREFIX bit to choose between plain and escaped text, so
    // the two choices have to agree.
    pLabel->setTextFormat((pCreate->style & SS_NOPREFIX) ? Qt::PlainText : Qt::RichText);
    pLabel->setWordWrap(dwType == SS_LEFT || dwType == SS_CENTER);
    const Qt::Alignment horz = dwType == SS_CENTER  ? Qt::AlignHCenter
                               : dwType == SS_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft;
    pLabel->setAlignment(horz | Qt::AlignTop);
    // Embedding comes first because ShowStaticText finds the label through the window handle.
    EmbedControlWidget(hWnd, pLabel);
    ShowStaticText(hWnd, pCreate->lpszName);
}

LRESULT StaticWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowBkColor(hWnd, GetDialogFaceColor());
        if (HostClientWidget(hWnd))
            CreateStatic(hWnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_SETTEXT:
        // The default procedure stores the text for GetWindowText, so a shortened label does not
        // change what the program reads back.
        DefWindowProc(hWnd, message, wParam, lParam);
        ShowStaticText(hWnd, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

// Packs the control ID in the low word and BN_CLICKED, which is 0, in the high word: a button with
// ID 5 gives wParam 5. A sent command has been handled when this returns; a posted one waits for
// the message loop.
void NotifyClicked(HWND hWnd, BOOL bPost) {
    const WPARAM wParam = MAKEWPARAM(GetDlgCtrlID(hWnd), BN_CLICKED);
    const LPARAM lParam = reinterpret_cast<LPARAM>(hWnd);
    if (bPost)
        PostMessage(GetParent(hWnd), WM_COMMAND, wParam, lParam);
    else
        SendMessage(GetParent(hWnd), WM_COMMAND, wParam, lParam);
}

void CreateButton(HWND hWnd, const CREATESTRUCT* pCreate) {
    auto* pButton = new QPushButton(QString::fromUtf8(pCreate->lpszName ? pCreate->lpszName : ""));
    pButton->setAutoDefault(false);
    pButton->setDefault((pCreate->style & BS_DEFPUSHBUTTON) != 0);
    // The mouse is the user's input: it reaches the program through the queue.
    QObject::connect(pButton, &QPushButton::clicked, pButton,
                     [hWnd] { NotifyClicked(hWnd, TRUE); });
    EmbedControlWidget(hWnd, pButton);
}

LRESULT ButtonWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowBkColor(hWnd, GetDialogFaceColor());
        if (HostClientWidget(hWnd))
            CreateButton(hWnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_SETTEXT:
        DefWindowProc(hWnd, message, wParam, lParam);
        if (QPushButton* pButton = ControlWidget<QPushButton>(hWnd))
            pButton->setText(QString::fromUtf8(reinterpret_cast<LPCSTR>(lParam)));
        return TRUE;
    case WM_GETDLGCODE: {
        const QPushButton* pButton = ControlWidget<QPushButton>(hWnd);
        const bool bDefault =
            pButton ? pButton->isDefault() : (GetWindowStyle(hWnd) & BS_DEFPUSHBUTTON) != 0;
        return DLGC_BUTTON | (bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    case BM_SETSTYLE:
        if (QPushButton* pButton = ControlWidget<QPushButton>(hWnd))
            pButton->setDefault((wParam & BS_DEFPUSHBUTTON) != 0);
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(hWnd))
            NotifyClicked(hWnd, FALSE);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterButtonClasses() {
    static const WNDCLASS s_button{0, ButtonWndProc, "BUTTON"};
    static const WNDCLASS s_static{0, StaticWndProc, "STATIC"};
    RegisterClass(&s_button);
    RegisterClass(&s_static);
}

void RegisterControlClasses() {
    RegisterButtonClasses();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterStatusWindowClass();
    RegisterToolbarWindowClass();
}
