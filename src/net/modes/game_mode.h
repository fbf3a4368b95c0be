#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/vector.h"

class GameINIClass;

// A multiplayer game mode: its number and its own INI file. The registry
// holds the modes in ascending order of ID and owns them; it stays empty
// until the modes are read at start-up.
class MultiplayerGameMode {
public:
    MultiplayerGameMode(int32_t id, std::string ini_name);
    ~MultiplayerGameMode();

    // The registry, made on first use.
    static DynamicVectorClass<MultiplayerGameMode*>& Mode_List();
    static int32_t Mode_Count();
    // The first mode with that ID; null when none has it.
    static MultiplayerGameMode* Find_Mode(int32_t id);

    // The mode's INI, made on first use and loaded from ININame when that
    // file is there.
    GameINIClass* Get_INI();

    int32_t ID;
    std::string ININame;

private:
    std::unique_ptr<GameINIClass> INI;
};
