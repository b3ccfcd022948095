// The doubly linked list of the document model's objects and arrays: both end sentinels live in the list
// itself, and freed nodes are kept for the next node of the same kind instead of going back to the heap
// (a report builds and drops many rows of the same shape).
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "core/Types.h"

namespace json {

template <typename T> class NodeList {
    struct Link {
        Link* next;
        Link* prev;
    };
    struct Node : Link {
        explicit Node(const T& v) : Link{nullptr, nullptr}, value(v) {}
        explicit Node(T&& v) : Link{nullptr, nullptr}, value(std::move(v)) {}
        // Null when memory runs out, as the global allocation.
        static void* operator new(std::size_t size) {
            if (spare != nullptr) {
                Link* reused = spare;
                spare = reused->next;
                return reused;
            }
            return ::operator new(size);
        }
        static void operator delete(void* memory) {
            if (memory != nullptr) {
                Link* kept = static_cast<Link*>(memory);
                kept->next = spare;
                spare = kept;
            }
        }
        T value;
    };

public:
    class Iterator {
    public:
        Iterator() : node(nullptr) {}

        // The end sentinel (or no node) reads as a default value.
        T& operator*() const {
            if (!node || !node->next) {
                return none();
            }
            return static_cast<Node*>(node)->value;
        }
        T* operator->() const { return &**this; }
        Iterator& operator++() {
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
        friend class NodeList;
        explicit Iterator(Link* n) : node(n) {}
        Link* node;
    };

    NodeList() : count(0) { link(); }
    NodeList(const NodeList& other) : count(0) {
        link();
        append(other);
    }
    NodeList& operator=(const NodeList& other) {
        if (this != &other) {
            clear();
            append(other);
        }
        return *this;
    }
    // Takes the other list's nodes; the other list is left empty.
    NodeList(NodeList&& other) : count(0) {
        link();
        take(other);
    }
    NodeList& operator=(NodeList&& other) {
        if (this != &other) {
            clear();
            take(other);
        }
        return *this;
    }
    ~NodeList() { clear(); }

    void push_back(const T& value) { insertBefore(&tail, value); }
    void push_back(T&& value) { insertBefore(&tail, std::move(value)); }
    // Inserts after the position (at the end for the end); the inserted element, or the end when memory
    // ran out.
    Iterator insertAfter(Iterator position, const T& value) {
        Link* at = position.node && position.node != &tail ? position.node->next : &tail;
        return Iterator(insertBefore(at, value));
    }

    // Grows with default values up to the index when needed.
    T& operator[](u32 index) {
        while (count <= index) {
            u32 before = count;
            push_back(T());
            if (count == before) {
                return none(); // out of memory
            }
        }
        Link* n = head.next;
        for (u32 i = 0; i < index; ++i) {
            n = n->next;
        }
        return static_cast<Node*>(n)->value;
    }

    u32 size() const { return count; }
    bool empty() const { return count == 0; }
    Iterator begin() const { return Iterator(head.next); }
    Iterator end() const { return Iterator(const_cast<Link*>(&tail)); }
    // The last element, or end() when there is none.
    Iterator last() const { return count ? Iterator(tail.prev) : end(); }

    void clear() {
        Link* n = head.next;
        while (n != &tail) {
            Link* next = n->next;
            delete static_cast<Node*>(n);
            n = next;
        }
        count = 0;
        link();
    }

private:
    static T& none() {
        static T value;
        value = T();
        return value;
    }
    void link() {
        head.next = &tail;
        head.prev = nullptr;
        tail.next = nullptr;
        tail.prev = &head;
    }
    void append(const NodeList& other) {
        for (Link* n = other.head.next; n != &other.tail; n = n->next) {
            push_back(static_cast<Node*>(n)->value);
        }
    }
    void take(NodeList& other) {
        if (other.count == 0) {
            return;
        }
        head.next = other.head.next;
        head.next->prev = &head;
        tail.prev = other.tail.prev;
        tail.prev->next = &tail;
        count = other.count;
        other.count = 0;
        other.link();
    }
    // The new node, or the position when memory ran out.
    template <typename V> Link* insertBefore(Link* before, V&& value) {
        Node* n = new Node(std::forward<V>(value));
        if (!n) {
            return before;
        }
        n->prev = before->prev;
        n->next = before;
        before->prev->next = n;
        before->prev = n;
        ++count;
        return n;
    }

    static inline Link* spare = nullptr;

    u32 count;
    Link head;
    Link tail;
};

} // namespace json
