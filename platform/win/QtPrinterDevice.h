// Private to platform/win: a printer's drawing device over a Qt printer, and the run's one
// printer setting that the Print and Print Setup dialogs work on.
#pragma once

#include "QtPainterDevice.h"
#include "core/SaveFile.h"
#include "core/String.h"

#include <QPainter>
#include <QPrinter>

// The printer setting of the run (PrintDialog.h).
QPrinter& CurrentPrinter();
// The printer's name as a job's status shows it, and where its output goes.
CString PrinterDeviceName(const QPrinter& printer);
CString PrinterPortName(const QPrinter& printer);

// Copies what the dialogs choose: the printer or PDF file, paper, orientation and copies.
void CopyPrinterSettings(const QPrinter& from, QPrinter& to);

// Holds the printer for the device, so that it is set up before the device measures on it.
class CQtPrinterHolder {
protected:
    explicit CQtPrinterHolder(const QPrinter& settings);
    QPrinter m_printer{QPrinter::HighResolution};
};

// Works in the printer's device units; the clip box is the printable area, and the default
// font is a fixed-pitch face at 10 points, so columns laid out in average character widths
// line up. The device has a printer of its own with the settings it was made with, so
// changing the run's setting during a job does not reach the job. A PDF file is written beside
// its target and put in its place only when the job ends: an aborted or failed job leaves
// neither a part of a document nor a changed file.
class CQtPrinterDevice : private CQtPrinterHolder, public CQtPainterDevice {
public:
    explicit CQtPrinterDevice(const QPrinter& settings);
    ~CQtPrinterDevice() override;

    int StartDoc(LPCSTR lpszDocName) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    int GetDeviceCaps(int nIndex) const override;

private:
    // Puts a job's PDF file in its target's place, or throws it away; false when the job
    // failed, and when its file could not be put in place.
    bool EndPdfFile(bool bCommit);

    QPainter m_painter;
    int m_nPages = 0;
    CSaveFile m_pdfFile; // open while a job writes a PDF file
    QString m_strPdfTarget;
};
