#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace bastrel {

// The names of a list in one block: where each begins, then their bytes one after another. A
// list of a million names is one allocation, made without being written first, filled in
// place by several threads at once and freed at once.
class NameList {
public:
    NameList() = default;
    ~NameList();
    NameList(const std::vector<std::string>& names);  // NOLINT: a list is its names
    NameList(std::initializer_list<std::string_view> names);

    NameList(NameList&& other) noexcept;
    NameList& operator=(NameList&& other) noexcept;
    NameList(const NameList& other);
    NameList& operator=(const NameList& other);

    // Room for `count` names of `bytes` bytes in all, for a maker that writes them in place:
    // the name at index i goes to writableBytes() + start i, and writableStarts()[i] is that
    // start, with writableStarts()[count] == bytes. Throws std::length_error beyond 4 GiB.
    // The block comes from the resource, which must outlive the list.
    static NameList withRoomFor(
        std::size_t count, std::size_t bytes,
        std::pmr::memory_resource* memory = std::pmr::new_delete_resource());
    char* writableBytes() { return bytes_; }
    std::uint32_t* writableStarts() { return starts_; }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](std::size_t index) const {
        return {bytes_ + starts_[index], starts_[index + 1] - starts_[index]};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[count_ - 1]; }
    std::vector<std::string> toStrings() const;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const NameList* list, std::size_t index) : list_(list), index_(index) {}
        std::string_view operator*() const { return (*list_)[index_]; }
        std::string_view operator[](difference_type offset) const {
            return (*list_)[index_ + static_cast<std::size_t>(offset)];
        }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const const_iterator before = *this;
            ++index_;
            return before;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            const const_iterator before = *this;
            --index_;
            return before;
        }
        const_iterator& operator+=(difference_type offset) {
            index_ += static_cast<std::size_t>(offset);
            return *this;
        }
        const_iterator& operator-=(difference_type offset) {
            index_ -= static_cast<std::size_t>(offset);
            return *this;
        }
        friend const_iterator operator+(const_iterator at, difference_type offset) {
            return at += offset;
        }
        friend const_iterator operator+(difference_type offset, const_iterator at) {
            return at += offset;
        }
        friend const_iterator operator-(const_iterator at, difference_type offset) {
            return at -= offset;
        }
        friend difference_type operator-(const const_iterator& l, const const_iterator& r) {
            return static_cast<difference_type>(l.index_) - static_cast<difference_type>(r.index_);
        }
        friend bool operator==(const const_iterator& l, const const_iterator& r) {
            return l.index_ == r.index_;
        }
        friend auto operator<=>(const const_iterator& l, const const_iterator& r) {
            return l.index_ <=> r.index_;
        }

    private:
        const NameList* list_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

    friend bool operator==(const NameList& left, const NameList& right);
    friend bool operator==(const NameList& left, const std::vector<std::string>& right);

private:
    void release();

    std::pmr::memory_resource* memory_ = nullptr;
    void* block_ = nullptr;
    std::size_t blockSize_ = 0;
    std::size_t count_ = 0;
    std::uint32_t* starts_ = nullptr;  // count_ + 1 of them, where there are names
    char* bytes_ = nullptr;
};

}  // namespace bastrel
