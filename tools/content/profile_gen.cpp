// Profiles: rules, art, theater and the profile's maps.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content_internal.h"

#ifndef CONTENT_WORLDS_DIR
#error "CONTENT_WORLDS_DIR names the folder of the standard worlds"
#endif

namespace content {
namespace {

constexpr const char* ProfileNames[] = {"tiny", "battle", "demo"};

struct ProfilePlan {
    const char* Name;
    const char* Rules;
    std::vector<const char*> Worlds;
};

const ProfilePlan* Plan_Of(const std::string& profile)
{
    static const ProfilePlan Plans[] = {
        {"tiny", "tiny", {"tiny"}},
        {"battle", "tiny", {"battle"}},
        {"demo", "demo", {"demo2", "demo4"}},
    };
    for (const ProfilePlan& plan : Plans) {
        if (profile == plan.Name) return &plan;
    }
    return nullptr;
}

}  // namespace

std::span<const char* const> Profile_Names()
{
    return ProfileNames;
}

std::string Standard_World(const std::string& name)
{
    for (const char* world : {"tiny", "battle", "demo2", "demo4"}) {
        if (name == world) {
            std::ifstream file(std::string(CONTENT_WORLDS_DIR) + "/" + name + ".world", std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            return text.str();
        }
    }
    return {};
}

bool Generate_Profile(const std::string& profile, FileList& out, std::string* error)
{
    out.clear();
    const ProfilePlan* plan = Plan_Of(profile);
    if (plan == nullptr) {
        if (error != nullptr) *error = "unknown profile '" + profile + "'";
        return false;
    }
    if (!Generate_Rules(plan->Rules, out, error) || !Generate_Art(plan->Rules, out, error) ||
        !Generate_Theater(out, error)) {
        return false;
    }
    for (const char* world : plan->Worlds) {
        const std::string text = Standard_World(world);
        if (text.empty()) {
            if (error != nullptr) *error = std::string("standard world '") + world + "' is missing";
            return false;
        }
        GeneratedFile map;
        std::string why;
        if (!Generate_World(text, map, &why, plan->Rules)) {
            if (error != nullptr) *error = std::string(world) + ".world: " + why;
            return false;
        }
        out.push_back(std::move(map));
    }
    Sort_Files(out);
    return true;
}

bool Generate_Profile_To_Folder(const std::string& profile, const std::string& folder, std::string* error)
{
    FileList files;
    if (!Generate_Profile(profile, files, error)) return false;
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    for (const GeneratedFile& file : files) {
        std::ofstream stream(folder + "/" + file.Name, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(file.Bytes.data()), std::streamsize(file.Bytes.size()));
        if (!stream) {
            if (error != nullptr) *error = "cannot write " + folder + "/" + file.Name;
            return false;
        }
    }
    return true;
}

}  // namespace content
