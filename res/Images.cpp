/*
 * Registers the toolbar strip, icon and help cursor, compiled in from XPM files, as image
 * resources.
 */
#include "res/ProgramResources.h"

#include "res/Resource.h"
#include "win/ImageResource.h"

namespace {

// clang-format off
#include "res/HelpCursor.xpm"
#include "res/Toolbar.xpm"
#include "res/Twinscan.xpm"
// clang-format on

} // namespace

void RegisterProgramImages() {
    // The bitmap and the icon share one id; the image type tells them apart.
    RegisterImageResource(IMAGE_BITMAP, IDR_MAINFRAME, g_xpmToolbar);
    RegisterImageResource(IMAGE_ICON, IDR_MAINFRAME, g_xpmIcon);
    RegisterImageResource(IMAGE_CURSOR, AFX_IDC_CONTEXTHELP, g_xpmHelpCursor);
}
