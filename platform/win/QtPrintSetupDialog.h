// Private to platform/win: the Print Setup dialog. It chooses the printer (every CUPS queue,
// the default one first, and a PDF file), the paper size and the orientation, and on OK
// writes them into the printer setting it was given.
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPrinter;

class CQtPrintSetupDialog : public QDialog {
public:
    CQtPrintSetupDialog(QPrinter* pPrinter, QWidget* pParent);

    void accept() override;

private:
    // The paper sizes of the printer chosen in the list, the current one selected.
    void FillPaperSizes();

    QPrinter* m_pPrinter;
    QComboBox* m_pPrinters;
    QComboBox* m_pPaperSizes;
    QButtonGroup* m_pOrientation;
};
