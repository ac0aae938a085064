#include "res/ProgramResources.h"

#include "res/Resource.h"
#include "res/Version.h"

namespace {

// The framework's prompts of commands that only a key reaches or that nothing sends are here
// too; the message pane never shows them.
constexpr STRINGRESOURCE STRINGS[] = {
    {IDR_MAINFRAME, "Twinscan " TWINSCAN_VERSION "\nRARUDUR.EXE\nTWINLY Document"},

    {ID_FILE_SEARCH, "Begin search for duplicate filenames on selected drives"},
    {ID_FILE_DRIVES, "Display dialog box to select drive(s) to search"},
    {ID_FILE_CANCEL_SEARCH, "Stop search for duplicate files"},
    {ID_FILE_DELETE_FILES, "Delete highlighted files"},
    // The list view's tooltip on an entry whose file has gone since the search.
    {IDS_FILE_GONE, "This file is no longer there as listed: moved, replaced, written to or "
                    "deleted since the search"},
    // ... and on one whose drive did not answer in time (a network drive's server stopped).
    {IDS_DRIVE_NOT_ANSWERING, "The drive of this file does not answer: its server may have "
                              "stopped"},
    // The message after a search that left something out of the list, over the first few
    // directories and files with their reasons ...
    {IDP_SEARCH_LOSSES, "The list leaves out what the search could not read or found gone (%1 "
                        "in all):"},
    // ... the word of the rest, behind the Show Details... button ...
    {IDS_SEARCH_LOSSES_MORE, "Show Details... names the other %1."},
    // ... and the end of the details when there are more than they name.
    {IDS_SEARCH_LOSSES_UNNAMED, "And %1 more, not named here."},

    {AFX_IDS_APP_TITLE, "Twinscan"},
    {AFX_IDS_IDLEMESSAGE, "For Help, press F1"},
    {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},

    {ID_FILE_NEW, "Create a new document"},
    {ID_FILE_OPEN, "Open an existing document"},
    {ID_FILE_CLOSE, "Close the active document"},
    {ID_FILE_SAVE, "Save the active document"},
    {ID_FILE_SAVE_AS, "Save the active duplicated filename list with a new name"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options"},
    {ID_FILE_PRINT, "Print the list of duplicated filenames"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages"},
    {ID_FILE_MRU_FILE1, "Open this document"},
    {ID_FILE_MRU_FILE2, "Open this document"},
    {ID_FILE_MRU_FILE3, "Open this document"},
    {ID_FILE_MRU_FILE4, "Open this document"},

    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard"},
    {ID_EDIT_PASTE, "Insert Clipboard contents"},
    {ID_EDIT_UNDO, "Undo the last action"},

    {ID_APP_ABOUT, "Display program information, version number and copyright"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents"},
    {ID_HELP_INDEX, "List Help topics"},
    {ID_HELP_USING, "Display instructions about how to use help"},
    // The part after the newline names the toolbar button of a command the menu lacks.
    {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nContext Help"},
    {ID_HELP, "Display help for current task or command"},
    {ID_DEFAULT_HELP, "List Help topics"},

    {ID_NEXT_PANE, "Switch to the next window pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane"},

    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},

    {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
};

} // namespace

std::span<const STRINGRESOURCE> StringTable() {
    return STRINGS;
}
