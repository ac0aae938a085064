#include "view/TwinlyView.h"

#include "afx/Dc.h"
#include "doc/TwinlyDoc.h"
#include "engine/FileInfo.h"
#include "win/RecordingDevice.h"
#include "win/Window.h"
#include "win/WindowDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int CELL_WIDTH = 8;
constexpr int LINE_HEIGHT = 16;
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

LRESULT PlainWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class TwinlyViewDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const WNDCLASS wc{0, PlainWndProc, "DrawTestView"};
        RegisterClass(&wc);
        // The handle is put into the view directly, and the window's messages go to PlainWndProc,
        // so the tests call OnDraw themselves through Draw.
        m_view.m_hWnd = CreateWindow("DrawTestView", "", WS_CHILD | WS_VISIBLE, 0, 0, 640,
                                     m_nClientHeight, nullptr, 0, nullptr);
        m_view.SetDocument(&m_doc);
    }

    void Add(const char* pszName, DWORD lSize, const char* pszPath, BYTE bHighlighted = 0) {
        // Packed DOS time and date: hours from bit 11 and minutes from bit 5 give 13:45; years
        // since 1980 from bit 9, the month from bit 5 and the day give 1994.05.17.
        m_arrRecords.push_back(std::make_unique<CFileInfo>(pszName, WORD(13 << 11 | 45 << 5),
                                                           WORD(14 << 9 | 5 << 5 | 17), lSize,
                                                           pszPath, bHighlighted));
        // The list gets bare pointers; m_arrRecords owns the records, whose addresses stay the
        // same when the vector grows.
        m_doc.m_listDuplicates.AddTail(m_arrRecords.back().get());
    }

    // Draws on the screen with the logical clip box given in device rows.
    std::vector<CRecordingDevice::CText> Draw(int nClipTop, int nClipBottom) {
        CRecordingDevice device(CELL_WIDTH, LINE_HEIGHT, RECT{0, nClipTop, 640, nClipBottom});
        CDC dc;
        dc.Attach(CreateDeviceContext(&device));
        m_view.OnPrepareDC(&dc);
        m_view.OnDraw(&dc);
        return device.GetTexts();
    }

    int m_nClientHeight = 160;
    CTwinlyDoc m_doc;
    CTwinlyView m_view;
    std::vector<std::unique_ptr<CFileInfo>> m_arrRecords;
};

TEST_F(TwinlyViewDrawTest, LaysOutTheFourColumns) {
    Add("readme.txt", 1536, "C:\\Dos\\");
    Add("README.TXT", 4294967295u, "d:\\");
    const auto arrTexts = Draw(0, 160);
    ASSERT_EQ(arrTexts.size(), 8u);
    // Sizes are in units of 1024 bytes, so 1536 gives 1.500KB, and they end at column 49: "
    // 1.500KB" has 9 characters and starts at column 40, "4194303.999KB" has 13 and starts at
    // column 36.
    struct {
        int x;
        int y;
        const char* pszText;
    } const arrExpected[] = {
        {0, 0, "README.TXT"},
        {20 * CELL_WIDTH, 0, "1994.05.17  13:45"},
        {49 * CELL_WIDTH - 9 * CELL_WIDTH, 0, "  1.500KB"},
        {50 * CELL_WIDTH, 0, "c:\\dos\\"},
        {0, LINE_HEIGHT, "README.TXT"},
        {20 * CELL_WIDTH, LINE_HEIGHT, "1994.05.17  13:45"},
        {49 * CELL_WIDTH - 13 * CELL_WIDTH, LINE_HEIGHT, "4194303.999KB"},
        {50 * CELL_WIDTH, LINE_HEIGHT, "d:\\"},
    };
    for (std::size_t i = 0; i < arrTexts.size(); ++i) {
        EXPECT_EQ(arrTexts[i].m_x, arrExpected[i].x) << i;
        EXPECT_EQ(arrTexts[i].m_y, arrExpected[i].y) << i;
        EXPECT_STREQ(arrTexts[i].m_strText, arrExpected[i].pszText) << i;
        EXPECT_TRUE(arrTexts[i].m_bOpaque);
    }
    EXPECT_STREQ(m_arrRecords[0]->m_strName, "readme.txt") << "drawing changes no record";
    EXPECT_STREQ(m_arrRecords[0]->m_strPath, "C:\\Dos\\");
}

