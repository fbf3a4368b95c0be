// The player's reading: a frame step with its loop jump and loop cache,
// positioning for seeks and loops, and the loop and range entry points.
#include <algorithm>
#include <cstring>

#include "graphics/movie/vqa/vqa_player.h"
#include "graphics/movie/vqa/vqa_result.h"

namespace {

// The range in force: its first and last frame, the repeats left and the
// loop it plays; kept to be put back when a jump fails.
struct LoopRange {
    int32_t Start;
    int32_t End;
    int32_t Repeats;
    int32_t Loop;
};

LoopRange Range_Of(const VQAPlayer& player)
{
    return {player.RangeStart, player.RangeEnd, player.LoopRepeats, player.LoopNum};
}

void Set_Range(VQAPlayer& player, const LoopRange& range)
{
    player.RangeStart = range.Start;
    player.RangeEnd = range.End;
    player.LoopRepeats = range.Repeats;
    player.LoopNum = range.Loop;
}

}  // namespace

// The index is the distance from FirstFrame, so the buffers must lie in one array and a buffer
// keeps its entry however the Next links are followed. The clamp keeps a stray pointer within
// Info.
VQAFrameInfo& VQAPlayer::Info_Of(const VQAFrameBuffer* frame)
{
    const ptrdiff_t index = frame - FirstFrame;
    return Info[static_cast<size_t>(std::clamp<ptrdiff_t>(index, 0, static_cast<ptrdiff_t>(Info.size()) - 1))];
}

// Gives -1 for a frame outside the index, which callers use as "no such frame".
int64_t VQAPlayer::Frame_Offset(int32_t frame) const
{
    if (frame < 0 || frame >= static_cast<int32_t>(FrameIndex.size())) {
        return -1;
    }
    return VQA_Frame_Offset(FrameIndex[static_cast<size_t>(frame)]);
}

// A frame runs up to the start of the next one: offsets 1000 and 1600 give 600 bytes. The last
// frame has no successor, so its end is the size of the whole stream. Returns -1 if either end is
// unknown or the two are out of order.
int64_t VQAPlayer::Frame_Size(int32_t frame)
{
    const int64_t offset = Frame_Offset(frame);
    if (offset < 0) {
        return -1;
    }
    int64_t end = Frame_Offset(frame + 1);
    if (frame + 1 >= static_cast<int32_t>(FrameIndex.size())) {
        end = -1;
        if (Stream(VQA_STREAM_SIZE, reinterpret_cast<intptr_t>(&end), 0) != 0) {
            return -1;
        }
    }
    return end >= offset ? end - offset : -1;
}

// Sets only the loader's bookkeeping and does not move the file; callers pair it with File_Seek
// unless the frame comes from the cache. Clearing InFrame matters because Cache_Step and
// Loop_Check would otherwise treat the next read as the rest of a broken-off frame.
void VQAPlayer::Position_Loader(int32_t frame)
{
    FrameNum = frame;
    InFrame = false;
    ChunkPending = false;
    CacheFrame = false;
}

// True for frames that can be entered without reading the frames before them: frame 0 and, if
// LoopFlags allows it, each loop start.
bool VQAPlayer::Rebuild_Frame(int32_t frame) const
{
    if (frame == 0) {
        return true;
    }
    return (LoopFlags & 3) != 0 &&
           std::any_of(Loops.begin(), Loops.end(), [&](const VQALoop& loop) { return loop.Start == frame; });
}

int32_t VQAPlayer::Group_Of(int32_t frame) const
{
    if (GroupSize > 0) {
        return frame / GroupSize;
    }
    // Counts the starts at or before the frame, so the table must ascend. With starts 40 and 90,
    // frame 39 is in group 0, frame 40 in group 1 and frame 95 in group 2.
    return static_cast<int32_t>(std::upper_bound(GroupStarts.begin(), GroupStarts.end(), frame) - GroupStarts.begin());
}

int32_t VQAPlayer::Group_Start(int32_t group) const
{
    if (group <= 0) {
        return 0;
    }
    if (GroupSize > 0) {
        return group * GroupSize;
    }
    // Group 1 begins at entry 0, as group 0 has no entry. A group past the table starts at the
    // frame count, the end of the movie.
    return group - 1 < static_cast<int32_t>(GroupStarts.size()) ? GroupStarts[static_cast<size_t>(group - 1)]
                                                                 : Header.Frames;
}

