#pragma once
// The generated interface art pack in the open archives, as a profile holds
// it: one cached archive on disk (nested archives open from a disk file)
// whose members are the pack's loose files,
// "NEUTRAL.MIX" (the shell set), "SIDEC01.MIX" and "SIDEC02.MIX" (the
// sidebar set of each side with its "UI.INI"), and any extra files a test
// adds. The archive closes with the object.
//
//   UIArtFiles files;                                   // the pack
//   UIArtFiles files({{"SHORT.PAL", std::vector<uint8_t>(500)}});
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content_gen.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"

class UIArtFiles {
public:
    explicit UIArtFiles(const std::vector<MixMember>& extra = {})
    {
        content::FileList loose, neutral, first, second;
        std::string error;
        EXPECT_TRUE(content::Generate_UI_Art(loose, neutral, first, second, &error)) << error;
        const std::string ui = "[AdvancedCommandBar]\nButtonList=Deploy\n";
        std::vector<MixMember> members = extra;
        for (const content::GeneratedFile& file : loose) members.push_back({file.Name, file.Bytes});
        const auto pack = [&](const char* name, const content::FileList& files, bool with_ui) {
            std::vector<MixMember> inner;
            for (const content::GeneratedFile& file : files) inner.push_back({file.Name, file.Bytes});
            if (with_ui) inner.push_back({"UI.INI", std::vector<uint8_t>(ui.begin(), ui.end())});
            std::vector<uint8_t> image;
            EXPECT_TRUE(Build_Mix_Image(inner, {}, image));
            members.push_back({name, std::move(image)});
        };
        pack("NEUTRAL.MIX", neutral, false);
        pack("SIDEC01.MIX", first, true);
        pack("SIDEC02.MIX", second, true);
        const std::string path = Folder / "UIPACK.MIX";
        EXPECT_TRUE(Write_Mix_File(path.c_str(), members, {}));
        Archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);
        EXPECT_TRUE(Archive->Cache());
    }

    TempFolder Folder;
    std::unique_ptr<MixFileClass> Archive;
};
