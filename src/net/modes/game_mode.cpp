#include "net/modes/game_mode.h"

#include <new>
#include <utility>

#include "io/file/game_file.h"
#include "io/text/game_ini.h"

MultiplayerGameMode::MultiplayerGameMode(int32_t id, std::string ini_name)
    : ID(id)
    , ININame(std::move(ini_name))
{
}

MultiplayerGameMode::~MultiplayerGameMode() = default;

DynamicVectorClass<MultiplayerGameMode*>& MultiplayerGameMode::Mode_List()
{
    static DynamicVectorClass<MultiplayerGameMode*> modes;
    return modes;
}

int32_t MultiplayerGameMode::Mode_Count()
{
    return Mode_List().Count();
}

MultiplayerGameMode* MultiplayerGameMode::Find_Mode(int32_t id)
{
    DynamicVectorClass<MultiplayerGameMode*>& modes = Mode_List();
    for (int32_t i = 0; i < modes.Count(); ++i) {
        if (modes[i]->ID == id) {
            return modes[i];
        }
    }
    return nullptr;
}

GameINIClass* MultiplayerGameMode::Get_INI()
{
    if (INI == nullptr) {
        INI.reset(new (std::nothrow) GameINIClass);
        if (INI == nullptr) {
            return nullptr;
        }
        GameFileClass file(ININame.c_str());
        if (file.Is_Available()) {
            INI->Load(file, false, false);
        }
    }
    return INI.get();
}
