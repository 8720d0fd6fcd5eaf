#pragma once

#include <cstdint>

namespace varnolt {

class CListLinkObject;

/// A position in a CListLink: a stable handle to one element while it is linked into a list.
/// Positions serve as iterators and as lasting selections (the selected survey, say). Here a
/// position is the element's own address, so it stays valid until the element is removed.
using PCListLinkObject = CListLinkObject*;

/// Base class of every element of a CListLink. The element carries the links to its
/// neighbours; an element belongs to at most one list at a time.
class CListLinkObject {
public:
    CListLinkObject() = default;
    CListLinkObject(const CListLinkObject&) = delete;
    CListLinkObject& operator=(const CListLinkObject&) = delete;
    virtual ~CListLinkObject() = default;

    /// Orders this element against pOther by the field that dField selects: negative, zero or
    /// positive. The base treats all elements as equal, so sorting keeps their order.
    virtual std::int32_t COMPARE(PCListLinkObject pOther, std::int32_t dField) const;

    PCListLinkObject GetNext() const { return pNext; }
    PCListLinkObject GetPrev() const { return pPrev; }
    void SetNext(PCListLinkObject p) { pNext = p; }
    void SetPrev(PCListLinkObject p) { pPrev = p; }
    /// Exchanges the two links (used when the list reverses its order).
    void Swap_NextPrev();

private:
    PCListLinkObject pNext = nullptr;
    PCListLinkObject pPrev = nullptr;
};

/// The owning doubly linked list. Every element linked into it belongs to it: Remove and
/// RemoveAll destroy elements, Extract hands one back to the caller. No operation allocates.
///
/// The list trusts its callers: positions passed to it belong to this list, or, for the adding
/// operations, to no list at all.
class CListLink {
public:
    CListLink() = default;
    CListLink(const CListLink&) = delete;
    CListLink& operator=(const CListLink&) = delete;
    ~CListLink();

    bool IsEmpty() const { return pFirst == nullptr; }
    PCListLinkObject First() const { return pFirst; }
    PCListLinkObject Last() const { return pLast; }
    /// The neighbours of a position; none for none.
    PCListLinkObject Next(PCListLinkObject pAt) const { return pAt ? pAt->GetNext() : nullptr; }
    PCListLinkObject Prev(PCListLinkObject pAt) const { return pAt ? pAt->GetPrev() : nullptr; }

    /// Link an unlinked element (taking ownership of it) after the last, before the first, or
    /// before pBefore (none: at the end). Always true.
    bool AddInTail(PCListLinkObject pNew);
    bool AddInHead(PCListLinkObject pNew);
    bool Insert(PCListLinkObject pNew, PCListLinkObject pBefore);

    /// Unlinks pDel and gives its ownership back to the caller. Always true.
    bool Extract(PCListLinkObject pDel);
    /// Unlinks and destroys pDel; the position is invalid afterwards. Always true.
    bool Remove(PCListLinkObject pDel);
    /// Destroys every element.
    void RemoveAll();

    /// Exchanges the places of two elements of this list.
    void Swap(PCListLinkObject pA, PCListLinkObject pB);
    /// Exchange sort by COMPARE(dField); elements that compare equal keep their order.
    void Sort(bool bIncreasing, std::int32_t dField);
    /// Reverses the order of the elements.
    void InvertInsertOrder();

    /// The element at a position as its own class (the caller knows what the list holds).
    template <class T>
    static T* At(PCListLinkObject pAt)
    {
        return static_cast<T*>(pAt);
    }

    /// Number of elements; owners read it directly as the element count.
    std::int32_t dCount = 0;

private:
    PCListLinkObject pFirst = nullptr;
    PCListLinkObject pLast = nullptr;
};

} // namespace varnolt
