#include "QtPrinterDevice.h"

#include <QPageLayout>
#include <QPrinterInfo>

namespace {

QFont PrinterFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // Points keep the printed size the same at every resolution: at 600 dots per inch, 10 points
    // are 10 * 600 / 72, about 83 device units.
    font.setPointSize(10);
    return font;
}

// The printable area in device units, with its top left corner where the painter's origin is.
RECT PrintableArea(const QPrinter& printer) {
    const QRect rcPage = printer.pageLayout().paintRectPixels(printer.resolution());
    return RECT{0, 0, rcPage.width(), rcPage.height()};
}

} // namespace

QPrinter& CurrentPrinter() {
    // Never deleted: it must not outlive Qt's application at the program's exit.
    static QPrinter* pPrinter = new QPrinter(QPrinter::HighResolution);
    return *pPrinter;
}

CString PrinterDeviceName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return "PDF file";
    return CString(printer.printerName().toUtf8().constData());
}

CString PrinterPortName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return CString(printer.outputFileName().toUtf8().constData());
    const QString strLocation = QPrinterInfo::printerInfo(printer.printerName()).location();
    return strLocation.isEmpty() ? CString("CUPS") : CString(strLocation.toUtf8().constData());
}

void CopyPrinterSettings(const QPrinter& from, QPrinter& to) {
    if (from.outputFormat() == QPrinter::PdfFormat) {
        to.setOutputFormat(QPrinter::PdfFormat);
        to.setOutputFileName(from.outputFileName());
    } else {
        to.setOutputFormat(QPrinter::NativeFormat);
        to.setPrinterName(from.printerName());
    }
    // After the printer: choosing one sets its own default paper.
    to.setPageLayout(from.pageLayout());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
}

CQtPrinterHolder::CQtPrinterHolder(const QPrinter& settings) {
    CopyPrinterSettings(settings, m_printer);
}

// The order of the bases in the class, not of this list, has the printer set up first. The painter
// member is built after both bases, so the base class starts without one.
CQtPrinterDevice::CQtPrinterDevice(const QPrinter& settings)
    : CQtPrinterHolder(settings),
      CQtPainterDevice(&m_printer, PrinterFont(), PrintableArea(m_printer)) {}

CQtPrinterDevice::~CQtPrinterDevice() {
    // A job still open is aborted while the printer, held by a base, still exists.
    if (m_painter.isActive())
        AbortDoc();
}

int CQtPrinterDevice::StartDoc(LPCSTR lpszDocName) {
    if (m_painter.isActive())
        return SP_ERROR;
    m_printer.setDocName(QString::fromUtf8(lpszDocName));
    if (m_printer.outputFormat() == QPrinter::PdfFormat) {
        m_strPdfTarget = m_printer.outputFileName();
        if (!m_pdfFile.OpenTarget(m_strPdfTarget.toUtf8().constData()))
            return SP_ERROR;
        m_printer.setOutputFileName(
            QString::fromUtf8(static_cast<LPCSTR>(m_pdfFile.GetWriteName())));
    }
    if (!m_painter.begin(&m_printer)) {
        EndPdfFile(false);
        return SP_ERROR;
    }
    m_nPages = 0;
    return 1;
}

int CQtPrinterDevice::StartPage() {
    // Beginning the painter has already opened the first page, so newPage is skipped while
    // m_nPages is 0 and runs from the second page on.
    if (!m_painter.isActive() || (m_nPages > 0 && !m_printer.newPage()))
        return SP_ERROR;
    ++m_nPages;
    // A line cut by the page's edge must not reach into the margin.
    const RECT rc = GetClipBox();
    m_painter.setClipRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    SetPainter(&m_painter);
    return 1;
}

int CQtPrinterDevice::EndPage() {
    // No page feed here: the next StartPage does it, so no blank page follows the last one.
    SetPainter(nullptr);
    return m_painter.isActive() ? 1 : SP_ERROR;
}

int CQtPrinterDevice::EndDoc() {
    SetPainter(nullptr);
    const bool bEnded = m_painter.isActive() && m_painter.end();
    return EndPdfFile(bEnded) ? 1 : SP_ERROR;
}

int CQtPrinterDevice::AbortDoc() {
    SetPainter(nullptr);
    m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
    EndPdfFile(false);
    return 1;
}

bool CQtPrinterDevice::EndPdfFile(bool bCommit) {
    if (!m_pdfFile.IsOpen())
        return bCommit;
    m_printer.setOutputFileName(m_strPdfTarget);
    if (!bCommit) {
        m_pdfFile.Abort();
        return false;
    }
    try {
        m_pdfFile.Commit();
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

int CQtPrinterDevice::GetDeviceCaps(int nIndex) const {
    const RECT rc = GetClipBox();
    switch (nIndex) {
    case HORZRES:
        return rc.right - rc.left;
    case VERTRES:
        return rc.bottom - rc.top;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_printer.resolution();
    default:
        return 0;
    }
}
