// The doubly linked list behind CObList and CStringList. A position is its node's index in the
// list node arena, which a search fills with millions of 16-byte nodes: it stays valid until
// its own element is removed, whatever else the list does. FindIndex starts from the head,
// the tail or the place it found last, whichever is nearest: a view asks for the first line it
// shows at every paint, and pays for how far it scrolled, not for how long the list is.
#pragma once

#include "core/ListNodeArena.h"
#include "core/Types.h"

#include <cassert>
#include <cstdint>
#include <new>
#include <utility>

template <class TYPE> class CListCore {
public:
    // The framework's block size is accepted and has no use here: all lists share the arena's
    // nodes instead of allocating per-list blocks.
    explicit CListCore(int /*nBlockSize*/ = 10) {}
    ~CListCore() { RemoveAll(); }
    CListCore(const CListCore&) = delete;
    CListCore& operator=(const CListCore&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Node(NonEmpty(m_nHead))->m_data; }
    const TYPE& GetHead() const { return Node(NonEmpty(m_nHead))->m_data; }
    TYPE& GetTail() { return Node(NonEmpty(m_nTail))->m_data; }
    const TYPE& GetTail() const { return Node(NonEmpty(m_nTail))->m_data; }

    POSITION AddHead(const TYPE& newElement) { return InsertNode(0, m_nHead, newElement); }
    POSITION AddTail(const TYPE& newElement) { return InsertNode(m_nTail, 0, newElement); }

    TYPE RemoveHead() { return TakeNode(NonEmpty(m_nHead)); }
    TYPE RemoveTail() { return TakeNode(NonEmpty(m_nTail)); }
    void RemoveAll() {
        while (m_nHead)
            TakeNode(m_nHead);
    }
    // Moves every element of other to this list's tail, in their order, and leaves other empty;
    // no node is copied and positions stay valid.
    void SpliceTail(CListCore& other) noexcept {
        if (!other.m_nHead)
            return;
        if (m_nTail) {
            Node(m_nTail)->m_nNext = other.m_nHead;
            Node(other.m_nHead)->m_nPrev = m_nTail;
        } else {
            m_nHead = other.m_nHead;
        }
        m_nTail = other.m_nTail;
        m_nCount += other.m_nCount;
        other.m_nHead = other.m_nTail = 0;
        other.m_nCount = 0;
        other.m_nKept = 0;
    }
    // Exchanges the whole contents with other's; no node is copied and positions stay valid.
    void Swap(CListCore& other) noexcept {
        std::swap(m_nHead, other.m_nHead);
        std::swap(m_nTail, other.m_nTail);
        std::swap(m_nCount, other.m_nCount);
        std::swap(m_nKept, other.m_nKept);
        std::swap(m_nKeptIndex, other.m_nKeptIndex);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_nHead); }
    POSITION GetTailPosition() const { return ToPosition(m_nTail); }
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, &CNode::m_nNext); }
    const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, &CNode::m_nNext); }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, &CNode::m_nPrev); }
    const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, &CNode::m_nPrev); }

    TYPE& GetAt(POSITION position) { return Node(ToIndex(position))->m_data; }
    const TYPE& GetAt(POSITION position) const { return Node(ToIndex(position))->m_data; }
    void SetAt(POSITION pos, const TYPE& newElement) { Node(ToIndex(pos))->m_data = newElement; }
    void RemoveAt(POSITION position) { TakeNode(ToIndex(position)); }
    POSITION InsertBefore(POSITION position, const TYPE& newElement) {
        if (!position)
            return AddHead(newElement);
        const std::uint32_t nNode = ToIndex(position);
        return InsertNode(Node(nNode)->m_nPrev, nNode, newElement);
    }
    POSITION InsertAfter(POSITION position, const TYPE& newElement) {
        if (!position)
            return AddTail(newElement);
        const std::uint32_t nNode = ToIndex(position);
        return InsertNode(nNode, Node(nNode)->m_nNext, newElement);
    }

    // The first element equal to searchValue after startAfter (from the head when nullptr).
    POSITION Find(const TYPE& searchValue, POSITION startAfter = nullptr) const {
        std::uint32_t nNode = startAfter ? Node(ToIndex(startAfter))->m_nNext : m_nHead;
        for (; nNode; nNode = Node(nNode)->m_nNext) {
            if (Node(nNode)->m_data == searchValue)
                return ToPosition(nNode);
        }
        return nullptr;
    }
    // nullptr for an index outside the list.
    POSITION FindIndex(int nIndex) const {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        std::uint32_t nNode = m_nHead;
        int nAt = 0;
        if (m_nCount - 1 - nIndex < nIndex) {
            nNode = m_nTail;
            nAt = m_nCount - 1;
        }
        if (m_nKept && Distance(m_nKeptIndex, nIndex) < Distance(nAt, nIndex)) {
            nNode = m_nKept;
            nAt = m_nKeptIndex;
        }
        for (; nAt < nIndex; ++nAt)
            nNode = Node(nNode)->m_nNext;
        for (; nAt > nIndex; --nAt)
            nNode = Node(nNode)->m_nPrev;
        m_nKept = nNode;
        m_nKeptIndex = nIndex;
        return ToPosition(nNode);
    }

