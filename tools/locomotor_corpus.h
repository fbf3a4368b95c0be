#pragma once
#include "corpus_writer.h"
#include "locomotion/locomotion.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"

// A locomotor's seed as its object saves it: class id, then record, from a
// fresh save.
inline CorpusWriter::Bytes Saved_Locomotor(ILocomotion* locomotor)
{
    SwizzleManager.Start_Save();
    ComPtr<IPersistStream> persist;
    locomotor->QueryInterface(IID_IPersistStream, persist.Put_Void());
    MemoryStream* stream = MemoryStream::Create();
    OleSaveToStream(persist.Get(), stream);
    CorpusWriter::Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}
