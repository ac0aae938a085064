// Private to platform/win: the Help button of a common dialog built on a Qt dialog.
#pragma once

#include <functional>

class QDialog;

// Adds a Help button to the dialog's button box, and F1, each asking fnHelp for help.
void AddDialogHelp(QDialog* pDialog, std::function<void()> fnHelp);
