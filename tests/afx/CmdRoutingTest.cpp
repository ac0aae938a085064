// Commands offered along a route of targets chained the way the frame chains them: the view,
// then its document, then the frame itself, then the application.
#include "afx/CmdTarget.h"
#include "afx/CmdUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : UINT {
    ID_VIEW_ONLY = 100,  // handled by the view
    ID_EVERYWHERE,       // handled by the view and the application
    ID_DOC_ONLY,         // handled by the document
    ID_APP_ONLY,         // handled by the application, enabled by the view
    ID_BASE_ONLY,        // handled by the view's base class
    ID_DISABLED_BY_VIEW, // handled by the document, disabled by the view
    ID_DEFERRED,         // the view's enabling handler passes it on to the document
    ID_NOBODY,
    ID_RANGE_FIRST = 200,
    ID_RANGE_LAST = 203,
};

std::vector<std::string> g_arrCalls;

class CTestApp : public CCmdTarget {
    void OnEverywhere() { g_arrCalls.push_back("app everywhere"); }
    void OnAppOnly() { g_arrCalls.push_back("app only"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CCmdTarget)
ON_COMMAND(ID_EVERYWHERE, OnEverywhere)
ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()

class CTestDoc : public CCmdTarget {
    void OnDocOnly() { g_arrCalls.push_back("doc only"); }
    void OnUpdateDeferred(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDoc, CCmdTarget)
ON_COMMAND(ID_DOC_ONLY, OnDocOnly)
ON_COMMAND(ID_DISABLED_BY_VIEW, OnDocOnly)
ON_UPDATE_COMMAND_UI(ID_DEFERRED, OnUpdateDeferred)
END_MESSAGE_MAP()

class CTestBaseView : public CCmdTarget {
protected:
    void OnBaseOnly() { g_arrCalls.push_back("base view"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestBaseView, CCmdTarget)
ON_COMMAND(ID_BASE_ONLY, OnBaseOnly)
END_MESSAGE_MAP()

class CTestView : public CTestBaseView {
public:
    CTestDoc* m_pDocument = nullptr;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (CTestBaseView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

private:
    void OnViewOnly() { g_arrCalls.push_back("view only"); }
    void OnEverywhere() { g_arrCalls.push_back("view everywhere"); }
    void OnRange(UINT nID) { g_arrCalls.push_back("range " + std::to_string(nID)); }
    void OnUpdateAppOnly(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateDeferred(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CTestBaseView)
ON_UPDATE_COMMAND_UI(ID_APP_ONLY, OnUpdateAppOnly)
ON_UPDATE_COMMAND_UI(ID_DISABLED_BY_VIEW, OnUpdateDisabled)
ON_UPDATE_COMMAND_UI(ID_DEFERRED, OnUpdateDeferred)
ON_COMMAND(ID_VIEW_ONLY, OnViewOnly)
ON_COMMAND(ID_EVERYWHERE, OnEverywhere)
ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
END_MESSAGE_MAP()

// The frame has no handlers of its own here; it only routes.
class CTestFrame : public CCmdTarget {
public:
    CTestView* m_pActiveView = nullptr;
    CTestApp* m_pApp = nullptr;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return m_pApp && m_pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        m_nEnabled = bOn;
    }
    int m_nEnabled = -1; // -1 until someone decides
};

class CmdRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_arrCalls.clear();
        m_view.m_pDocument = &m_doc;
        m_frame.m_pActiveView = &m_view;
        m_frame.m_pApp = &m_app;
    }
    CTestApp m_app;
    CTestDoc m_doc;
    CTestView m_view;
    CTestFrame m_frame;
};

TEST_F(CmdRoutingTest, FirstHandlerOnTheRouteRunsAlone) {
    const struct {
        UINT nID;
        const char* pszCall;
    } rows[] = {
        {ID_VIEW_ONLY, "view only"},  {ID_EVERYWHERE, "view everywhere"},
        {ID_DOC_ONLY, "doc only"},    {ID_APP_ONLY, "app only"},
        {ID_BASE_ONLY, "base view"},  {ID_RANGE_FIRST, "range 200"},
        {ID_RANGE_LAST, "range 203"},
    };
    for (const auto& row : rows) {
        g_arrCalls.clear();
        EXPECT_TRUE(m_frame.OnCmdMsg(row.nID, CN_COMMAND, nullptr, nullptr)) << row.nID;
        EXPECT_EQ(g_arrCalls, std::vector<std::string>{row.pszCall}) << row.nID;
    }
}

TEST_F(CmdRoutingTest, CommandNobodyHandlesIsDropped) {
    for (UINT nID : {UINT{ID_NOBODY}, UINT{ID_RANGE_LAST + 1}, UINT{ID_RANGE_FIRST - 1}}) {
        EXPECT_FALSE(m_frame.OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr)) << nID;
    }
    EXPECT_TRUE(g_arrCalls.empty());
}

TEST_F(CmdRoutingTest, WithoutTheViewTheApplicationHandlesSharedCommands) {
    m_frame.m_pActiveView = nullptr;
    EXPECT_TRUE(m_frame.OnCmdMsg(ID_EVERYWHERE, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(m_frame.OnCmdMsg(ID_VIEW_ONLY, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_arrCalls, std::vector<std::string>{"app everywhere"});
}

TEST_F(CmdRoutingTest, HandlerQueryNamesTheTargetAndRunsNothing) {
    const struct {
        UINT nID;
        CCmdTarget* pTarget;
    } rows[] = {{ID_EVERYWHERE, &m_view}, {ID_DOC_ONLY, &m_doc}, {ID_APP_ONLY, &m_app}};
    for (const auto& row : rows) {
        AFX_CMDHANDLERINFO info{nullptr};
        EXPECT_TRUE(m_frame.OnCmdMsg(row.nID, CN_COMMAND, nullptr, &info)) << row.nID;
        EXPECT_EQ(info.pTarget, row.pTarget) << row.nID;
    }
    AFX_CMDHANDLERINFO info{nullptr};
    EXPECT_FALSE(m_frame.OnCmdMsg(ID_NOBODY, CN_COMMAND, nullptr, &info));
    EXPECT_TRUE(g_arrCalls.empty());
}

TEST_F(CmdRoutingTest, DoUpdateAppliesEnablingRules) {
    const struct {
        UINT nID;
        BOOL bDisableIfNoHndler;
        int nEnabled;
    } rows[] = {
        {ID_VIEW_ONLY, TRUE, TRUE},         // a handler exists, no enabling handler
        {ID_APP_ONLY, TRUE, TRUE},          // the view's enabling handler decides
        {ID_DISABLED_BY_VIEW, TRUE, FALSE}, // disabled although the document handles it
        {ID_DEFERRED, TRUE, FALSE},         // the view passes, the document decides
        {ID_RANGE_LAST, TRUE, TRUE},
        {ID_NOBODY, TRUE, FALSE}, // no handler on the route
        {ID_NOBODY, FALSE, -1},   // left alone when asked not to disable
    };
    for (const auto& row : rows) {
        CRecordingCmdUI state;
        state.m_nID = row.nID;
        state.DoUpdate(&m_frame, row.bDisableIfNoHndler);
        EXPECT_EQ(state.m_nEnabled, row.nEnabled) << row.nID;
    }
    EXPECT_TRUE(g_arrCalls.empty()) << "updating runs no command";
}

} // namespace
