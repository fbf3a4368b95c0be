/*
 * Drops references; fetch_sub returns the prior count, so 1 means the last.
 */
#include "foundation/ref_counted.h"

bool ReferenceCounted::Query(int32_t) const
{
    return false;
}

void ReferenceCounted::Release()
{
    if (RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}
