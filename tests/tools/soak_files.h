#pragma once
// Reading the soak's trails and summaries back.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string Read_Text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The 1-based number of the first line where b differs from a; 0 when equal.
inline size_t First_Difference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
            return i + 1;
        }
    }
    return 0;
}