// Only loaded frames hold on to a codebook; the slot pointer left in a freed buffer does not
// count. The walk is bounded by the buffer count, so it also ends when the links form a ring.
bool VQAPlayer::Slot_In_Use(const VQACodebookSlot* slot) const
{
    const VQAFrameBuffer* frame = FirstFrame;
    for (int32_t i = 0; frame != nullptr && i < FrameBufferCount; ++i, frame = frame->Next) {
        if ((frame->Flags & VQAFRM_LOADED) != 0 && frame->Codebook == slot) {
            return true;
        }
    }
    return false;
}

void VQAPlayer::Drop_Pieces()
{
    PiecesReceived = 0;
    PieceBytes = 0;
    PiecesCompressed = false;
}

// With keep_palette the load buffer keeps its palette flag and nothing else, so a palette read
// during a seek still goes out with the frame loaded there next.
void VQAPlayer::Free_Frames(bool keep_palette)
{
    VQAFrameBuffer* frame = FirstFrame;
    for (int32_t i = 0; frame != nullptr && i < FrameBufferCount; ++i, frame = frame->Next) {
        frame->Flags = keep_palette && frame == LoadBuffer ? frame->Flags & VQAFRM_PALETTE : 0;
    }
}

// Runs before each read and decides whether it comes from the file or the cache. The cache fills
// during the first pass of a loop: each frame is copied in from the file and then read from
// memory, and later passes find it there.
int32_t VQAPlayer::Cache_Step()
{
    CacheReading = false;
    // A range without a loop number, as VQA_SetLoopRange makes it, is not cached.
    if (Cache == nullptr || LoopNum < 0 || RangeStart < 0) {
        return VQAERR_NONE;
    }
    if (InFrame) {
        // A frame taken up again reads on where it stopped.
        CacheReading = CacheFrame;
        return VQAERR_NONE;
    }
    CacheFrame = false;
    const int32_t frame = FrameNum;
    if (frame == RangeStart && LoopNum != CacheLoop) {
        // Another loop with the same start keeps the bytes already cached; only its last cached
        // frame is worked out again.
        if (RangeStart != CacheFirst) {
            CacheFilled = 0;
            CacheBase = Frame_Offset(RangeStart);
        }
        CacheLoop = LoopNum;
        CacheFirst = RangeStart;
        CacheLast = RangeEnd;
        int64_t sum = 0;
        for (int32_t n = RangeStart; n <= RangeEnd; ++n) {
            const int64_t size = Frame_Size(n);
            sum += size;
            // Caches as many leading frames as fit. With room for 1000 bytes and frames 10, 11 and
            // 12 of 400 each, the third brings the sum to 1200, so CacheLast is 11. If even the
            // first does not fit, CacheLast falls below CacheFirst and nothing is cached.
            if (size < 0 || sum > CacheSize) {
                CacheLast = n - 1;
                break;
            }
        }
    }
    if (frame < CacheFirst || frame > CacheLast) {
        return VQAERR_NONE;
    }
    const int64_t offset = Frame_Offset(frame);
    const int64_t size = Frame_Size(frame);
    // Frames are only appended, so the cache stays one unbroken copy of the file from CacheBase.
    // CacheFilled grows only after a full read, which keeps a failed one out.
    if (offset >= 0 && offset == CacheBase + CacheFilled && size >= 0 && CacheFilled + size <= CacheSize) {
        if (!File_Seek(offset)) {
            return VQAERR_SEEK;
        }
        if (size > 0 && Stream(VQA_STREAM_READ, reinterpret_cast<intptr_t>(Cache + CacheFilled), size) != 0) {
            return VQAERR_READ;
        }
        CacheFilled += static_cast<int32_t>(size);
    }
    if (offset >= CacheBase && offset < CacheBase + CacheFilled) {
        CacheRead = static_cast<int32_t>(offset - CacheBase);
        CacheReading = true;
        CacheFrame = true;
    }
    return VQAERR_NONE;
}

