// Private to platform/win: a printer's drawing device over a Qt printer, and the run's one
// printer setting that the Print and Print Setup dialogs work on.
#pragma once

#include "QtPainterDevice.h"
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
// changing the run's setting during a job does not reach the job.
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
    QPainter m_painter;
    int m_nPages = 0;
};
