#pragma once
// The load of a concrete foot class's saved record.
#include <cstdint>

#include "objects/core/foot.h"
#include "objects/core/save_stream.h"
#include "objects/core/target.h"

// Reads the foot part, then the class's own fields (`fields` reads them from
// the LoadStream it is handed), and lists the object in TargetIndex under
// the saved ID. A failed read, or a saved ID that another object holds
// (two objects would answer to one ID), undoes the fix-ups it queued and
// calls `forget` to clear the pointer fields it read; the object keeps its
// own ID and stays out of TargetIndex. The foot part's failure comes back
// unchanged.
template <class Foot, class Fields, class Forget>
HRESULT Load_Foot_Record(Foot& object, IStream* stream, Fields fields, Forget forget)
{
    const int32_t own_id = object.ID;
    TargetIndex.Remove_Index(object.ID);
    const FixupMark mark;
    if (const HRESULT result = object.FootClass::Load(stream); FAILED(result)) {
        return result;
    }
    LoadStream in(stream);
    fields(in);
    const bool taken = TargetIndex.Fetch_Index(object.ID) != nullptr;
    if (FAILED(in.Result()) || taken) {
        mark.Undo();
        forget();
        if (taken) {
            object.ID = own_id;
            return E_FAIL;
        }
        return in.Result();
    }
    TargetIndex.Add_Index(object.ID, &object);
    return S_OK;
}