int32_t VQAPlayer::Read_Frame(uint32_t skip)
{
    int32_t result = Cache_Step();
    if (result != VQAERR_NONE) {
        return result;
    }
    // Kept because Load_Frame moves LoadBuffer on when a frame is complete; a changed LoadBuffer
    // below is the sign that this buffer was filled.
    VQAFrameBuffer* target = LoadBuffer;
    result = Load_Frame(skip);
    CacheReading = false;
    if (result == VQAERR_NONE && target != nullptr && LoadBuffer != target) {
        VQAFrameInfo& info = Info_Of(target);
        info.Previous = LastLoaded;
        info.Loop = LoopNum;
        info.JumpFrom = -1;
        if (JumpNotice != 0) {
            target->Flags |= JumpNotice;
            // Only a real break in the frame order is noted. After frame 50 a jump to 20 sets
            // JumpFrom to 50, but a queued range that begins at 51 leaves it at -1.
            if (LastLoaded >= 0 && LastLoaded + 1 != target->FrameNum) {
                info.JumpFrom = LastLoaded;
            }
            JumpNotice = 0;
        }
        LastLoaded = target->FrameNum;
    }
    return result;
}

int32_t VQAPlayer::Load_Step(uint32_t skip)
{
    uint32_t extra = 0;
    if ((Config.Options & VQAOPT_LOOPS) != 0) {
        const int32_t result = Loop_Check(extra);
        if (result != VQAERR_NONE) {
            return result;
        }
    }
    const int32_t result = Read_Frame(skip | extra);
    // While a frame is unfinished JumpSkip stays, so that Loop_Check gives its remaining chunks
    // the same skip set.
    if (!InFrame) {
        JumpSkip = 0;
    }
    return result;
}

// Acts when the next frame to read lies past RangeEnd. A queued range takes over there even if the
// current one has repeats left. Otherwise LoopRepeats counts extra passes: a count of 2 plays the
// range three times and then runs on, and -1 is never counted down.
int32_t VQAPlayer::Loop_Check(uint32_t& extra)
{
    extra = 0;
    if (InFrame) {
        extra = JumpSkip;
        return VQAERR_NONE;
    }
    JumpSkip = 0;
    const bool queued = QueuedEnd >= 0;
    if (RangeStart < 0 || FrameNum <= RangeEnd || (!queued && LoopRepeats == 0)) {
        return VQAERR_NONE;
    }
    // Checked before anything is changed, so a later call can try the same jump again once a
    // buffer is free.
    if (LoadBuffer == nullptr || (LoadBuffer->Flags & VQAFRM_LOADED) != 0) {
        return VQAERR_NOBUFFER;
    }
    const LoopRange old = Range_Of(*this);
    const int32_t old_frame = FrameNum;
    if (queued) {
        Set_Range(*this, {QueuedStart, QueuedEnd, QueuedCount, QueuedLoop});
    } else if (LoopRepeats > 0) {
        --LoopRepeats;
    }
    // A queued range that starts at the very next frame needs no seek and just reads on.
    if (RangeStart != FrameNum) {
        int32_t result = VQAERR_NONE;
        bool stays = false;
        if (RangeStart >= StopFrame || (Has_Sound() && (Header.Flags & VQAHD_SEEKABLE_SOUND) == 0)) {
            result = VQAERR_SEEK;
        } else if (Header.ColorMode == VQA_COLOUR_8BIT && !Rebuild_Frame(RangeStart)) {
            // The palette comes first because this read moves the file and the loader, which
            // Seek_To_Frame then places for good.
            result = Load_Seek_Palette(RangeStart, false);
        }
        if (result == VQAERR_NONE) {
            result = Seek_To_Frame(RangeStart, false, false, stays);
        }
        // The queued range has not been cleared yet, so after this the jump can be tried again.
        if (result != VQAERR_NONE) {
            Set_Range(*this, old);
            Position_Loader(old_frame);
            File_Seek(Frame_Offset(old_frame));
            return result;
        }
        // Only the palette taken for the start frame stays.
        LoadBuffer->Flags &= VQAFRM_PALETTE;
        Position_Loader(RangeStart);
        JumpSkip = VQA_SKIP_LOOP_ENTRY | (stays ? uint32_t{VQA_SKIP_CODEBOOKS} : 0u);
    }
    if (queued) {
        QueuedStart = QueuedEnd = -1;
        QueuedLoop = -1;
        QueuedCount = 0;
    }
    JumpNotice = queued ? VQAFRM_QUEUED : VQAFRM_LOOPED;
    extra = JumpSkip;
    return VQAERR_NONE;
}

