// The program's own small containers.
//
// zvList: a doubly linked list whose nodes come from blocks of a fixed number
// of nodes and are reused through a free chain; blocks are released only when
// the list becomes empty. Nodes never move, so a node (and the element in it)
// stays valid until that node is removed.
//
// zvArray: a growable array with an explicit size, capacity and grow step.
//
// Both take the element type and the type in which elements are passed in.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include <wx/object.h>
#include <wx/string.h>

namespace zv_detail {

// Assigns a passed-in value to a stored element. A null wide C string
// stored into a text element gives an empty text.
template <class T, class A>
inline void AssignElement(T& to, A&& from)
{
    to = std::forward<A>(from);
}

inline void AssignElement(wxString& to, const wchar_t* from)
{
    if (from)
        to = from;
    else
        to.clear();
}

inline void AssignElement(wxString& to, wchar_t* from)
{
    AssignElement(to, static_cast<const wchar_t*>(from));
}

} // namespace zv_detail

template <class T, class ARG = const T&>
class zvList : public wxObject {
public:
    class Node {
    public:
        T& GetData() { return *reinterpret_cast<T*>(&storage_); }
        const T& GetData() const { return *reinterpret_cast<const T*>(&storage_); }
        Node* GetNext() const { return next_; }
        Node* GetPrevious() const { return prev_; }

    private:
        friend class zvList;
        Node* next_ = nullptr;
        Node* prev_ = nullptr;
        typename std::aligned_storage<sizeof(T), alignof(T)>::type storage_;
    };

    explicit zvList(int blockSize = 10) : blockSize_(blockSize > 0 ? blockSize : 1) {}
    ~zvList() override { Clear(); }
    zvList(const zvList&) = delete;
    zvList& operator=(const zvList&) = delete;

    // Appends a copy of the element at the tail; the new node.
    Node* Append(ARG element)
    {
        Node* node = Take();
        node->prev_ = tail_;
        node->next_ = nullptr;
        if (tail_)
            tail_->next_ = node;
        else
            head_ = node;
        tail_ = node;
        Fill(node, element);
        return node;
    }

    // Inserts a copy of the element at the head; the new node.
    Node* Prepend(ARG element)
    {
        Node* node = Take();
        node->prev_ = nullptr;
        node->next_ = head_;
        if (head_)
            head_->prev_ = node;
        else
            tail_ = node;
        head_ = node;
        Fill(node, element);
        return node;
    }

    // Unlinks a node of this list and frees it.
    void RemoveAt(Node* node)
    {
        Unlink(node);
        FreeNode(node);
    }
    // The same under the name the key map uses.
    void Remove(Node* node) { RemoveAt(node); }

    // Takes a node out of the chain without freeing it.
    void Unlink(Node* node)
    {
        if (node == head_)
            head_ = node->next_;
        else
            node->prev_->next_ = node->next_;
        if (node == tail_)
            tail_ = node->prev_;
        else
            node->next_->prev_ = node->prev_;
    }

    // For a node already unlinked: destroys its element and puts it on the
    // free chain; the last one releases every block.
    void FreeNode(Node* node)
    {
        node->GetData().~T();
        node->prev_ = nullptr;
        node->next_ = free_;
        free_ = node;
        if (--count_ == 0)
            Clear();
    }

    // Destroys every element and releases every block.
    void Clear()
    {
        for (Node* n = head_; n; n = n->next_)
            n->GetData().~T();
        head_ = tail_ = free_ = nullptr;
        count_ = 0;
        while (blocks_) {
            Block* older = blocks_->next;
            blocks_->~Block();
            ::operator delete(static_cast<void*>(blocks_));
            blocks_ = older;
        }
    }

    Node* GetFirst() const { return head_; }
    Node* GetLast() const { return tail_; }
    int GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // The node holding the element at this address, or null.
    Node* FindNode(const T* element) const
    {
        for (Node* n = head_; n; n = n->next_)
            if (&n->GetData() == element)
                return n;
        return nullptr;
    }

    // Stands in for an element where there is no node to answer with.
    T& Spare() { return spare_; }

    // Number of blocks held (for checks of the allocation pattern).
    int GetBlockCount() const
    {
        int n = 0;
        for (Block* b = blocks_; b; b = b->next)
            ++n;
        return n;
    }

private:
    // The link to the next older block, padded so that the nodes behind it
    // are aligned.
    struct alignas(alignof(Node) > alignof(void*) ? alignof(Node) : alignof(void*)) Block {
        Block* next;
        Node* Nodes() { return reinterpret_cast<Node*>(this + 1); }
    };

