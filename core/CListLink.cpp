/*
 * Implements an intrusive doubly linked list: each element carries its own next and previous
 * links, and the list keeps only the first element, the last element and a count. Adding an
 * element links it in without allocating. Extract unlinks an element and clears its links so it
 * can be added again, and Remove and RemoveAll go through Extract before deleting. Swap rewires
 * links in place, which lets Sort and InvertInsertOrder reorder elements without moving or copying
 * them.
 */
#include "core/CListLink.h"

#include <utility>

namespace varnolt {

// The base order reports every pair as equal, so Sort swaps nothing unless a derived class
// overrides COMPARE.
std::int32_t CListLinkObject::COMPARE(PCListLinkObject, std::int32_t) const { return 0; }

void CListLinkObject::Swap_NextPrev() { std::swap(pNext, pPrev); }

CListLink::~CListLink() { RemoveAll(); }

bool CListLink::AddInTail(PCListLinkObject pNew)
{
    // The element's own links are set before its neighbours change. When pLast is null the list
    // was empty, so the new element becomes the first as well.
    pNew->SetNext(nullptr);
    pNew->SetPrev(pLast);
    if (pLast)
        pLast->SetNext(pNew);
    else
        pFirst = pNew;
    pLast = pNew;
    ++dCount;
    return true;
}

bool CListLink::AddInHead(PCListLinkObject pNew)
{
    // Mirror of AddInTail: on an empty list the new element also becomes the last.
    pNew->SetPrev(nullptr);
    pNew->SetNext(pFirst);
    if (pFirst)
        pFirst->SetPrev(pNew);
    else
        pLast = pNew;
    pFirst = pNew;
    ++dCount;
    return true;
}

bool CListLink::Insert(PCListLinkObject pNew, PCListLinkObject pBefore)
{
    if (pBefore == nullptr) return AddInTail(pNew);
    if (pBefore == pFirst) return AddInHead(pNew);
    // Here pBefore is neither null nor the first element, so it has a previous element, pAfter.
    // pNew goes between pAfter and pBefore.
    PCListLinkObject pAfter = pBefore->GetPrev();
    pNew->SetPrev(pAfter);
    pNew->SetNext(pBefore);
    pAfter->SetNext(pNew);
    pBefore->SetPrev(pNew);
    ++dCount;
    return true;
}

bool CListLink::Extract(PCListLinkObject pDel)
{
    PCListLinkObject pBefore = pDel->GetPrev();
    PCListLinkObject pAfter = pDel->GetNext();
    // Only neighbours that exist are rewired, and a lone element leaves the list empty. Clearing
    // pDel's links afterwards lets a later add start from no stale neighbours.
    if (pDel == pFirst && pDel == pLast) {
        pFirst = nullptr;
        pLast = nullptr;
    } else if (pDel == pFirst) {
        pFirst = pAfter;
        pAfter->SetPrev(nullptr);
    } else if (pDel == pLast) {
        pLast = pBefore;
        pBefore->SetNext(nullptr);
    } else {
        pBefore->SetNext(pAfter);
        pAfter->SetPrev(pBefore);
    }
    pDel->SetPrev(nullptr);
    pDel->SetNext(nullptr);
    --dCount;
    return true;
}

bool CListLink::Remove(PCListLinkObject pDel)
{
    // Remove is Extract followed by delete through the element's virtual destructor.
    Extract(pDel);
    delete pDel;
    return true;
}

void CListLink::RemoveAll()
{
    PCListLinkObject p = pFirst;
    while (p) {
        // The next element must be read first, because Remove clears p's links and then destroys
        // p.
        PCListLinkObject pNextOne = p->GetNext();
        Remove(p);
        p = pNextOne;
    }
    dCount = 0;
}

void CListLink::Swap(PCListLinkObject pA, PCListLinkObject pB)
{
    if (pA == pB) return;
    const PCListLinkObject aPrev = pA->GetPrev();
    const PCListLinkObject aNext = pA->GetNext();
    const PCListLinkObject bPrev = pB->GetPrev();
    const PCListLinkObject bNext = pB->GetNext();

    // Adjacent elements need their own cases. In the general branch, pA->SetPrev(bPrev) would make
    // A its own predecessor when bPrev is A. Example: X A B Y becomes X B A Y.
    if (aNext == pB) { // ... A- A B B+ ...
        pA->SetPrev(pB);
        pA->SetNext(bNext);
        pB->SetPrev(aPrev);
        pB->SetNext(pA);
        if (aPrev) aPrev->SetNext(pB);
        if (bNext) bNext->SetPrev(pA);
    } else if (bNext == pA) { // ... B- B A A+ ...
        pA->SetPrev(bPrev);
        pA->SetNext(pB);
        pB->SetPrev(pA);
        pB->SetNext(aNext);
        if (bPrev) bPrev->SetNext(pA);
        if (aNext) aNext->SetPrev(pB);
    } else {
        pA->SetPrev(bPrev);
        pA->SetNext(bNext);
        pB->SetPrev(aPrev);
        pB->SetNext(aNext);
        if (bPrev) bPrev->SetNext(pA);
        if (bNext) bNext->SetPrev(pA);
        if (aPrev) aPrev->SetNext(pB);
        if (aNext) aNext->SetPrev(pB);
    }

    // The ends are corrected after rewiring. If A was first and B last, both ends are exchanged.
    if (pFirst == pA)
        pFirst = pB;
    else if (pFirst == pB)
        pFirst = pA;
    if (pLast == pA)
        pLast = pB;
    else if (pLast == pB)
        pLast = pA;
}

void CListLink::Sort(bool bIncreasing, std::int32_t dField)
{
    for (PCListLinkObject p = pFirst; p; p = p->GetNext()) {
        for (PCListLinkObject q = p->GetNext(); q; q = q->GetNext()) {
            // Each p is compared with every later q, and a swap puts q into p's place, as in a
            // selection sort.
            const std::int32_t c = p->COMPARE(q, dField);
            if ((c < 0 && bIncreasing) || (c > 0 && !bIncreasing)) {
                Swap(p, q);
                // p keeps naming the element now at p's old place; the inner walk goes on
                // after q's old place, where p now stands.
                std::swap(p, q);
            }
        }
    }
}

void CListLink::InvertInsertOrder()
{
    // Example: for A B C, A's links become prev B and next null, so GetPrev moves on to B and then
    // C. Exchanging the ends then gives C B A.
    for (PCListLinkObject p = pFirst; p; p = p->GetPrev()) { // GetPrev: links already swapped
        p->Swap_NextPrev();
    }
    std::swap(pFirst, pLast);
}

} // namespace varnolt
