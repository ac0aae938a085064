// The framework's document part on its own, linked without any window: a document asks its host
// for the Save As name, shows a failure and the wait cursor through it and hands it the path it
// took; without a host, Save As saves nothing and a failure is said on standard error.
#include "afx/DocumentHost.h"
#include "afx/AfxRes.h"
#include "afx/Document.h"
#include "afx/FrameworkStrings.h"
#include "core/Archive.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class CTextDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_strText;
    }
    CString m_strText = "text";
};

// Answers Save As with m_strAnswer (Cancel when empty) and keeps what it was asked.
class CRecordingHost : public CDocumentHost {
public:
    void DoWaitCursor(int nCode) override { m_nWaitDepth += nCode; }
    BOOL DoPromptSaveName(CString& strName, CDocTemplate*) override {
        m_strProposed = strName;
        strName = m_strAnswer.c_str();
        return !m_strAnswer.empty();
    }
    void ReportSaveLoadMessage(LPCSTR lpszText, UINT nIDP) override {
        m_arrMessages.emplace_back(lpszText);
        m_arrIDs.push_back(nIDP);
    }
    void AddToRecentFileList(LPCSTR lpszPathName) override {
        m_arrRecent.emplace_back(lpszPathName);
    }

    std::string m_strAnswer;
    std::string m_strProposed;
    int m_nWaitDepth = 0;
    std::vector<std::string> m_arrMessages;
    std::vector<UINT> m_arrIDs;
    std::vector<std::string> m_arrRecent;
};

class DocumentHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkStringTable(AfxFrameworkStrings());
        m_doc.SetTitle("My list");
    }
    void TearDown() override {
        AfxSetDocumentHost(nullptr);
        RegisterFrameworkStringTable({});
    }

    CTempTree m_tree;
    CRecordingHost m_host;
    CTextDoc m_doc;
};

TEST_F(DocumentHostTest, SaveAsAsksTheHostAndTheDocumentTakesThePath) {
    AfxSetDocumentHost(&m_host);
    m_host.m_strAnswer = m_tree.Path("saved.lst");
    m_doc.OnFileSaveAs();
    EXPECT_EQ(m_host.m_strProposed, "My") << "the title up to the first space";
    EXPECT_TRUE(std::filesystem::exists(m_host.m_strAnswer));
    EXPECT_STREQ(m_doc.GetPathName(), m_host.m_strAnswer.c_str());
    EXPECT_STREQ(m_doc.GetTitle(), "SAVED.LST");
    EXPECT_EQ(m_host.m_arrRecent, std::vector<std::string>{m_host.m_strAnswer});
    EXPECT_EQ(m_host.m_nWaitDepth, 0) << "the wait cursor is off again";
    EXPECT_TRUE(m_host.m_arrMessages.empty());

    m_host.m_strAnswer.clear();
    m_doc.OnFileSaveAs();
    EXPECT_EQ(m_host.m_strProposed, m_tree.Path("saved.lst")) << "the path, once there is one";
    EXPECT_EQ(m_host.m_arrRecent.size(), 1U) << "Cancel saves nothing";
}

TEST_F(DocumentHostTest, AFailedSaveIsTheHostsOneMessage) {
    AfxSetDocumentHost(&m_host);
    const std::string strPath = m_tree.Path("no such directory/saved.lst");
    EXPECT_FALSE(m_doc.OnSaveDocument(strPath.c_str()));
    ASSERT_EQ(m_host.m_arrMessages.size(), 1U);
    EXPECT_EQ(m_host.m_arrMessages[0], strPath + "\nCannot find this file.\nPlease verify that the "
                                                 "correct path and file name are given.");
    EXPECT_EQ(m_host.m_arrIDs[0], AFX_IDP_FAILED_INVALID_PATH);
    EXPECT_EQ(m_host.m_nWaitDepth, 0);
}

TEST_F(DocumentHostTest, WithoutAHostSaveAsSavesNothingAndAFailureGoesToStandardError) {
    m_doc.OnFileSaveAs();
    EXPECT_TRUE(m_doc.GetPathName().IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(m_tree.Root()));

    const std::string strPath = m_tree.Path("no such directory/saved.lst");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_doc.OnSaveDocument(strPath.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind(strPath + "\nCannot find this file.", 0),
              0U);
}

} // namespace