    Node* Take()
    {
        if (!free_) {
            void* raw = ::operator new(sizeof(Block) + sizeof(Node) * static_cast<size_t>(blockSize_));
            Block* block = ::new (raw) Block{blocks_};
            blocks_ = block;
            Node* nodes = block->Nodes();
            // Linked so that they are taken in address order.
            for (int i = blockSize_; i-- > 0;) {
                Node* node = ::new (static_cast<void*>(&nodes[i])) Node();
                node->next_ = free_;
                free_ = node;
            }
        }
        Node* node = free_;
        free_ = node->next_;
        return node;
    }

    void Fill(Node* node, ARG element)
    {
        ++count_;
        ::new (static_cast<void*>(&node->storage_)) T();
        zv_detail::AssignElement(node->GetData(), element);
    }

    T spare_{};
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
    Node* free_ = nullptr;
    Block* blocks_ = nullptr;
    int blockSize_;
};

template <class T, class ARG = const T&>
class zvArray : public wxObject {
public:
    zvArray() = default;
    ~zvArray() override { Release(); }
    zvArray(const zvArray&) = delete;
    zvArray& operator=(const zvArray&) = delete;

    int GetSize() const { return size_; }
    int GetCount() const { return size_; }
    int GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return size_ == 0; }

    T& operator[](int index) { return data_[index]; }
    const T& operator[](int index) const { return data_[index]; }
    // Out-of-range indexes answer the spare element.
    T& GetAt(int index) { return index >= 0 && index < size_ ? data_[index] : spare_; }

    // Sets the number of elements; a negative growStep keeps the grow step.
    void SetSize(int newSize, int growStep = -1)
    {
        if (newSize < 0)
            return;
        if (growStep >= 0)
            growStep_ = growStep;
        if (newSize == 0) {
            Release();
            return;
        }
        if (!data_) {
            const int cap = newSize > growStep_ ? newSize : growStep_;
            data_ = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(cap)));
            capacity_ = cap;
            for (int i = 0; i < newSize; ++i)
                ::new (static_cast<void*>(data_ + i)) T();
            size_ = newSize;
            return;
        }
        if (newSize <= capacity_) {
            for (int i = size_; i < newSize; ++i)
                ::new (static_cast<void*>(data_ + i)) T();
            for (int i = newSize; i < size_; ++i)
                data_[i].~T();
            size_ = newSize;
            return;
        }
        // Growth is a share of the current size, so appending n elements one
        // at a time costs O(n) in all.
        int step = size_ / 8;
        if (step < 4)
            step = 4;
        if (growStep_ > step)
            step = growStep_;
        long long wanted = static_cast<long long>(capacity_) + step;
        if (wanted < newSize)
            wanted = newSize;
        if (wanted > 0x7fffffffLL)
            wanted = 0x7fffffffLL;
        if (wanted < capacity_ || wanted < newSize)
            return;
        const int cap = static_cast<int>(wanted);
        T* fresh = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(cap)));
        for (int i = 0; i < size_; ++i) {
            ::new (static_cast<void*>(fresh + i)) T(std::move(data_[i]));
            data_[i].~T();
        }
        for (int i = size_; i < newSize; ++i)
            ::new (static_cast<void*>(fresh + i)) T();
        ::operator delete(static_cast<void*>(data_));
        data_ = fresh;
        capacity_ = cap;
        size_ = newSize;
    }

    // Appends the other array's elements; the old size.
    int Append(const zvArray& other)
    {
        const int old = size_;
        const int add = other.size_;
        if (add == 0)
            return old;
        SetSize(old + add);
        if (size_ != old + add)
            return old;
        for (int i = 0; i < add; ++i)
            data_[old + i] = other.data_[i];
        return old;
    }

    // Grows the array to hold index when needed, then stores the element.
    void SetAtGrow(int index, ARG element)
    {
        if (index < 0)
            return;
        if (index >= size_)
            SetSize(index + 1);
        if (index < size_)
            zv_detail::AssignElement(data_[index], element);
    }

    // Appends one element; its index.
    int Add(ARG element)
    {
        const int index = size_;
        SetAtGrow(index, element);
        return index;
    }

    void RemoveAll() { SetSize(0); }

private:
    void Release()
    {
        for (int i = 0; i < size_; ++i)
            data_[i].~T();
        ::operator delete(static_cast<void*>(data_));
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

    T spare_{};
    T* data_ = nullptr;
    int size_ = 0;
    int capacity_ = 0;
    int growStep_ = 0;
};
