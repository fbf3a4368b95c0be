// Writes seed inputs for the drive and ship locomotor load target:
//   make_drive_corpus <corpus folder>
// fills <corpus folder>/drive_load_fuzz/ with locomotors as an object saves
// them (class id, then record): a drive locomotor standing, one on a
// two-cell track past its intermediate cell with a slope change under way,
// a ship on the factory exit track, a ship carrying a drive locomotor, and
// two records in a row.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/ship_locomotion.h"
#include "locomotion/tracks.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;

template <class T>
ComPtr<ILocomotion> Made()
{
    return ComPtr<ILocomotion>(static_cast<ILocomotion*>(new T));
}

DriveLocomotionClass& Drive_Of(const ComPtr<ILocomotion>& held)
{
    return static_cast<DriveLocomotionClass&>(*held.Get());
}

Bytes Saved(ILocomotion* locomotor)
{
    SwizzleManager.Start_Save();
    ComPtr<IPersistStream> persist;
    locomotor->QueryInterface(IID_IPersistStream, persist.Put_Void());
    MemoryStream* stream = MemoryStream::Create();
    OleSaveToStream(persist.Get(), stream);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    ComPtr<ILocomotion> standing = Made<DriveLocomotionClass>();
    seeds.push_back(Saved(standing.Get()));

    ComPtr<ILocomotion> driving = Made<DriveLocomotionClass>();
    DriveLocomotionClass& drive = Drive_Of(driving);
    drive.Destination = Coordinate(12 * 256 + 128, 3 * 256 + 128, 0);
    drive.HeadTo = Coordinate(10 * 256 + 128, 5 * 256 + 128, 0);
    drive.IsDriving = true;
    drive.TrackNumber = Track_Number(0, 1);
    drive.TrackIndex = 30;
    drive.SpeedAccum = 5;
    drive.TargetSpeed = 0.75;
    drive.PreviousSlope = 0;
    drive.CurrentSlope = 3;
    drive.SlopeTransitionLength = 3;
    drive.SlopeTimer.Start(3);
    seeds.push_back(Saved(driving.Get()));

    ComPtr<ILocomotion> leaving = Made<ShipLocomotionClass>();
    Drive_Of(leaving).TrackNumber = TRACK_FACTORY_EXIT;
    Drive_Of(leaving).TrackIndex = Track_End_Index(TRACK_FACTORY_EXIT);
    Drive_Of(leaving).Forbid_Piggyback_End();
    seeds.push_back(Saved(leaving.Get()));

    ComPtr<ILocomotion> carrier = Made<ShipLocomotionClass>();
    Drive_Of(carrier).Begin_Piggyback(standing.Get());
    seeds.push_back(Saved(carrier.Get()));

    Bytes two = seeds[1];
    two.insert(two.end(), seeds[3].begin(), seeds[3].end());
    seeds.push_back(two);
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_drive_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_drive_corpus");
    maker.Save_Seeds(argv[1], "drive_load_fuzz", Seeds());
    return maker.Status();
}
