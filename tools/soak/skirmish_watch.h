#pragma once
// What soak --skirmish watches of a game frame by frame, beyond its trail:
// each house's fate, its harvest by window, production and movement that
// stall, and its live-object counters against the objects themselves. It
// reads the game and never changes it, so a watched run plays as any other.
//
//   SkirmishWatch watch;
//   watch.Sample();                 // the state after set-up
//   while (...) { world.Frame(1); watch.Note_Frame(); }
//   watch.House_Text(house);        // " kills 3 losses 5 out playing ..."
//   watch.Winner();                 // "1" or "1+3" once one side is left
//
// Everything kept is keyed by house and object numbers, never addresses,
// so that its text is the same in every process.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/coordinate.h"

class HouseClass;

class SkirmishWatch {
public:
    // Frames of a harvest window; frames between the checks of refineries
    // and fields; frames between the counter samples.
    static constexpr int32_t WINDOW = 10000;
    static constexpr int32_t RESOURCE_PERIOD = 100;
    static constexpr int32_t COUNT_PERIOD = 1000;

    // After every frame: the frame's fates, holds and still vehicles, and
    // on its periods the harvest window's checks and the counters.
    void Note_Frame();
    // The counters of every house against its live objects now.
    void Sample();

    // The pairs a house's summary line ends with:
    //   kills K losses L out F|playing windows H[*],... alive B,V,I
    //   hold N[:TYPE@F] still N[:TYPE@F] counts ok|N:first
    // A window reads its harvest, with '*' when it was owed one: whole, and
    // at each check the house had a refinery and a field held resource; the
    // window under way is listed without '*'. alive counts buildings,
    // vehicles and infantry as the counters do. hold is the longest a factory
    // of the house kept a finished product, still the longest one of its
    // vehicles with a destination stood in one place without an order to
    // stand (the type, and the frame it ended or the last frame). counts is
    // the number of samples where a Cur* counter missed its live objects,
    // with the first miss ("F:units3/2").
    std::string House_Text(const HouseClass& house) const;
    // The houses left when all of them, one or more, are allies of each
    // other (passive houses aside), by place in Houses joined with '+';
    // empty while enemies remain.
    static std::string Winner();

private:
    struct Stretch {
        int32_t Frames = 0;
        std::string What;
    };
    struct Still {
        Coordinate Where;
        int32_t Destination = 0;
        int32_t Frames = 0;
    };
    struct Window {
        int32_t Harvested = 0;
        bool Owed = true;
    };
    struct Watch {
        int32_t Out = -1;
        // The harvest tally as the window under way began.
        int32_t TallyAtStart = 0;
        Window Current;
        std::vector<Window> Windows;
        Stretch Hold;
        Stretch Still;
        int32_t Misses = 0;
        std::string FirstMiss;
    };

    Watch& Of(const HouseClass& house);
    void Note_Holds();
    void Note_Still();
    void Note_Windows();

    std::map<int32_t, Watch> Houses_;
    // Per factory, and per vehicle, by object number.
    std::map<int32_t, int32_t> Holds;
    std::map<int32_t, Still> Stills;
};
