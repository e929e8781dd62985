// The debug log: one sink for every line the game writes. Tests read the lines; the
// simulator can echo them; nothing reaches the player.
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace engine {

class Log {
public:
    static constexpr std::size_t kKept = 4096;

    void write(std::string line) {
        if (echo) echo(line);
        ++written_;
        lines_.push_back(std::move(line));
        if (lines_.size() > kKept) lines_.pop_front();
    }
    const std::deque<std::string>& lines() const { return lines_; }
    std::size_t written() const { return written_; }
    bool contains(const std::string& line) const {
        for (auto& l : lines_)
            if (l == line) return true;
        return false;
    }
    void clear() { lines_.clear(); }

    std::function<void(const std::string&)> echo;

private:
    std::deque<std::string> lines_;
    std::size_t written_ = 0;
};

}  // namespace engine
