// The doubly linked list behind CObList and CStringList. Positions are the nodes themselves:
// a position stays valid until its own element is removed, whatever else the list does.
// Nodes come from the small-block pool; a search fills millions of them. FindIndex starts from
// the head, the tail or the place it found last, whichever is nearest: a view asks for the
// first line it shows at every paint, and pays for how far it scrolled, not for how long the
// list is.
#pragma once

#include "core/SmallBlockPool.h"
#include "core/Types.h"

#include <cassert>
#include <new>
#include <utility>

template <class TYPE> class CListCore {
public:
    // The framework's block size is accepted and has no use here: nodes are pooled across
    // all lists instead of being allocated in per-list blocks.
    explicit CListCore(int /*nBlockSize*/ = 10) {}
    ~CListCore() { RemoveAll(); }
    CListCore(const CListCore&) = delete;
    CListCore& operator=(const CListCore&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->m_data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->m_data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->m_data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->m_data; }

    POSITION AddHead(const TYPE& newElement) {
        return InsertNode(nullptr, m_pNodeHead, newElement);
    }
    POSITION AddTail(const TYPE& newElement) {
        return InsertNode(m_pNodeTail, nullptr, newElement);
    }

    TYPE RemoveHead() { return TakeNode(NonEmpty(m_pNodeHead)); }
    TYPE RemoveTail() { return TakeNode(NonEmpty(m_pNodeTail)); }
    void RemoveAll() {
        while (m_pNodeHead)
            TakeNode(m_pNodeHead);
    }
    // Exchanges the whole contents with other's; no node is copied and positions stay valid.
    void Swap(CListCore& other) noexcept {
        std::swap(m_pNodeHead, other.m_pNodeHead);
        std::swap(m_pNodeTail, other.m_pNodeTail);
        std::swap(m_nCount, other.m_nCount);
        std::swap(m_pNodeKept, other.m_pNodeKept);
        std::swap(m_nKeptIndex, other.m_nKeptIndex);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, &CNode::m_pNext); }
    const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, &CNode::m_pNext); }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, &CNode::m_pPrev); }
    const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, &CNode::m_pPrev); }

    TYPE& GetAt(POSITION position) { return ToNode(position)->m_data; }
    const TYPE& GetAt(POSITION position) const { return ToNode(position)->m_data; }
    void SetAt(POSITION pos, const TYPE& newElement) { ToNode(pos)->m_data = newElement; }
    void RemoveAt(POSITION position) { TakeNode(ToNode(position)); }
    POSITION InsertBefore(POSITION position, const TYPE& newElement) {
        if (!position)
            return AddHead(newElement);
        CNode* pNode = ToNode(position);
        return InsertNode(pNode->m_pPrev, pNode, newElement);
    }
    POSITION InsertAfter(POSITION position, const TYPE& newElement) {
        if (!position)
            return AddTail(newElement);
        CNode* pNode = ToNode(position);
        return InsertNode(pNode, pNode->m_pNext, newElement);
    }

    // The first element equal to searchValue after startAfter (from the head when nullptr).
    POSITION Find(const TYPE& searchValue, POSITION startAfter = nullptr) const {
        CNode* pNode = startAfter ? ToNode(startAfter)->m_pNext : m_pNodeHead;
        for (; pNode; pNode = pNode->m_pNext) {
            if (pNode->m_data == searchValue)
                return ToPosition(pNode);
        }
        return nullptr;
    }
    // nullptr for an index outside the list.
    POSITION FindIndex(int nIndex) const {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* pNode = m_pNodeHead;
        int nAt = 0;
        if (m_nCount - 1 - nIndex < nIndex) {
            pNode = m_pNodeTail;
            nAt = m_nCount - 1;
        }
        if (m_pNodeKept && Distance(m_nKeptIndex, nIndex) < Distance(nAt, nIndex)) {
            pNode = m_pNodeKept;
            nAt = m_nKeptIndex;
        }
        for (; nAt < nIndex; ++nAt)
            pNode = pNode->m_pNext;
        for (; nAt > nIndex; --nAt)
            pNode = pNode->m_pPrev;
        m_pNodeKept = pNode;
        m_nKeptIndex = nIndex;
        return ToPosition(pNode);
    }

protected:
    // Copies the elements of another list to this one's head or tail, in their order.
    void AddHeadList(const CListCore& newList) {
        for (CNode* pNode = newList.m_pNodeTail; pNode; pNode = pNode->m_pPrev)
            AddHead(pNode->m_data);
    }
    void AddTailList(const CListCore& newList) {
        for (CNode* pNode = newList.m_pNodeHead; pNode; pNode = pNode->m_pNext)
            AddTail(pNode->m_data);
    }

private:
    struct CNode {
        CNode* m_pNext;
        CNode* m_pPrev;
        TYPE m_data;
    };

    static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static CNode* ToNode(POSITION position) {
        assert(position && "a list position is nullptr");
        return reinterpret_cast<CNode*>(position);
    }
    static int Distance(int nFrom, int nTo) { return nFrom < nTo ? nTo - nFrom : nFrom - nTo; }
    static CNode* NonEmpty(CNode* pNode) {
        assert(pNode && "the list is empty");
        return pNode;
    }

    POSITION InsertNode(CNode* pPrev, CNode* pNext, const TYPE& newElement) {
        void* pBlock = SmallBlockPool::Allocate(sizeof(CNode));
        CNode* pNode = new (pBlock) CNode{pNext, pPrev, newElement};
        (pPrev ? pPrev->m_pNext : m_pNodeHead) = pNode;
        (pNext ? pNext->m_pPrev : m_pNodeTail) = pNode;
        ++m_nCount;
        m_pNodeKept = nullptr;
        return ToPosition(pNode);
    }

    TYPE TakeNode(CNode* pNode) {
        (pNode->m_pPrev ? pNode->m_pPrev->m_pNext : m_pNodeHead) = pNode->m_pNext;
        (pNode->m_pNext ? pNode->m_pNext->m_pPrev : m_pNodeTail) = pNode->m_pPrev;
        --m_nCount;
        m_pNodeKept = nullptr;
        TYPE data = std::move(pNode->m_data);
        pNode->~CNode();
        SmallBlockPool::Free(pNode, sizeof(CNode));
        return data;
    }

    TYPE& Step(POSITION& rPosition, CNode* CNode::*pLink) const {
        CNode* pNode = ToNode(rPosition);
        rPosition = ToPosition(pNode->*pLink);
        return pNode->m_data;
    }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    // The node FindIndex found last and its index; forgotten whenever a node comes or goes.
    mutable CNode* m_pNodeKept = nullptr;
    mutable int m_nKeptIndex = 0;
};
