// The debug log: one sink for every line the game writes. Tests read the lines; the
// simulator can echo them; nothing reaches the player.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Pool.h"

namespace engine {

class Log {
public:
    static constexpr std::size_t kKept = 4096;
    static constexpr std::size_t kUsualLine = 96;

    // The lines kept, oldest first. Once the log holds all it keeps, a new line takes the
    // place of the oldest and reuses its memory, so writing costs no heap memory.
    class Lines {
    public:
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        std::string_view operator[](std::size_t i) const { return ring_[(head_ + i) % kKept]; }
        std::string_view front() const { return (*this)[0]; }
        std::string_view back() const { return (*this)[count_ - 1]; }

        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::string_view;
            using difference_type = std::ptrdiff_t;
            using pointer = const std::string_view*;
            using reference = const std::string_view&;
            iterator() = default;
            iterator(const Lines* lines, std::size_t i) : lines_(lines), i_(i) {}
            // A view of the line, valid until the iterator moves on.
            const std::string_view& operator*() const {
                line_ = (*lines_)[i_];
                return line_;
            }
            iterator& operator++() {
                ++i_;
                return *this;
            }
            iterator operator++(int) {
                iterator was = *this;
                ++i_;
                return was;
            }
            bool operator==(const iterator& o) const { return i_ == o.i_; }

        private:
            const Lines* lines_ = nullptr;
            std::size_t i_ = 0;
            mutable std::string_view line_;
        };
        iterator begin() const { return {this, 0}; }
        iterator end() const { return {this, count_}; }

    private:
        friend class Log;
        using Text = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;
        std::vector<Text> ring_;  // kept after a clear, for the lines to come
        std::size_t head_ = 0;    // the oldest line's place once the ring is full
        std::size_t count_ = 0;
    };

    void write(std::string_view line) {
        ++written_;
        Lines& l = lines_;
        std::size_t at;
        if (l.count_ < kKept) {
            at = l.count_++;
        } else {
            at = l.head_;
            l.head_ = (l.head_ + 1) % kKept;
        }
        if (l.ring_.empty()) l.ring_.reserve(kKept);  // once: a full log's room
        if (at >= l.ring_.size()) {
            // Each place in the ring takes room for a usual line once: the lines that come
            // round to it later (a tap's short word, then a position) fit without growing it.
            l.ring_.emplace_back();
            l.ring_.back().reserve(kUsualLine);
        }
        l.ring_[at].assign(line);
        if (echo) {
            echoed_.assign(line);
            echo(echoed_);
        }
    }
    // A line of two parts ("Loading Ad: " and the unit), joined in memory kept for it.
    void write(std::string_view head, std::string_view tail) {
        joined_.assign(head).append(tail);
        write(std::string_view(joined_));
    }
    // Makes the ring's room for a full log at once, so that writing lines never takes
    // memory (the engine does this when it loads a scene).
    void prepare() {
        Lines& l = lines_;
        if (l.ring_.size() == kKept) return;
        l.ring_.reserve(kKept);
        while (l.ring_.size() < kKept) {
            l.ring_.emplace_back();
            l.ring_.back().reserve(kUsualLine);
        }
    }
    const Lines& lines() const { return lines_; }
    std::size_t written() const { return written_; }
    bool contains(std::string_view line) const {
        for (std::string_view l : lines_)
            if (l == line) return true;
        return false;
    }
    void clear() {
        lines_.count_ = 0;
        lines_.head_ = 0;
    }

    std::function<void(const std::string&)> echo;

private:
    Lines lines_;
    std::string echoed_;  // the line handed to the echo, its memory kept
    std::string joined_;  // a line of two parts, its memory kept
    std::size_t written_ = 0;
};

}  // namespace engine
