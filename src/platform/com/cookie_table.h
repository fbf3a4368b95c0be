#pragma once
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/com/com.h"

// Objects entered under class ids, each named by a cookie (never 0), kept
// in entry order. Callers hold Lock around every other call. A table of
// this kind is made on first use and never destroyed, so that an entry
// revoked by a global's destructor still finds it.
class CookieTable {
public:
    struct Entry {
        uint32_t Cookie;
        CLSID ClassID;
        IUnknown* Object;
        // The table holds a reference on the object.
        bool Counted;
    };

    // The earliest entry under the class id; null when there is none.
    const Entry* Find(const CLSID& class_id) const
    {
        const auto found = std::find_if(Entries.begin(), Entries.end(),
                                        [&](const Entry& entry) { return entry.ClassID == class_id; });
        return found != Entries.end() ? &*found : nullptr;
    }
    // The new entry's cookie.
    uint32_t Add(const CLSID& class_id, IUnknown* object, bool counted)
    {
        LastCookie = LastCookie + 1 != 0 ? LastCookie + 1 : 1;
        Entries.push_back({LastCookie, class_id, object, counted});
        return LastCookie;
    }
    // Removes the entry of the cookie into `taken`; false when there is none.
    bool Take(uint32_t cookie, Entry& taken)
    {
        const auto found =
            std::find_if(Entries.begin(), Entries.end(), [&](const Entry& entry) { return entry.Cookie == cookie; });
        if (found == Entries.end()) {
            return false;
        }
        taken = *found;
        Entries.erase(found);
        return true;
    }

    std::mutex Lock;

private:
    std::vector<Entry> Entries;
    uint32_t LastCookie = 0;
};
