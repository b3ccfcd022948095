// The program's own array and linked lists.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "core/Types.h"

// The program's own array list. Count, capacity and indexes are 32 bits; the storage grows by 4
// entries when an add finds it full. Nothing is ever written outside the storage.
template <typename T> class List {
public:
    // Works as for qsort: it gets pointers to two entries and returns a negative, zero or positive
    // number. In a list of pointers the arguments are therefore pointers to pointers.
    typedef int (*Compare)(const void*, const void*);

    List() : count(0), capacity(0) {}
    virtual ~List() {}
    virtual T get(u32 index) = 0;
    virtual void add(T item) = 0;
    virtual void sort(Compare compare) = 0;
    virtual void remove(u32 index) = 0;

    u32 size() const { return count; }
    void setCapacity(u32 value) { capacity = value; }

protected:
    u32 count;
    u32 capacity;
};

// Owns its array but not what pointer entries point to; deleteWithEntries frees both.
template <typename T> class ArrayList : public List<T> {
public:
    explicit ArrayList(u32 initialCapacity = 4) : items(nullptr) {
        if (initialCapacity > 0) {
            items = new T[initialCapacity];
        }
        // The program's new can return null. Capacity counts only storage that exists, so after a
        // failure the next add tries to grow from 0.
        this->capacity = items ? initialCapacity : 0;
    }
    ~ArrayList() override { delete[] items; }

    // A member-wise copy would leave two lists deleting the same array.
    ArrayList(const ArrayList&) = delete;
    ArrayList& operator=(const ArrayList&) = delete;

    // An index at or beyond the count yields a default value.
    T get(u32 index) override {
        if (index >= this->count) {
            return T();
        }
        return items[index];
    }

    // When the storage cannot grow (no memory, or the count would wrap) the item is dropped.
    void add(T item) override {
        // With capacity 4, the fifth add finds count 4 and grows the storage to 8 first.
        if (this->count >= this->capacity && !grow()) {
            return;
        }
        items[this->count] = item;
        ++this->count;
    }

    void sort(typename List<T>::Compare compare) override {
        if (this->count < 2 || !compare) {
            return;
        }
        // qsort moves entries as raw bytes, which is valid only for trivially copyable types;
        // others need std::sort, which uses their own moves. Neither keeps equal entries in their
        // earlier order.
        if constexpr (std::is_trivially_copyable<T>::value) {
            qsort(items, this->count, sizeof(T), compare);
        } else {
            std::sort(items, items + this->count,
                      [compare](const T& a, const T& b) { return compare(&a, &b) < 0; });
        }
    }

    void remove(u32 index) override {
        if (index >= this->count) {
            return;
        }
        // Closes the gap and keeps the order: removing index 1 of 4 moves entries 2 and 3 down to
        // 1 and 2.
        for (u32 i = index + 1; i < this->count; ++i) {
            items[i - 1] = items[i];
        }
        --this->count;
        // Resets the vacated slot so that it keeps no copy of the last entry. A removed pointer's
        // target is not deleted.
        items[this->count] = T();
    }

    u32 getCapacity() const { return this->capacity; }

private:
    bool grow() {
        // Stops the 32-bit sum from wrapping: 0xFFFFFFFB can still grow to 0xFFFFFFFF, but
        // 0xFFFFFFFC would become 0.
        if (this->capacity > 0xFFFFFFFFu - 4) {
            return false;
        }
        u32 newCapacity = this->capacity + 4;
        T* fresh = new T[newCapacity];
        // The old array is untouched up to here, so a failed grow leaves the list as it was.
        if (!fresh) {
            return false;
        }
        for (u32 i = 0; i < this->count; ++i) {
            fresh[i] = items[i];
        }
        delete[] items;
        items = fresh;
        this->capacity = newCapacity;
        return true;
    }

    T* items;
};

// Walks a list it does not own. The size is read afresh at each isDone, so entries added during
// the walk are visited too. Removing the current entry moves the next one into its index, and a
// next() after that would skip it.
template <typename T> class ArrayListIterator {
public:
    ArrayListIterator(List<T>* target, u32 start = 0) : list(target), index(start) {}
    virtual ~ArrayListIterator() {}

    void first() { index = 0; }
    void next() { ++index; }
    bool isDone() const { return !list || index >= list->size(); }
    // Check isDone first: a null list counts as done, but here it would be dereferenced.
    T currentItem() const { return list->get(index); }

private:
    List<T>* list;
    u32 index;
};