// Finds the last frame at or before the given one that carries a palette, or -1. The table must
// ascend: with entries 0, 30 and 75, frame 60 gives 30. Without a table the index flags are
// searched backwards.
int32_t VQAPlayer::Palette_Frame(int32_t frame) const
{
    int32_t found = -1;
    if (!PaletteFrames.empty()) {
        for (uint16_t start : PaletteFrames) {
            if (start > frame) {
                break;
            }
            found = start;
        }
    } else {
        for (int32_t n = std::min(frame, static_cast<int32_t>(FrameIndex.size()) - 1); n >= 0; --n) {
            if ((FrameIndex[static_cast<size_t>(n)] & VQA_INDEX_PALETTE) != 0) {
                found = n;
                break;
            }
        }
    }
    return found < static_cast<int32_t>(FrameIndex.size()) ? found : -1;
}

// Reads the palette frame with sound, pointers, pieces and codebooks skipped, leaving its palette
// in the load buffer. It leaves the loader away from the wanted frame, so a Seek_To_Frame must
// follow. No palette at all counts as success.
int32_t VQAPlayer::Load_Seek_Palette(int32_t frame, bool restart)
{
    const int32_t q = Palette_Frame(frame);
    if (q < 0) {
        return VQAERR_NONE;
    }
    if (!File_Seek(Frame_Offset(q))) {
        return VQAERR_SEEK;
    }
    if (restart) {
        ActiveSlot = FillSlot = StartSlot = FirstSlot;
        Drop_Pieces();
    }
    Position_Loader(q);
    return Read_Frame(VQA_SKIP_SOUND | VQA_SKIP_POINTERS | VQA_SKIP_PIECES | VQA_SKIP_CODEBOOKS);
}

