#pragma once
// Reading the soak's trails and summaries back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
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

inline std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// A number from the environment; the fallback when it is unset or empty.
inline int32_t From_Environment(const char* name, int32_t fallback)
{
    const char* const text = std::getenv(name);
    return text != nullptr && *text != '\0' ? int32_t(std::strtol(text, nullptr, 10)) : fallback;
}

// A skirmish summary's house line as its pairs: "yard 1 nodes ... counts ok"
// after "house I NAME KIND STATE".
inline std::map<std::string, std::string> House_Values(const std::vector<std::string>& words)
{
    std::map<std::string, std::string> value;
    for (size_t i = 5; i + 1 < words.size(); i += 2) {
        value[words[i]] = words[i + 1];
    }
    return value;
}