protected:
    // Copies the elements of another list to this one's head or tail, in their order.
    void AddHeadList(const CListCore& newList) {
        for (std::uint32_t nNode = newList.m_nTail; nNode; nNode = Node(nNode)->m_nPrev)
            AddHead(Node(nNode)->m_data);
    }
    void AddTailList(const CListCore& newList) {
        for (std::uint32_t nNode = newList.m_nHead; nNode; nNode = Node(nNode)->m_nNext)
            AddTail(Node(nNode)->m_data);
    }

private:
    // Links are arena indices, 0 for none.
    struct CNode {
        std::uint32_t m_nNext;
        std::uint32_t m_nPrev;
        TYPE m_data;
    };
    static_assert(sizeof(CNode) == ListNodeArena::NODE_SIZE, "a list node takes 16 bytes");

    static CNode* Node(std::uint32_t nNode) {
        return static_cast<CNode*>(ListNodeArena::At(nNode));
    }
    static POSITION ToPosition(std::uint32_t nNode) {
        return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(nNode));
    }
    static std::uint32_t ToIndex(POSITION position) {
        assert(position && "a list position is nullptr");
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(position));
    }
    static int Distance(int nFrom, int nTo) { return nFrom < nTo ? nTo - nFrom : nFrom - nTo; }
    static std::uint32_t NonEmpty(std::uint32_t nNode) {
        assert(nNode && "the list is empty");
        return nNode;
    }

    POSITION InsertNode(std::uint32_t nPrev, std::uint32_t nNext, const TYPE& newElement) {
        const std::uint32_t nNode = ListNodeArena::Allocate();
        new (Node(nNode)) CNode{nNext, nPrev, newElement};
        (nPrev ? Node(nPrev)->m_nNext : m_nHead) = nNode;
        (nNext ? Node(nNext)->m_nPrev : m_nTail) = nNode;
        ++m_nCount;
        m_nKept = 0;
        return ToPosition(nNode);
    }

    TYPE TakeNode(std::uint32_t nNode) {
        CNode* pNode = Node(nNode);
        (pNode->m_nPrev ? Node(pNode->m_nPrev)->m_nNext : m_nHead) = pNode->m_nNext;
        (pNode->m_nNext ? Node(pNode->m_nNext)->m_nPrev : m_nTail) = pNode->m_nPrev;
        --m_nCount;
        m_nKept = 0;
        TYPE data = std::move(pNode->m_data);
        pNode->~CNode();
        ListNodeArena::Free(nNode);
        return data;
    }

    TYPE& Step(POSITION& rPosition, std::uint32_t CNode::*pLink) const {
        CNode* pNode = Node(ToIndex(rPosition));
        rPosition = ToPosition(pNode->*pLink);
        return pNode->m_data;
    }

    std::uint32_t m_nHead = 0;
    std::uint32_t m_nTail = 0;
    int m_nCount = 0;
    // The node FindIndex found last and its index; forgotten whenever a node comes or goes.
    mutable std::uint32_t m_nKept = 0;
    mutable int m_nKeptIndex = 0;
};