// Brings codebooks and sound to the state that frame f needs and leaves the loader at f, which is
// not itself loaded for showing. A frame that rebuilds its codebook is entered directly; any other
// is reached by reading from s up to f - 1. On return, stays tells that the codebook in memory
// already serves f.
int32_t VQAPlayer::Seek_To_Frame(int32_t frame, bool reset_sound, bool prime, bool& stays)
{
    const int32_t f = frame;
    stays = false;
    int32_t s = f;
    int32_t e = f;
    int32_t g = 0;
    if (SlotCount > 1) {
        g = Group_Of(f);
        // The codebook of a group is gathered from pieces in the group before it, so reading
        // starts there. With groups of 8 and f = 20, g is 2, s is 8 and e is 15.
        s = g > 0 ? Group_Start(g - 1) : 0;
        e = g > 0 ? Group_Start(g) - 1 : -1;
        if (prime) {
            ActiveSlot = FillSlot = StartSlot = FirstSlot;
            Drop_Pieces();
        } else if (LastFrameRead >= 0 && Group_Of(LastFrameRead) == g) {
            // The codebook of the frame read last serves f as well.
            stays = true;
            ActiveSlot = Rebuild_Frame(LastFrameRead) ? ActiveSlot : StartSlot;
            FillSlot = ActiveSlot->Next;
            Drop_Pieces();
            s = e + 1;
        } else {
            // Taken before Drop_Pieces clears the count. The active slot may be filled over only
            // if no pieces were under way and no loaded frame still draws with it.
            const bool none = PiecesReceived == 0;
            Drop_Pieces();
            if (none && !Slot_In_Use(ActiveSlot)) {
                FillSlot = ActiveSlot;
            }
        }
    } else {
        stays = true;
    }

    int32_t sound_start = f;
    if (Has_Sound()) {
        const int64_t per_second = int64_t{SoundFormat.Bits / 8} * SoundFormat.Rate * SoundFormat.Channels;
        const int64_t per_frame = per_second / Header.FrameRate;
        int64_t preload = Header.SoundPreload;
        if (preload == 0 && (Header.Flags & VQAHD_SEEKABLE_SOUND) == 0) {
            preload = per_second / 2;
        }
        int64_t skip = 0;
        if (reset_sound && preload > 0 && per_frame > 0) {
            // Goes back by enough whole frames to cover the preload, and the surplus is skipped.
            // At 44100 bytes a second and 15 frames a second a frame has 2940 bytes; a preload of
            // 22050 needs 8 frames or 23520 bytes, so 1470 are skipped. Too near the start,
            // reading begins at frame 0 and the sound of the f frames before is skipped.
            const int64_t k = (preload + per_frame - 1) / per_frame;
            if (f - k < 0) {
                sound_start = 0;
                skip = int64_t{f} * per_frame;
            } else {
                sound_start = static_cast<int32_t>(f - k);
                skip = preload / per_frame * per_frame + per_frame - preload;
            }
            s = std::min(s, sound_start);
        }
        if (prime) {
            Ring.Clear();
            if (sound_start != 0) {
                Ring.Lead_Silence(static_cast<int32_t>(std::min<int64_t>(preload, Ring.Size())));
            }
        }
        if (reset_sound) {
            Ring.Set_Skip(skip);
        }
    }

    // The sound is stopped during a priming seek, so nothing would empty a full ring and waiting
    // for room would not end.
    PrimingSound = prime;
    int32_t result = VQAERR_NONE;
    if (Rebuild_Frame(f)) {
        // The frame rebuilds its codebook itself: read it alone.
        if (prime) {
            LoadBuffer->Flags = 0;
        }
        const bool books_stay = stays;
        // The new codebook goes into the fill slot, leaving the old one as it is.
        if (!stays) {
            ActiveSlot = FillSlot;
        }
        const bool from_cache = CacheFilled > 0 && CacheFirst == f;
        if (!from_cache && !File_Seek(Frame_Offset(f))) {
            result = VQAERR_SEEK;
        } else {
            Position_Loader(f);
            const bool ends_early = (Header.Flags & VQAHD_LOOP_ENTRY_ENDS) != 0;
            // Reads f once for its codebook alone; its picture is loaded by a later read of the
            // same frame. Frame 0 needs no such pass.
            if (f > 0 && !(books_stay && ends_early)) {
                result = Read_Frame(VQA_SKIP_SOUND | VQA_SKIP_POINTERS | (books_stay ? uint32_t{VQA_SKIP_CODEBOOKS} : 0u));
                // Without an early end the whole frame went by: back to its
                // start, so that its own chunks are read next.
                if (result == VQAERR_NONE && !ends_early && !from_cache && !File_Seek(Frame_Offset(f))) {
                    result = VQAERR_SEEK;
                }
                Position_Loader(f);
            }
            // Part of the range lies beyond the cache, so the stream is told the offset where
            // reading from the file will go on.
            if (result == VQAERR_NONE && from_cache && CacheBase + CacheFilled <= Frame_Offset(RangeEnd) &&
                Stream(VQA_STREAM_TOUCH, 0, static_cast<intptr_t>(CacheBase + CacheFilled)) != 0) {
                result = VQAERR_SEEK;
            }
        }
    } else if (!File_Seek(Frame_Offset(s))) {
        result = VQAERR_SEEK;
    } else {
        Position_Loader(s);
        for (int32_t n = s; n < f && result == VQAERR_NONE; ++n) {
            uint32_t skip = VQA_SKIP_PALETTE | VQA_SKIP_POINTERS;
            // Group 0 has no group before it to bring its pieces, so only there are whole
            // codebooks taken from the frames passed.
            if (g != 0) {
                skip |= VQA_SKIP_CODEBOOKS;
            }
            // These frames are read for their sound only. With a single codebook slot e equals f,
            // so this holds for each frame passed.
            if (stays && n <= e) {
                skip |= VQA_SKIP_PIECES;
            }
            if (!reset_sound || n < sound_start) {
                skip |= VQA_SKIP_SOUND;
            }
            if (prime && n == sound_start) {
                Ring.Drop_Pending();
            }
            result = Read_Frame(skip);
        }
    }
    PrimingSound = false;
    return result;
}

