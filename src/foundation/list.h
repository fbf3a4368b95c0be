#pragma once

#include <type_traits>

class GenericList;

// Node of an intrusive doubly linked list.  Both links are null while the
// node is in no list; a node with both links set is a real member (the
// list's two sentinels each have only one).  A node leaves its list when it
// is destroyed.  Copying a node copies none of its links.
class GenericNode {
public:
    GenericNode() = default;
    GenericNode(const GenericNode&) {}
    GenericNode& operator=(const GenericNode&) { return *this; }
    virtual ~GenericNode() { Unlink(); }

    // Takes a linked node out of its list (its neighbours are joined) and
    // clears its links; does nothing for a node in no list or a sentinel.
    void Unlink();

    bool Is_Valid() const { return NextNode != nullptr && PrevNode != nullptr; }

    // Raw neighbours, sentinels included.
    GenericNode* Next() const { return NextNode; }
    GenericNode* Prev() const { return PrevNode; }

    // Neighbours that are real members, or null at either end.
    GenericNode* Next_Valid() const { return NextNode != nullptr && NextNode->Is_Valid() ? NextNode : nullptr; }
    GenericNode* Prev_Valid() const { return PrevNode != nullptr && PrevNode->Is_Valid() ? PrevNode : nullptr; }

protected:
    GenericNode* NextNode = nullptr;
    GenericNode* PrevNode = nullptr;

private:
    friend class GenericList;

    // Puts `node` right after this one, taking it out of any list first.
    void Link_After(GenericNode& node);
};

// Intrusive list with a first and a last sentinel.  It never owns its nodes:
// the destructor unlinks every node without deleting it.  A list cannot be
// copied or moved since its members point at its sentinels.
class GenericList {
public:
    GenericList();
    GenericList(const GenericList&) = delete;
    GenericList& operator=(const GenericList&) = delete;
    virtual ~GenericList();

    // First and last real members, or null for an empty list.
    GenericNode* First_Valid() const { return FirstNode.Next_Valid(); }
    GenericNode* Last_Valid() const { return LastNode.Prev_Valid(); }

    bool Is_Empty() const { return First_Valid() == nullptr; }

    // Appends after the last real member (moving the node from any list it
    // was in).
    void Add_Tail(GenericNode& node);

    // Unlinks every member without deleting it.
    void Unlink_All();

protected:
    GenericNode FirstNode;
    GenericNode LastNode;
};

template <class T>
class List;

// Typed node: T is a pointer to the class that derives from Node<T>.
template <class T>
class Node : public GenericNode {
    static_assert(std::is_pointer_v<T>, "Node<T> takes the pointer type of the deriving class");

public:
    T Next() const { return Cast(GenericNode::Next_Valid()); }
    T Prev() const { return Cast(GenericNode::Prev_Valid()); }

private:
    static T Cast(GenericNode* node) { return node != nullptr ? static_cast<T>(node) : nullptr; }
};

// Typed list of Node<T> members; walk it with
// for (T item = list.First(); item != nullptr; item = item->Next()).
template <class T>
class List : public GenericList {
    static_assert(std::is_pointer_v<T>, "List<T> takes the pointer type of the member class");

public:
    T First() const { return Cast(First_Valid()); }
    T Last() const { return Cast(Last_Valid()); }

    void Add_Tail(T node) { GenericList::Add_Tail(*node); }

private:
    static T Cast(GenericNode* node) { return node != nullptr ? static_cast<T>(node) : nullptr; }
};
