/*
 * Runs periodic callbacks, one thread per event, and counts requests for a timer period.
 * timeSetEvent starts the thread and enters the event in the registry under an id; timeKillEvent
 * takes it out, asks the thread to quit and waits for it. In manual mode the thread waits for
 * Step_Timer_Event instead of the clock, and the two sides meet through a pair of step counters.
 * The registry's mutex guards the list of events, while each event's own mutex guards its quit and
 * step state.
 */
#include "platform/win32/mm_timer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The fields down to Manual are set before the thread starts and stay fixed, so they are read
// without Guard. Guard covers Quit, Exited and the step counters.
struct TimerEvent {
    uint32_t Id = 0;
    uint32_t Period = 0;
    LPTIMECALLBACK Callback = nullptr;
    uintptr_t User = 0;
    bool Manual = false;

    std::mutex Guard;
    std::condition_variable Wake;
    std::condition_variable Stepped;
    bool Quit = false;
    bool Exited = false;
    uint64_t StepsAsked = 0;
    uint64_t StepsDone = 0;
    std::thread Thread;
};

struct TimerRegistry {
    std::mutex RegistryGuard;
    std::map<uint32_t, std::shared_ptr<TimerEvent>> Events;
    uint32_t NextId = 1;
    bool ManualEvents = false;
    bool RefuseEvents = false;

    std::mutex PeriodGuard;
    std::map<uint32_t, uint32_t> PeriodRequests;
};

// Made on first use and never destroyed: global objects elsewhere raise and
// restore the timer period while they are constructed and destroyed.
TimerRegistry& Registry()
{
    static TimerRegistry* const registry = new TimerRegistry;
    return *registry;
}

void Run_Event(const std::shared_ptr<TimerEvent>& event)
{
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(event->Period);
    auto next = clock::now() + period;
    std::unique_lock<std::mutex> lock(event->Guard);
    for (;;) {
        if (event->Manual) {
            event->Wake.wait(lock, [&] { return event->Quit || event->StepsAsked > event->StepsDone; });
        } else {
            // Returns at the deadline or as soon as Quit is set; other wake-ups go back to
            // waiting.
            event->Wake.wait_until(lock, next, [&] { return event->Quit; });
        }
        if (event->Quit) {
            break;
        }
        // Guard is released during the callback, so the callback may kill its own event and other
        // threads can set Quit meanwhile.
        lock.unlock();
        event->Callback(event->Id, 0, event->User, 0, 0);
        lock.lock();
        if (event->Manual) {
            ++event->StepsDone;
            event->Stepped.notify_all();
        } else {
            // A call that came late is not made up for.
            next += period;
            const auto now = clock::now();
            // With a period of 10 and a deadline of 100, a call that ends at 135 moves the
            // deadline to 110, which has passed, so the next one is 145.
            if (next < now) {
                next = now + period;
            }
        }
    }
    // Releases a stepper whose call will no longer be made.
    event->Exited = true;
    event->Stepped.notify_all();
}

std::shared_ptr<TimerEvent> Find_Event(uint32_t id)
{
    std::lock_guard<std::mutex> lock(Registry().RegistryGuard);
    const auto found = Registry().Events.find(id);
    // The shared pointer returned keeps the event alive even if it is killed and leaves the
    // registry right after.
    return found != Registry().Events.end() ? found->second : nullptr;
}

}  // namespace

uint32_t timeSetEvent(uint32_t delay, uint32_t /*resolution*/, LPTIMECALLBACK callback, uintptr_t user,
                      uint32_t flags)
{
    if (callback == nullptr || delay < TIMER_PERIOD_MIN || delay > TIMER_PERIOD_MAX ||
        (flags & TIME_PERIODIC) == 0) {
        return 0;
    }
    auto event = std::make_shared<TimerEvent>();
    event->Period = delay;
    event->Callback = callback;
    event->User = user;
    // Held until the event is in the map: a callback that runs at once and kills its own event has
    // to wait here, and then finds the entry.
    std::lock_guard<std::mutex> lock(Registry().RegistryGuard);
    if (Registry().RefuseEvents) {
        return 0;
    }
    event->Manual = Registry().ManualEvents;
    // Ids are never 0 and never one in use.
    do {
        event->Id = Registry().NextId++;
    } while (event->Id == 0 || Registry().Events.count(event->Id) != 0);
    try {
        // The thread holds its own reference, so the event outlives its registry entry until
        // Run_Event returns.
        event->Thread = std::thread(Run_Event, event);
    } catch (const std::system_error&) {
        return 0;
    }
    Registry().Events[event->Id] = event;
    return event->Id;
}

