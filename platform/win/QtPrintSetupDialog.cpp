#include "QtPrintSetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The list's entry of the PDF printer has no queue name.
const QString kPdfEntry;

// What a PDF file offers; a CUPS queue offers what its driver lists.
QList<QPageSize> PdfPaperSizes() {
    return {QPageSize(QPageSize::A4),    QPageSize(QPageSize::Letter),
            QPageSize(QPageSize::Legal), QPageSize(QPageSize::A3),
            QPageSize(QPageSize::A5),    QPageSize(QPageSize::Executive)};
}

} // namespace

CQtPrintSetupDialog::CQtPrintSetupDialog(QPrinter* pPrinter, QWidget* pParent)
    : QDialog(pParent), m_pPrinter(pPrinter), m_pPrinters(new QComboBox),
      m_pPaperSizes(new QComboBox), m_pOrientation(new QButtonGroup(this)) {
    setWindowTitle(QStringLiteral("Print Setup"));
    m_pPrinters->setObjectName(QStringLiteral("printers"));
    m_pPaperSizes->setObjectName(QStringLiteral("paperSizes"));

    const QString strDefault = QPrinterInfo::defaultPrinterName();
    for (const QString& strName : QPrinterInfo::availablePrinterNames()) {
        const QString strShown =
            strName == strDefault ? strName + QStringLiteral(" (default printer)") : strName;
        if (strName == strDefault)
            m_pPrinters->insertItem(0, strShown, strName);
        else
            m_pPrinters->addItem(strShown, strName);
    }
    // Under the name Qt's Print dialog gives it, so that both dialogs call it alike.
    m_pPrinters->addItem(QPrintDialog::tr("Print to File (PDF)"), kPdfEntry);
    const bool bPdf = pPrinter->outputFormat() == QPrinter::PdfFormat;
    m_pPrinters->setCurrentIndex(m_pPrinters->findData(bPdf ? kPdfEntry : pPrinter->printerName()));

    auto* pPortrait = new QRadioButton(QStringLiteral("P&ortrait"));
    auto* pLandscape = new QRadioButton(QStringLiteral("&Landscape"));
    pLandscape->setObjectName(QStringLiteral("landscape"));
    m_pOrientation->addButton(pPortrait, QPageLayout::Portrait);
    m_pOrientation->addButton(pLandscape, QPageLayout::Landscape);
    m_pOrientation->button(pPrinter->pageLayout().orientation())->setChecked(true);

    auto* pPrinterBox = new QGroupBox(QStringLiteral("Printer"));
    auto* pPrinterLayout = new QFormLayout(pPrinterBox);
    pPrinterLayout->addRow(QStringLiteral("&Name:"), m_pPrinters);
    auto* pPaperBox = new QGroupBox(QStringLiteral("Paper"));
    auto* pPaperLayout = new QFormLayout(pPaperBox);
    pPaperLayout->addRow(QStringLiteral("Si&ze:"), m_pPaperSizes);
    auto* pOrientationBox = new QGroupBox(QStringLiteral("Orientation"));
    auto* pOrientationLayout = new QVBoxLayout(pOrientationBox);
    pOrientationLayout->addWidget(pPortrait);
    pOrientationLayout->addWidget(pLandscape);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLower = new QHBoxLayout;
    pLower->addWidget(pOrientationBox);
    pLower->addWidget(pPaperBox);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pPrinterBox);
    pLayout->addLayout(pLower);
    pLayout->addWidget(pButtons);

    FillPaperSizes();
    connect(m_pPrinters, &QComboBox::currentIndexChanged, this,
            &CQtPrintSetupDialog::FillPaperSizes);
}

void CQtPrintSetupDialog::FillPaperSizes() {
    const QString strPrinter = m_pPrinters->currentData().toString();
    QList<QPageSize> arrSizes = strPrinter.isEmpty()
                                    ? PdfPaperSizes()
                                    : QPrinterInfo::printerInfo(strPrinter).supportedPageSizes();
    // A queue that reports no sizes gets the PDF list, so there is something to choose.
    if (arrSizes.isEmpty())
        arrSizes = PdfPaperSizes();
    // Taken from the stored setting, so a size picked but not confirmed is forgotten when the
    // printer changes.
    const QPageSize current = m_pPrinter->pageLayout().pageSize();
    m_pPaperSizes->clear();
    for (const QPageSize& size : arrSizes) {
        m_pPaperSizes->addItem(size.name(), QVariant::fromValue(size));
        // Matches by dimensions, not by name. Without a match the first entry stays current, as a
        // combo box selects the first item it receives.
        if (size.isEquivalentTo(current))
            m_pPaperSizes->setCurrentIndex(m_pPaperSizes->count() - 1);
    }
}

void CQtPrintSetupDialog::accept() {
    const QString strPrinter = m_pPrinters->currentData().toString();
    if (strPrinter.isEmpty()) {
        m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
    } else {
        m_pPrinter->setOutputFormat(QPrinter::NativeFormat);
        m_pPrinter->setPrinterName(strPrinter);
    }
    // Set after the printer, because choosing one may replace the paper.
    m_pPrinter->setPageSize(m_pPaperSizes->currentData().value<QPageSize>());
    m_pPrinter->setPageOrientation(
        static_cast<QPageLayout::Orientation>(m_pOrientation->checkedId()));
    QDialog::accept();
}
