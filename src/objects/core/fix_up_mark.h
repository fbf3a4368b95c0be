#pragma once
// What a load leaves behind when it fails, and the checks that fail it.
#include <cstdint>

#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"

// What a load has asked of the fix-up manager so far; a failed load takes
// it back, so that nothing read may stand for an object of the game.
class FixUpMark {
public:
    FixUpMark()
        : Requests(SwizzleManager.Requests.Count())
        , Registrations(SwizzleManager.Registrations.Count())
    {
    }

    // The stream's result; on failure the requests and announcements since
    // the mark go, and `clear` empties the pointers read.
    template <class Clear>
    HRESULT Finish(const LoadStream& in, Clear clear) const
    {
        if (SUCCEEDED(in.Result())) {
            return S_OK;
        }
        while (SwizzleManager.Requests.Count() > Requests) {
            SwizzleManager.Requests.Delete(SwizzleManager.Requests.Count() - 1);
        }
        while (SwizzleManager.Registrations.Count() > Registrations) {
            SwizzleManager.Registrations.Delete(SwizzleManager.Registrations.Count() - 1);
        }
        clear();
        return in.Result();
    }

private:
    int32_t Requests;
    int32_t Registrations;
};

// A count of entries that a record holds in place: on loading, a value
// outside 0..maximum fails the stream.
inline void Transfer_Count(SaveStream& out, const int32_t& count, int32_t)
{
    out.Write(count);
}
inline void Transfer_Count(LoadStream& in, int32_t& count, int32_t maximum)
{
    in.Read_Count(count, maximum);
}
