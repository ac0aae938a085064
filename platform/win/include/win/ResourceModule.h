// The program's resources: string table, menus and accelerator tables, kept as declarative
// tables and looked up by id, as the system looked them up in the executable. The platform
// does not know the program's resources; the program hands its module over once at start-up
// with RegisterResourceModule, before anything loads a resource (so nothing may load one
// during static initialisation). The tables must outlive their registration.
//
// The framework brings resources of its own (its dialogs and messages). They are looked up
// after the program's, so a program that gives a resource the framework's id replaces it.
#pragma once

#include "core/StringResource.h"
#include "win/Accelerator.h"
#include "win/DialogTemplate.h"
#include "win/Menu.h"
#include "win/WinTypes.h"

#include <span>

// nFlags holds MF_ menu flags; a separator has MF_SEPARATOR, id 0 and no text.
struct MENUITEMRESOURCE {
    UINT nFlags;
    UINT nID;
    LPCSTR lpszText;
};

struct POPUPRESOURCE {
    LPCSTR lpszText;
    std::span<const MENUITEMRESOURCE> items;
};

// A menu bar: its drop-down menus in order.
struct MENURESOURCE {
    UINT nID;
    std::span<const POPUPRESOURCE> popups;
};

struct DIALOGRESOURCE {
    UINT nID;
    DLGTEMPLATE dialog;
};

struct RESOURCEMODULE {
    std::span<const STRINGRESOURCE> strings;
    std::span<const ACCELTABLE> accelerators;
    std::span<const MENURESOURCE> menus;
    std::span<const DIALOGRESOURCE> dialogs = {};
};

// Replaces the module registered before; nullptr leaves the program no resources. The
// module's strings become the string table (core/StringResource.h, where FindStringResource
// looks them up).
void RegisterResourceModule(const RESOURCEMODULE* pModule);
// The same for the framework's module, which is searched when the program's has no match.
void RegisterFrameworkResourceModule(const RESOURCEMODULE* pModule);

// Each answers nullptr when neither registered module has such a resource.
const ACCELTABLE* FindAcceleratorResource(UINT nID);
const MENURESOURCE* FindMenuResource(UINT nID);
const DLGTEMPLATE* FindDialogResource(UINT nID);

// Copies at most nBufferMax - 1 characters of the string and a terminating zero; answers the
// number of characters copied, 0 for a missing string (the buffer then holds "").
int LoadString(UINT nID, LPSTR lpBuffer, int nBufferMax);