uint32_t timeKillEvent(uint32_t id)
{
    std::shared_ptr<TimerEvent> event;
    {
        std::lock_guard<std::mutex> lock(Registry().RegistryGuard);
        const auto found = Registry().Events.find(id);
        if (found == Registry().Events.end()) {
            return TIMERR_NOCANDO;
        }
        event = found->second;
        // Taken out first, so a second kill of the same id gets TIMERR_NOCANDO and just one caller
        // joins the thread. The registry lock is dropped before the join, because a running
        // callback may need it.
        Registry().Events.erase(found);
    }
    {
        std::lock_guard<std::mutex> lock(event->Guard);
        // Set under Guard, so it cannot fall between the thread's test of Quit and its sleep,
        // where the notification would be lost.
        event->Quit = true;
    }
    event->Wake.notify_all();
    if (event->Thread.get_id() == std::this_thread::get_id()) {
        // Killed from its own callback: the thread ends when the call returns.
        event->Thread.detach();
    } else {
        event->Thread.join();
    }
    return TIMERR_NOERROR;
}

uint32_t timeBeginPeriod(uint32_t period)
{
    if (period < TIMER_PERIOD_MIN || period > TIMER_PERIOD_MAX) {
        return TIMERR_NOCANDO;
    }
    std::lock_guard<std::mutex> lock(Registry().PeriodGuard);
    ++Registry().PeriodRequests[period];
    return TIMERR_NOERROR;
}

uint32_t timeEndPeriod(uint32_t period)
{
    std::lock_guard<std::mutex> lock(Registry().PeriodGuard);
    const auto found = Registry().PeriodRequests.find(period);
    if (found == Registry().PeriodRequests.end()) {
        return TIMERR_NOCANDO;
    }
    // Dropping the entry at zero makes a surplus end fail with TIMERR_NOCANDO.
    if (--found->second == 0) {
        Registry().PeriodRequests.erase(found);
    }
    return TIMERR_NOERROR;
}

uint32_t Timer_Period_Requests()
{
    std::lock_guard<std::mutex> lock(Registry().PeriodGuard);
    uint32_t count = 0;
    for (const auto& entry : Registry().PeriodRequests) {
        count += entry.second;
    }
    return count;
}

void Set_Timer_Events_Manual(bool manual)
{
    std::lock_guard<std::mutex> lock(Registry().RegistryGuard);
    Registry().ManualEvents = manual;
}

void Set_Timer_Events_Refused(bool refused)
{
    std::lock_guard<std::mutex> lock(Registry().RegistryGuard);
    Registry().RefuseEvents = refused;
}

bool Step_Timer_Event(uint32_t id)
{
    const std::shared_ptr<TimerEvent> event = Find_Event(id);
    if (event == nullptr || !event->Manual) {
        return false;
    }
    std::unique_lock<std::mutex> lock(event->Guard);
    // A step asked from the event's own callback would wait for itself to finish.
    if (event->Quit || event->Thread.get_id() == std::this_thread::get_id()) {
        return false;
    }
    // Each caller waits for its own number: with 3 steps done, two callers at once get targets 4
    // and 5.
    const uint64_t target = ++event->StepsAsked;
    event->Wake.notify_all();
    event->Stepped.wait(lock, [&] { return event->Exited || event->StepsDone >= target; });
    // False if the event was killed before this step's call was made.
    return event->StepsDone >= target;
}

uint32_t Timer_Event_Count()
{
    std::lock_guard<std::mutex> lock(Registry().RegistryGuard);
    return uint32_t(Registry().Events.size());
}