// Doubly linked list with head and tail sentinels.
template <typename T> class LinkedList {
    struct Node {
        Node* next;
        Node* prev;
        T value;
        Node() : next(nullptr), prev(nullptr), value() {}
        explicit Node(const T& v) : next(nullptr), prev(nullptr), value(v) {}
        explicit Node(T&& v) : next(nullptr), prev(nullptr), value(std::move(v)) {}
    };

public:
    class Iterator {
    public:
        Iterator() : node(nullptr) {}
        explicit Iterator(Node* n) : node(n) {}

        T& operator*() const {
            // The tail sentinel has no next node, so end() and a default iterator land here. They
            // share one value that is reset at each access, so nothing written to it lasts.
            if (!node || !node->next) {
                static T none;
                none = T();
                return none;
            }
            return node->value;
        }
        T* operator->() const { return &**this; }
        Iterator& operator++() {
            // Stops at the tail: advancing end() leaves it at end().
            if (node && node->next) {
                node = node->next;
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return node == other.node; }
        bool operator!=(const Iterator& other) const { return node != other.node; }

    private:
        friend class LinkedList;
        Node* node;
    };

    // Both sentinels exist from the start, so each element has a neighbour on either side and
    // linking needs no null checks for the ends.
    LinkedList() : found(0), count(0), head(new Node()), tail(new Node()) { link(); }
    LinkedList(const LinkedList& other) : found(0), count(0), head(new Node()), tail(new Node()) {
        link();
        append(other);
    }
    LinkedList& operator=(const LinkedList& other) {
        // Without this test a self-assignment would clear the very elements it is about to copy.
        if (this != &other) {
            clear();
            append(other);
        }
        return *this;
    }
    // Takes the other list's nodes; the other list is left empty.
    LinkedList(LinkedList&& other) : found(0), count(0), head(new Node()), tail(new Node()) {
        // The fresh sentinels must be linked before the swap, because the other list receives them
        // and stays usable.
        link();
        swap(other);
    }
    LinkedList& operator=(LinkedList&& other) {
        if (this != &other) {
            // Cleared first, so that the other list gets bare sentinels and not this list's old
            // elements.
            clear();
            swap(other);
        }
        return *this;
    }
    ~LinkedList() {
        clear();
        delete head;
        delete tail;
    }

    void push_back(const T& value) { insertBefore(tail, value); }
    void push_back(T&& value) { insertBefore(tail, std::move(value)); }
    void add(const T& value) { push_back(value); }

    // Grows with default values up to the index when needed.
    T& operator[](u32 index) {
        // Index 3 on a list of one element adds three default values, making the count 4.
        while (count <= index) {
            u32 before = count;
            push_back(T());
            if (count == before) {
                return tail->value; // out of memory: the end sentinel's value, never a member
            }
        }
        // The walk starts on the head sentinel, so index 0 takes one step. Each access costs time
        // in proportion to the index.
        Node* n = head;
        for (u32 i = 0; i <= index; ++i) {
            n = n->next;
        }
        return n->value;
    }
    T& at(u32 index) { return (*this)[index]; }

    u32 size() const { return count; }
    bool empty() const { return count == 0; }
    // The result of the latest search, which both insert and remove run.
    u32 wasFound() const { return found; }

    Iterator begin() const { return Iterator(head->next); }
    Iterator end() const { return Iterator(tail); }
    Iterator beforeBegin() const { return Iterator(head); }
    // The last element, or end() when there is none.
    Iterator last() const { return Iterator(count ? tail->prev : tail); }

    // Inserts after the position, so beforeBegin() puts the value first; end() or a default
    // iterator appends it.
    Iterator insert(Iterator position, const T& value) {
        Node* at = position.node ? position.node : tail;
        if (at == tail) {
            insertBefore(tail, value);
        } else {
            insertBefore(at->next, value);
        }
        return Iterator(search(value));
    }

    // Removes only the first equal element; without a match the elements stay as they are.
    void remove(const T& value) {
        Node* n = search(value);
        if (n != tail) {
            unlink(n);
        }
    }

    T pop_front() {
        if (count == 0) {
            return T();
        }
        // Copied out before unlink deletes the node that holds it.
        T value = head->next->value;
        unlink(head->next);
        return value;
    }

    void clear() {
        while (count > 0) {
            unlink(head->next);
        }
    }

private:
    void link() {
        head->next = tail;
        tail->prev = head;
    }
    // The other list must not be this one: each push_back would add a node before the tail, and
    // the loop would never reach it.
    void append(const LinkedList& other) {
        for (Node* n = other.head->next; n != other.tail; n = n->next) {
            push_back(n->value);
        }
    }
    // Exchanges whole chains with their sentinels and counts; no element is copied or moved.
    void swap(LinkedList& other) {
        std::swap(head, other.head);
        std::swap(tail, other.tail);
        std::swap(count, other.count);
        std::swap(found, other.found);
    }
    template <typename V> void insertBefore(Node* before, V&& value) {
        Node* n = new Node(std::forward<V>(value));
        // On failure the count stays the same, which is how operator[] notices it.
        if (!n) {
            return;
        }
        // The new node takes over before->prev first, as the last step overwrites it. The node
        // passed as before may be the tail but never the head, which has no prev.
        n->prev = before->prev;
        n->next = before;
        before->prev->next = n;
        before->prev = n;
        ++count;
    }
    // Takes elements only: a sentinel lacks one of the two neighbours used here.
    void unlink(Node* n) {
        n->prev->next = n->next;
        n->next->prev = n->prev;
        delete n;
        --count;
    }
    // First element equal to the value, or the tail sentinel.
    Node* search(const T& value) {
        found = 0;
        for (Node* n = head->next; n != tail; n = n->next) {
            if (n->value == value) {
                found = 1;
                return n;
            }
        }
        return tail;
    }

    u32 found;
    u32 count;
    Node* head;
    Node* tail;
};

// Deletes every entry of the list, then the list.
template <typename T> void deleteWithEntries(List<T*>* list) {
    // Each pointer may be in the list only once, or it would be deleted twice; null entries do no
    // harm.
    if (list == nullptr) {
        return;
    }
    for (u32 i = 0; i < list->size(); ++i) {
        delete list->get(i);
    }
    // List's virtual destructor lets this free the ArrayList storage as well.
    delete list;
}
