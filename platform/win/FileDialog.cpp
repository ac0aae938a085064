/*
 * Shows Qt's own file dialog for GetOpenFileName and GetSaveFileName, steered by the caller's
 * OPENFILENAME. Flags, title, filter and proposed name go in through the constructor; after exec
 * the chosen path is written back to lpstrFile. FALSE covers cancelling, running without a GUI and
 * a path that does not fit, with the buffer left as it was.
 */
#include "win/CommonDialogs.h"

#include "QtDialogHelp.h"
#include "WindowHost.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QSplitter>
#include <QTreeView>

#include <cstring>

namespace {

// The widget dialog (never the desktop's), so it works under a bare X server and looks the
// same everywhere.
class CQtFileDialog : public QFileDialog {
public:
    CQtFileDialog(QWidget* pParent, OPENFILENAME* pOfn, bool bSave)
        : QFileDialog(pParent), m_pOfn(pOfn) {
        // Comes first: the lookups of child widgets further down find them only when Qt builds its
        // own dialog.
        setOption(DontUseNativeDialog);
        setOption(DontConfirmOverwrite, !(pOfn->Flags & OFN_OVERWRITEPROMPT));
        setAcceptMode(bSave ? AcceptSave : AcceptOpen);
        setFileMode(bSave || !(pOfn->Flags & OFN_FILEMUSTEXIST) ? AnyFile : ExistingFile);
        if (pOfn->lpstrTitle)
            setWindowTitle(QString::fromLocal8Bit(pOfn->lpstrTitle));
        SetTypes(pOfn->lpstrFilter);
        const QString strProposed = QString::fromLocal8Bit(pOfn->lpstrFile ? pOfn->lpstrFile : "");
        const QFileInfo proposed(strProposed);
        // An absolute proposal is split, so "/tmp/a.txt" opens /tmp with a.txt filled in; a
        // relative one goes in as it stands.
        if (proposed.isAbsolute())
            setDirectory(proposed.absolutePath());
        selectFile(proposed.isAbsolute() ? proposed.fileName() : strProposed);
        if (pOfn->Flags & OFN_SHOWHELP)
            AddHelp();
        ShowWholeTexts();
    }

    // Returning without the base call keeps the dialog open, so the user can correct the path. The
    // test is on the folder alone; a new file name passes.
    void accept() override {
        const QStringList arrFiles = selectedFiles();
        if (!arrFiles.isEmpty() && (m_pOfn->Flags & OFN_PATHMUSTEXIST) &&
            !QFileInfo(arrFiles.first()).absoluteDir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 arrFiles.first() +
                                     "\nPath does not exist.\nPlease verify that the correct "
                                     "path was given.");
            return;
        }
        QFileDialog::accept();
    }

protected:
    // A modal dialog takes the keyboard at once, as the program's own dialogs do.
    void showEvent(QShowEvent* pEvent) override {
        QFileDialog::showEvent(pEvent);
        activateWindow();
    }

private:
    // DOS's "*.*" is every name; the host's would skip names without a dot.
    void SetTypes(LPCSTR lpszFilter) {
        QStringList arrTypes;
        bool bEveryName = false;
        // The filter is a run of text and pattern pairs, each string ended by a zero byte, with an
        // empty string closing the list. Qt reads its patterns from the parentheses in the display
        // text, so the second string serves just to spot "*.*".
        for (LPCSTR p = lpszFilter; p && *p;) {
            const QString strText = QString::fromLocal8Bit(p);
            p += std::strlen(p) + 1;
            const QString strPatterns = QString::fromLocal8Bit(p);
            p += std::strlen(p) + 1;
            arrTypes << strText;
            bEveryName = bEveryName || strPatterns.split(';').contains("*.*");
        }
        if (arrTypes.isEmpty())
            return;
        setNameFilters(arrTypes);
        if (bEveryName) {
            if (auto* pModel = findChild<QFileSystemModel*>())
                pModel->setNameFilters({QStringLiteral("*")});
        }
    }

    // Qt's sizes cut the places and the size, type and date columns short.
    void ShowWholeTexts() {
        resize(760, 440);
        // 170 for the places and 590 for the files fill the 760 set above.
        if (auto* pSplitter = findChild<QSplitter*>())
            pSplitter->setSizes({170, 590});
        if (auto* pTree = findChild<QTreeView*>()) {
            for (int nColumn = 1; nColumn < pTree->header()->count(); ++nColumn)
                pTree->header()->setSectionResizeMode(nColumn, QHeaderView::ResizeToContents);
        }
    }

    void AddHelp() {
        AddDialogHelp(this, [this] { AskForHelp(); });
    }

    void AskForHelp() {
        // The hook gets no window, just HELPMSG with the OPENFILENAME in lParam.
        if ((m_pOfn->Flags & OFN_ENABLEHOOK) && m_pOfn->lpfnHook)
            m_pOfn->lpfnHook(nullptr, HELPMSG, 0, reinterpret_cast<LPARAM>(m_pOfn));
    }

    // Borrowed from the caller, so it must outlive the dialog.
    OPENFILENAME* m_pOfn;
};

BOOL RunFileDialog(OPENFILENAME* pOfn, bool bSave) {
    if (!HostHasGui())
        return FALSE;
    QWidget* pOwner = pOfn->hwndOwner ? HostWindowWidget(pOfn->hwndOwner) : nullptr;
    CQtFileDialog dialog(pOwner, pOfn, bSave);
    const int nResult = dialog.exec();
    // The keyboard goes back to the owner, not to whatever the desktop picks.
    if (pOwner)
        pOwner->activateWindow();
    if (nResult != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FALSE;
    const QByteArray path = QDir::cleanPath(dialog.selectedFiles().first()).toLocal8Bit();
    // The path needs one byte more for its terminator: an nMaxFile of 260 takes up to 259 bytes.
    if (!pOfn->lpstrFile || static_cast<DWORD>(path.size()) >= pOfn->nMaxFile)
        return FALSE;
    std::memcpy(pOfn->lpstrFile, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    return TRUE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* lpofn) {
    return RunFileDialog(lpofn, false);
}

BOOL GetSaveFileName(OPENFILENAME* lpofn) {
    return RunFileDialog(lpofn, true);
}
