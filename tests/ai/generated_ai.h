#pragma once
// The AI definitions the content generator writes for a rules profile.
#include <string>

#include "content/content_gen.h"

// The text of the profile's AI.INI; empty, with `error`, when the rules are
// not generated or hold none.
inline std::string Generated_AI_Text(const char* profile, std::string& error)
{
    content::FileList files;
    if (!content::Generate_Rules(profile, files, &error)) {
        return {};
    }
    for (const content::GeneratedFile& file : files) {
        if (file.Name == "AI.INI") {
            return std::string(file.Bytes.begin(), file.Bytes.end());
        }
    }
    error = std::string("no AI.INI in the rules of ") + profile;
    return {};
}
