// The common Open and Save As dialogs. Paths are host paths.
//
// The one file type a dialog offers is shown with its text, and its pattern matches as DOS
// matches it: "*.*" takes every name, with or without a dot. The Help button (and F1) calls
// the hook with HELPMSG while the dialog stays open; the hook typically asks the help engine
// for the dialog's context.
#pragma once

#include "win/WinTypes.h"

enum : DWORD {
    OFN_READONLY = 0x00000001,
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_SHOWHELP = 0x00000010,
    OFN_ENABLEHOOK = 0x00000020,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
};

// The message a dialog's hook receives when the user asks for help; lParam is the dialog's
// OPENFILENAME.
inline constexpr UINT HELPMSG = 0x7FF0;

struct OPENFILENAME;
using LPOFNHOOKPROC = UINT (*)(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

struct OPENFILENAME {
    HWND hwndOwner = nullptr;
    // Pairs of a type's text and its patterns (";" between patterns), ending with an empty
    // text, as "All Files (*.*)\0*.*\0\0".
    LPCSTR lpstrFilter = nullptr;
    // In: the proposed name. Out: the full path chosen (with its room nMaxFile).
    LPSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;
};

// FALSE when the user cancelled or the name does not fit in lpstrFile.
BOOL GetOpenFileName(OPENFILENAME* lpofn);
BOOL GetSaveFileName(OPENFILENAME* lpofn);
