#pragma once

#include <string>
#include <vector>

namespace kova {

// The words of what a screen reader hears: runs of characters between blanks.
inline int wordCount(const std::vector<std::string>& lines) {
    int count = 0;
    for (const std::string& line : lines) {
        bool inWord = false;
        for (const char c : line) {
            if (c != ' ' && !inWord) ++count;
            inWord = c != ' ';
        }
    }
    return count;
}

}  // namespace kova
