/*
 * Lets the user pick drives from a list box and hands the choice back in m_strDrives as one letter
 * and a newline per drive. OnInitDialog fills the box with drive entries such as "[-c-]", adding
 * the volume label where there is one. OnOK later takes the letter from a fixed place in the
 * entry's text, so whatever is added to an entry must go after that.
 */
#include "search/SelectDrivesDlg.h"

#include "core/StringList.h"
#include "res/Resource.h"

#include <vector>

namespace {

constexpr UINT VOLUME_LABEL_ATTRIBUTE = 8;

CString EntryText(const CListBox& listBox, int nIndex) {
    CString strText;
    listBox.GetText(nIndex, strText);
    return strText;
}

} // namespace

CSelectDrivesDlg::CSelectDrivesDlg() : CDialog(IDD_SELECT_DRIVES) {}

CSelectDrivesDlg::~CSelectDrivesDlg() = default;

void CSelectDrivesDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DRIVE_LIST, m_listDrives);
}

BOOL CSelectDrivesDlg::OnInitDialog() {
    // The base class comes first because its data exchange attaches m_listDrives, which everything
    // below uses.
    CDialog::OnInitDialog();
    // The box lists the drives, then serves as the scratch area of each label's listing.
    const int nLast = m_listDrives.Dir(DDL_DRIVES, "");
    CStringList listEntries(10);
    for (int i = 0; i <= nLast; ++i)
        listEntries.AddHead(EntryText(m_listDrives, i));
    m_listDrives.ResetContent();
    for (POSITION pos = listEntries.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following entry, so the current position is kept for SetAt.
        const POSITION posEntry = pos;
        const CString strEntry = listEntries.GetNext(pos);
        const CString strRest = strEntry.Mid(2);
        const int nHyphen = strRest.Find('-');
        // For "[-c-]", strRest is "c-]" with its hyphen at 1, which leaves "c".
        const CString strLetter = nHyphen >= 0 ? strRest.Left(nHyphen) : strRest;
        // A negative answer means that no label was found, and the entry then stays as it is.
        const int nLabel = m_listDrives.Dir(VOLUME_LABEL_ATTRIBUTE, strLetter + ":\\*.*");
        if (nLabel >= 0) {
            CString strLabel = EntryText(m_listDrives, nLabel);
            const int nDot = strLabel.Find('.');
            // A label is listed like a file name, with a dot after eight characters:
            // "TWINDATA.001" becomes "TWINDATA001".
            if (nDot >= 0)
                strLabel = strLabel.Left(nDot) + strLabel.Mid(nDot + 1);
            listEntries.SetAt(posEntry, strEntry + " " + strLabel);
        }
        // Without this, the labels would stay in the box among the drives added at the end.
        m_listDrives.ResetContent();
    }
    // AddHead reversed the entries, which does not matter: the box has LBS_SORT and orders them
    // itself.
    for (POSITION pos = listEntries.GetHeadPosition(); pos;)
        m_listDrives.AddString(listEntries.GetNext(pos));
    return TRUE;
}

// The selection is read before CDialog::OnOK ends the dialog. With nothing selected, m_strDrives
// stays empty.
void CSelectDrivesDlg::OnOK() {
    const int nCount = m_listDrives.GetSelCount();
    m_strDrives.Empty();
    if (nCount > 0) {
        std::vector<int> arrSelected(static_cast<std::size_t>(nCount));
        if (m_listDrives.GetSelItems(nCount, arrSelected.data()) == nCount) {
            for (int nIndex : arrSelected) {
                // Character 2 is the drive letter, with or without a label: "[-c-] DOS" adds "c"
                // and a newline, the form WalkDrives reads.
                m_strDrives += EntryText(m_listDrives, nIndex)[2];
                m_strDrives += '\n';
            }
        }
    }
    CDialog::OnOK();
}