// Returns the frame reached or a negative result. The sound stops even if the frame is refused.
// StopFrame itself is still a valid target.
int32_t VQAPlayer::Seek(int32_t frame)
{
    Sound_Stop();
    if (frame < 0 || frame > StopFrame || frame >= static_cast<int32_t>(FrameIndex.size())) {
        return VQAERR_SEEK;
    }
    // Without a CacheFirst the start frame is read from the file, and the cache is filled anew
    // when a loop start is next read.
    CacheLoop = CacheFirst = CacheLast = -1;
    LastShown = -1;
    Free_Frames(false);
    int32_t result = VQAERR_NONE;
    if (Header.ColorMode == VQA_COLOUR_8BIT && !Rebuild_Frame(frame)) {
        result = Load_Seek_Palette(frame, true);
        if (result != VQAERR_NONE) {
            return result;
        }
    }
    bool stays = false;
    result = Seek_To_Frame(frame, (Header.Flags & VQAHD_SEEKABLE_SOUND) == 0, true, stays);
    if (result != VQAERR_NONE) {
        return result;
    }
    Position_Loader(frame);
    // Must come after the read-ahead and before Preload: it frees the buffers but keeps the
    // palette found for this frame.
    Free_Frames(true);
    DrawFrame = LoadBuffer;
    ShowFrame = nullptr;
    LastLoaded = -1;
    JumpNotice = 0;
    JumpSkip = 0;
    Info.assign(Info.size(), VQAFrameInfo{});
    DrawFlags = 0;
    State &= ~(VQAPLAY_LOAD_DONE | VQAPLAY_DRAW_DONE | VQAPLAY_STARTED | VQAPLAY_PAUSED | VQAPLAY_WAITING |
               VQAPLAY_REFILLED | VQAPLAY_HELD | VQAPLAY_SOUND_DUE);
    result = Preload();
    // Reaching the end while preloading is no failure, as a seek close to the end has few frames
    // left to load. The clock is then set to the moment this frame is due.
    if (result == VQAERR_NONE || result == VQAERR_EOF) {
        Set_Clock(Due(frame));
        return frame;
    }
    return result;
}

// A range needs at least two frames, since start must be below end. Mode 0 only changes the range
// and leaves the reading position to Loop_Check.
int32_t VQAPlayer::Set_Loop_Range(int32_t start, int32_t end, int32_t count, int32_t mode, int32_t loop)
{
    if ((Config.Options & VQAOPT_LOOPS) == 0 || start < 0 || start >= end || end >= static_cast<int32_t>(Header.Frames) ||
        mode < 0 || mode > 2) {
        return VQAERR_LOOP;
    }
    count = count < 0 ? -1 : count;
    // With no repeats left, or no range set yet, there may be no loop end at which the queue would
    // be taken up, so the jump is made at once.
    if (mode == 1 && LoopRepeats == 0) {
        mode = 2;
    }
    if (mode == 1) {
        QueuedStart = start;
        QueuedEnd = end;
        QueuedCount = count;
        QueuedLoop = loop;
        return VQAERR_NONE;
    }
    const LoopRange old = Range_Of(*this);
    const int32_t old_stop = StopFrame;
    Set_Range(*this, {start, end, count, loop});
    if (mode == 2) {
        // Set before the seek, which refuses frames beyond StopFrame: with a stop at 50, a range
        // from 60 to 90 could not be entered otherwise.
        StopFrame = end;
        if (Seek(start) < 0) {
            Set_Range(*this, old);
            StopFrame = old_stop;
            return VQAERR_LOOP;
        }
    }
    return VQAERR_NONE;
}

int32_t VQA_SeekFrame(VQAPlayer* player, int32_t frame)
{
    return player->Seek(frame);
}

int32_t VQA_SetLoopRange(VQAPlayer* player, int32_t start, int32_t end, int32_t count, int32_t mode)
{
    // Loop number -1 marks a free range, which also keeps it out of the loop cache.
    return player->Set_Loop_Range(start, end, count, mode, -1);
}

int32_t VQA_PlayLoop(VQAPlayer* player, int32_t loop, int32_t count, int32_t mode)
{
    if (loop < 0 || loop >= static_cast<int32_t>(player->Loops.size())) {
        return VQAERR_LOOP;
    }
    const VQALoop& entry = player->Loops[static_cast<size_t>(loop)];
    // Passing the loop number on lets Cache_Step keep this range in memory.
    return player->Set_Loop_Range(entry.Start, entry.End, count, mode, loop);
}
