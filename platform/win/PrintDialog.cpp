/*
 * Runs the print or the printer setup dialog on the current printer and reports the outcome in the
 * caller's PRINTDLG. The dialogs work on the QPrinter itself, so the device and port names are
 * read from it afterwards. PD_RETURNDEFAULT skips the dialogs and reports the printer as it
 * stands.
 */
#include "win/PrintDialog.h"

#include "QtDialogHelp.h"
#include "QtPrintSetupDialog.h"
#include "QtPrinterDevice.h"
#include "WindowHost.h"

#include <QPrintDialog>

#include <memory>

namespace {

// Help needs both flags and a hook. The callback keeps the raw lppd, so the structure must outlive
// the dialog; it does, as both callers run the dialog before they return.
void OfferHelp(PRINTDLG* lppd, QDialog* pDialog) {
    const DWORD dwHelp = PD_SHOWHELP | PD_ENABLEPRINTHOOK;
    if ((lppd->Flags & dwHelp) != dwHelp || !lppd->lpfnHook)
        return;
    AddDialogHelp(pDialog,
                  [lppd] { lppd->lpfnHook(nullptr, HELPMSG, 0, reinterpret_cast<LPARAM>(lppd)); });
}

// Offers the page range and the printers, the PDF file among them; never a selection.
bool RunPrintDialog(PRINTDLG* lppd, QPrinter& printer, QWidget* pParent) {
    QPrintDialog dialog(&printer, pParent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange |
                                                       QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (!(lppd->Flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    OfferHelp(lppd, &dialog);
    dialog.setMinMax(static_cast<int>(lppd->nMinPage), static_cast<int>(lppd->nMaxPage));
    printer.setFromTo(static_cast<int>(lppd->nFromPage), static_cast<int>(lppd->nToPage));
    printer.setPrintRange(lppd->Flags & PD_PAGENUMS ? QPrinter::PageRange : QPrinter::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The range flags are input as well as output, so the caller's old ones are cleared first.
    // Choosing pages 2 to 5 sets PD_PAGENUMS and both page fields; printing all pages leaves the
    // fields as they were.
    lppd->Flags &= ~DWORD{PD_PAGENUMS | PD_SELECTION};
    if (printer.printRange() == QPrinter::PageRange) {
        lppd->Flags |= PD_PAGENUMS;
        lppd->nFromPage = static_cast<UINT>(printer.fromPage());
        lppd->nToPage = static_cast<UINT>(printer.toPage());
    }
    return true;
}

} // namespace

BOOL PrintDlg(PRINTDLG* lppd) {
    // Qt's printers need its application.
    if (!HostHasGui())
        return FALSE;
    QPrinter& printer = CurrentPrinter();
    if (!(lppd->Flags & PD_RETURNDEFAULT)) {
        QWidget* pParent = lppd->hwndOwner ? HostWindowWidget(lppd->hwndOwner) : nullptr;
        if (lppd->Flags & PD_PRINTSETUP) {
            CQtPrintSetupDialog dialog(&printer, pParent);
            OfferHelp(lppd, &dialog);
            // Cancelling returns before the names and hDC are written.
            if (dialog.exec() != QDialog::Accepted)
                return FALSE;
        } else if (!RunPrintDialog(lppd, printer, pParent)) {
            return FALSE;
        }
    }
    lppd->strDeviceName = PrinterDeviceName(printer);
    lppd->strPortName = PrinterPortName(printer);
    // hDC is written only on request. The unique_ptr hands the new device over to the context.
    if (lppd->Flags & PD_RETURNDC)
        lppd->hDC = CreateOwningDeviceContext(std::make_unique<CQtPrinterDevice>(printer));
    return TRUE;
}
