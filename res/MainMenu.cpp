#include "res/ProgramResources.h"

#include "res/Resource.h"
#include "res/Version.h"

namespace {

constexpr MENUITEMRESOURCE SEPARATOR_ITEM{MF_SEPARATOR, 0, nullptr};

// The grayed marks have no visible effect: the frame brings every item up to date before
// its menu opens.
constexpr MENUITEMRESOURCE FILE_MENU[] = {
    {MF_ENABLED, ID_FILE_DRIVES, "&Drives...\tCtrl+D"},
    {MF_GRAYED, ID_FILE_SEARCH, "&Search...\tCtrl+S"},
    {MF_GRAYED, ID_FILE_CANCEL_SEARCH, "&Cancel Search...\tCtrl+C"},
    {MF_GRAYED, ID_FILE_DELETE_FILES, "D&elete Files...\tCtrl+E"},
    {MF_GRAYED, ID_FILE_SAVE_AS, "Save File &List...\tCtrl+L"},
    {MF_GRAYED, ID_FILE_PRINT, "&Print File List...\tCtrl+P"},
    {MF_ENABLED, ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    SEPARATOR_ITEM,
    {MF_ENABLED, ID_APP_EXIT, "E&xit"},
};

constexpr MENUITEMRESOURCE VIEW_MENU[] = {
    {MF_ENABLED, ID_VIEW_TOOLBAR, "&Toolbar"},
    {MF_ENABLED, ID_VIEW_STATUS_BAR, "&Status Bar"},
};

constexpr MENUITEMRESOURCE HELP_MENU[] = {
    {MF_ENABLED, ID_HELP_INDEX, "&Index"},
    {MF_ENABLED, ID_HELP_USING, "&Using Help"},
    SEPARATOR_ITEM,
    {MF_ENABLED, ID_APP_ABOUT, "&About Twinscan " TWINSCAN_VERSION "..."},
};

// The accelerator source uses the same array name; the unnamed namespaces keep the two apart.
constexpr POPUPRESOURCE MAIN_FRAME_KEYS[] = {
    {"&File", FILE_MENU},
    {"&View", VIEW_MENU},
    {"&Help", HELP_MENU},
};

constexpr MENURESOURCE MENUS[] = {{IDR_MAINFRAME, MAIN_FRAME_KEYS}};

} // namespace

// The span owns nothing; it stays valid because the tables live as long as the program.
std::span<const MENURESOURCE> Menus() {
    return MENUS;
}
