#pragma once
// The shape shared by the fuzz targets over a scenario section of objects:
// any bytes as scenario INI text, read onto the tiny world (either cell
// form, by the first byte's low bit). No half-made object stays: every
// object read has a type and a house, is on the map and in the ID index,
// passes the target's own checks, and there are no more of them than
// lines. The section is written out again, and every object goes with no
// trace.
#include <cstddef>
#include <cstdint>

#include "app/class_factories.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "objects/core/target.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

inline TestWorld& Scenario_Lines_World()
{
    static TestWorld world("tiny");
    static const bool ready = (Check(world.Loaded()), Register_Class_Factories(), true);
    (void)ready;
    return world;
}

// `List` is the objects' global list; `written_all` says whether every
// object read is written back (a building's fence sections are not).
template <class Object, class List>
void Run_Scenario_Lines(const uint8_t* data, std::size_t size, List& list, bool written_all,
                        void (*check)(const Object&))
{
    Scenario_Lines_World();
    if (size == 0) {
        return;
    }
    NewINIFormat = (data[0] & 1) != 0 ? 4 : 3;
    GameINIClass ini;
    BufferStraw straw(data + 1, static_cast<int32_t>(size - 1));
    ini.Load_Straw(straw, false, false);

    const int32_t before = list.Count();
    const int32_t technos = Technos.Count();
    Object::Read_INI(ini);
    // Objects that live on in others (an installed upgrade) go now.
    Delete_Dead_Objects();
    Check(list.Count() - before <= ini.Entry_Count(Object::SECTION));
    for (int32_t i = before; i < list.Count(); ++i) {
        const Object* const object = list[i];
        Check(object->Type != nullptr && object->Owner != nullptr && !object->InLimbo && object->IsActive);
        Check(TargetIndex.Fetch_Index(object->ID) == object);
        check(*object);
    }
    GameINIClass written;
    Object::Write_INI(written);
    const int32_t lines = written.Entry_Count(Object::SECTION);
    Check(written_all ? lines == list.Count() : lines <= list.Count());

    while (list.Count() > before) {
        Object* const object = list[list.Count() - 1];
        object->Remove_From_Map();
        delete object;
    }
    Check(Technos.Count() == technos);
}