TEST_F(TwinlyViewDrawTest, InvertsOnlyTheHighlightedEntry) {
    Add("A.TXT", 0, "c:\\");
    Add("A.TXT", 0, "d:\\", 0xFF);
    Add("A.TXT", 0, "e:\\");
    const auto arrTexts = Draw(0, 160);
    ASSERT_EQ(arrTexts.size(), 12u);
    for (std::size_t i = 0; i < arrTexts.size(); ++i) {
        // With four texts to an entry, indexes 4 to 7 belong to the second one.
        const bool bInverted = i / 4 == 1;
        EXPECT_EQ(arrTexts[i].m_crText, bInverted ? WHITE : BLACK) << i;
        EXPECT_EQ(arrTexts[i].m_crBack, bInverted ? BLACK : WHITE) << i;
    }
}

TEST_F(TwinlyViewDrawTest, DrawsOnlyTheLinesMeetingTheClipBox) {
    for (const char* pszPath : {"a\\", "b\\", "c\\", "d\\", "e\\", "f\\"})
        Add("X", 0, pszPath);
    struct {
        int nTop;
        int nBottom;
        std::vector<std::string> arrPaths;
    } const arrRows[] = {
        {20, 40, {"b\\", "c\\"}}, // starts inside line 1, line 2's top is above the bottom
        {16, 32, {"b\\"}},        {0, 1, {"a\\"}}, {90, 160, {"f\\"}}, // past the end of the list
        {200, 260, {}},
    };
    for (const auto& row : arrRows) {
        std::vector<std::string> arrDrawn;
        for (const auto& text : Draw(row.nTop, row.nBottom)) {
            // Every name is X, so the directory column tells which line was drawn.
            if (text.m_x == 50 * CELL_WIDTH)
                arrDrawn.emplace_back(text.m_strText);
        }
        EXPECT_EQ(arrDrawn, row.arrPaths) << row.nTop << ".." << row.nBottom;
    }
}

TEST_F(TwinlyViewDrawTest, ScrollSizesFollowTheListAndSurviveAnEmptyOne) {
    for (int i = 0; i < 20; ++i)
        Add("X", 0, "c:\\");
    // The sizes are worked out while drawing, so the list must be drawn before they are read.
    Draw(0, 160);
    EXPECT_EQ(m_doc.m_sizeDoc, CSize(0, 21 * LINE_HEIGHT)) << "one line taller than the list";
    EXPECT_EQ(m_view.GetTotalSize(), CSize(0, 21 * LINE_HEIGHT));
    EXPECT_EQ(m_view.GetPageSize(), CSize(640, m_nClientHeight));
    EXPECT_EQ(m_view.GetLineSize().cy, LINE_HEIGHT);
    EXPECT_EQ(m_view.m_tm.tmHeight, LINE_HEIGHT);

    // Scrolled to the end, the last line is one line above the bottom.
    EXPECT_TRUE(m_view.OnScroll(SB_BOTTOM << 8 | 0xFF, 0));
    // 21 lines of 16 are 336; less the window's 160 that leaves 176, which is 11 whole lines.
    EXPECT_EQ(m_view.GetScrollPosition().y, 21 * LINE_HEIGHT - m_nClientHeight);
    const auto arrTexts = Draw(0, m_nClientHeight);
    ASSERT_FALSE(arrTexts.empty());
    const int nScrolled = 21 * LINE_HEIGHT - m_nClientHeight;
    EXPECT_EQ(arrTexts.front().m_y, 0) << "line 11 begins at the top of the window";
    EXPECT_EQ(arrTexts.back().m_y, 19 * LINE_HEIGHT - nScrolled);

    m_doc.m_listDuplicates.RemoveAll();
    // A height that differs from the device's 16, so that an overwrite would show.
    m_view.m_tm.tmHeight = 99;
    EXPECT_TRUE(Draw(0, 160).empty());
    EXPECT_EQ(m_view.GetTotalSize(), CSize(0, 21 * LINE_HEIGHT)) << "sizes kept for an empty list";
    EXPECT_EQ(m_view.m_tm.tmHeight, 99) << "metrics kept for an empty list";
}

} // namespace
