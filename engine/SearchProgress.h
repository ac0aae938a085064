// What a search shows while it runs, and where it lets the user in. The window shows the texts
// in pane 0 of its status bar and lets one window message through at each step; the
// command-line companion has no window and shows them its own way.
#pragma once

#include "core/Types.h"

class CSearchProgress {
public:
    virtual ~CSearchProgress() = default;

    // A status text of the search: "Searching c:\dos\*.*...", "Search cancelled", the counts.
    virtual void SetStatusText(LPCSTR lpszText) = 0;
    // The walk's message step, on entering and on leaving every directory: the only moments at
    // which the user can reach a running search.
    virtual void LetOneMessageThrough() = 0;
};
