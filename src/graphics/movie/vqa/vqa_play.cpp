// The player's running half: the play step, the clock that decides which
// frame is due, dropping late frames, the picture target and drawing.
#include <algorithm>
#include <cstring>

#include "graphics/movie/vqa/vqa_player.h"
#include "graphics/movie/vqa/vqa_result.h"

// Gives the time, in sixtieths of a second, from which a frame may be shown. At a draw rate of 15,
// frame 30 is due at 30 * 60 / 15 = 120. The rate is a divisor, so it must not be zero.
int64_t VQAPlayer::Due(int64_t frame) const
{
    return frame * 60 / Draw_Rate();
}

bool VQAPlayer::Is_Due(int64_t frame) const
{
    return Get_Time() >= Due(frame);
}

// Turns the clock back into a frame number: at time 100 and 15 frames a second, 100 * 15 / 60 =
// 25. This uses the frame rate while Due uses the draw rate, so the two part when the settings
// give different rates. A skipping call aims one frame lower, here 24.
int32_t VQAPlayer::Wanted() const
{
    const int64_t wanted = int64_t{Get_Time()} * Frame_Rate() / 60;
    return static_cast<int32_t>(wanted - ((DrawFlags & VQADRW_SKIP) != 0 ? 1 : 0));
}

void VQAPlayer::Release(VQAFrameBuffer& frame)
{
    // Must come before the loader gets the buffer back: Step_Back and the redraw in Select_Frame
    // revive a released frame from SavedFlags. SHOWN is left out so that a revived frame is not
    // taken for one held early.
    frame.SavedFlags = frame.Flags & ~VQAFRM_SHOWN;
    VQALoader::Release_Frame(frame);
}

void VQAPlayer::Follow_Jump(VQAFrameBuffer* frame)
{
    // The first frame of a repeated range: the clock goes back with the
    // frames, so that the time of the frame after the old pass becomes this
    // frame's time.
    VQAFrameInfo& info = Info_Of(frame);
    if (info.JumpFrom >= 0) {
        // With both rates at 15, a range that ended at frame 99 and starts again at 40 gives (40 -
        // 99 - 1) * 60 / 15 = -240. The clock moves from 400, when frame 100 was due, to 160, when
        // frame 40 is due.
        ClockOffset += (int64_t{frame->FrameNum} - info.JumpFrom - 1) * 60 / Frame_Rate();
        // Marks the jump as followed, so that a second look at the same buffer does not move the
        // clock again.
        info.JumpFrom = -1;
    }
}

// Gives a forced call something to show while the next buffer is still empty, by reviving the
// frame released before it. This works only while that buffer has not been refilled and the loader
// is not writing into it. Drawer then moves DrawFrame forward to the empty buffer again, because
// ShowFrame equals DrawFrame.
int32_t VQAPlayer::Step_Back()
{
    // The buffer before keeps its data until the loader starts on it.
    VQAFrameBuffer* previous = DrawFrame->Prev;
    const bool busy = previous == LoadBuffer && InFrame;
    if ((previous->Flags & VQAFRM_LOADED) != 0 || (previous->SavedFlags & VQAFRM_LOADED) == 0 || busy) {
        return VQAERR_NOBUFFER;
    }
    // The one-time notices are stripped, since they were delivered before the frame was released.
    // The palette flag stays, so Flip sends the palette again.
    previous->Flags = previous->SavedFlags & ~(VQAFRM_LOOPED | VQAFRM_QUEUED | VQAFRM_CUSTOM);
    if (previous->FrameNum == LastShown) {
        DrawFlags |= VQADRW_REPEAT;
    }
    DrawFrame = previous;
    ShowFrame = previous;
    return VQAERR_NONE;
}

// Chooses ShowFrame for this call or returns why nothing can be shown. VQAERR_NOTTIME means too
// early and VQAERR_NOBUFFER means no frame is loaded. HOLD tells Drawer and Flip to keep the
// buffer, and REPEAT tells Play not to count the picture as newly drawn.
int32_t VQAPlayer::Select_Frame()
{
    const bool force = (DrawFlags & VQADRW_FORCE) != 0;
    const int32_t step = (DrawFlags & VQADRW_SKIP) != 0 ? 2 : 1;
    DrawFlags &= ~(VQADRW_HOLD | VQADRW_REPEAT);
    VQAFrameBuffer* frame = DrawFrame;

    if ((DrawFlags & VQADRW_REDRAW) != 0) {
        // A frame shown before its time still sits in DrawFrame, so it can be drawn again
        // directly. Otherwise the last picture was already released, and only the buffer just
        // before DrawFrame can still contain it.
        if ((frame->Flags & (VQAFRM_LOADED | VQAFRM_SHOWN)) == (VQAFRM_LOADED | VQAFRM_SHOWN)) {
            ShowFrame = frame;
            DrawFlags |= VQADRW_HOLD | VQADRW_REPEAT;
            return VQAERR_NONE;
        }
        VQAFrameBuffer* previous = frame->Prev;
        const bool busy = previous == LoadBuffer && InFrame;
        if (LastShown < 0 || previous->FrameNum != LastShown || (previous->Flags & VQAFRM_LOADED) != 0 ||
            (previous->SavedFlags & VQAFRM_LOADED) == 0 || busy) {
            return VQAERR_NOBUFFER;
        }
        previous->Flags = previous->SavedFlags;
        ShowFrame = previous;
        DrawFlags |= VQADRW_REPEAT;
        return VQAERR_NONE;
    }

    // A frame shown early stays until the next one is due.
    if ((frame->Flags & (VQAFRM_LOADED | VQAFRM_SHOWN)) == (VQAFRM_LOADED | VQAFRM_SHOWN)) {
        if (!force && !Is_Due(int64_t{LastShown} + step)) {
            return VQAERR_NOTTIME;
        }
        // The held frame is given up before the next one is known to be loaded. If that one is
        // missing, a forced call can still get this frame back through Step_Back.
        Release(*frame);
        DrawFrame = frame = frame->Next;
    }
    if ((frame->Flags & VQAFRM_LOADED) == 0) {
        ++FramesNotReady;
        // Once loading is done an empty buffer means the end of the movie, so even a forced call
        // gets VQAERR_NOBUFFER, which Play turns into the end of drawing.
        return force && (State & VQAPLAY_LOAD_DONE) == 0 ? Step_Back() : VQAERR_NOBUFFER;
    }
    if ((Config.Options & VQAOPT_NO_TIMING) != 0) {
        Follow_Jump(frame);
        // Without timing the clock follows the frames instead of leading them, so Get_Time still
        // reports a time that matches the picture.
        Set_Clock(Due(frame->FrameNum));
        ShowFrame = frame;
        return VQAERR_NONE;
    }
    // Whether the next frame is due is asked of the clock before it follows
    // a loop jump: the last frame shown is still of the old pass.
    const bool due = Is_Due(int64_t{LastShown} + step);
    if (!due && !force) {
        return VQAERR_NOTTIME;
    }
    Follow_Jump(frame);
    if (!due) {
        // Forced ahead of its time: SHOWN and LOADED together mark the frame as held, and later
        // calls wait at the top of this method until the one after it is due.
        frame->Flags |= VQAFRM_SHOWN;
        ShowFrame = frame;
        DrawFlags |= VQADRW_HOLD;
        return VQAERR_NONE;
    }

    int32_t wanted = Wanted();
    if ((Config.DrawFlags & VQADRAW_NO_DROP) != 0) {
        if (wanted > frame->FrameNum) {
            // Without sound nothing else keeps time: the clock waits for
            // the frames.
            if (!Has_Sound()) {
                // Example: frame 22 is next but the clock wants 25. At 15 frames a second the
                // clock goes back 3 * 60 / 15 = 12 sixtieths.
                ClockOffset -= (int64_t{wanted} - frame->FrameNum) * 60 / Frame_Rate();
            }
            // While HELD is set, Play neither restarts a sound stream that ran dry nor lets that
            // wait stop the drawing, so the frames can catch up first.
            State |= VQAPLAY_HELD;
        } else {
            State &= ~VQAPLAY_HELD;
        }
        ShowFrame = frame;
        return VQAERR_NONE;
    }

    // Late: drop frames up to the wanted one, never a key frame and at most
    // a third of a second's worth in a row.
    const int32_t limit = Frame_Rate() / 3 - 1;
    // The run of drops is counted from the last frame shown. At 15 frames a second the limit is 15
    // / 3 - 1 = 4, so at most four frames go and the fifth is shown. A frame that does not
    // directly follow LastShown starts beyond the limit and is shown. Below 6 frames a second
    // nothing is dropped.
    int32_t distance = Info_Of(frame).Previous == LastShown ? 1 : limit + 1;
    while (wanted > frame->FrameNum && (frame->Flags & VQAFRM_KEY) == 0 && distance <= limit) {
        const int32_t result = Drop(frame);
        if (result != VQAERR_NONE) {
            return result;
        }
        DrawFrame = frame = frame->Next;
        ++distance;
        if ((frame->Flags & VQAFRM_LOADED) == 0) {
            ++FramesNotReady;
            return force ? Step_Back() : VQAERR_NOBUFFER;
        }
        Follow_Jump(frame);
        // Asked again after each drop, because Follow_Jump may just have moved the clock back to
        // the start of a range.
        wanted = Wanted();
    }
    ShowFrame = frame;
    return VQAERR_NONE;
}

// Gives up a late frame without drawing it but keeps its side effects: its notices are delivered,
// the frame hook hears its number, and its palette is kept for the next frame shown. A nonzero
// answer from the hook ends the movie through VQAERR_EOF.
int32_t VQAPlayer::Drop(VQAFrameBuffer* frame)
{
    if ((frame->Flags & VQAFRM_PALETTE) != 0) {
        int32_t size = 0;
        const uint8_t* palette = Frame_Palette(*frame, size);
        if (palette != nullptr) {
            size = std::clamp(size, 0, VQA_PALETTE_AREA);
            std::memmove(FixedPalette, palette, static_cast<size_t>(size));
            FixedPaletteSize = size;
            FixedPaletteChanged = true;
        }
    }
    Deliver_Notices(*frame);
    if (Config.FrameHook != nullptr && Config.FrameHook(this, frame->FrameNum) != 0) {
        return VQAERR_EOF;
    }
    Release(*frame);
    ++FramesDropped;
    return VQAERR_NONE;
}

// First half of showing a frame; Flip is the second and may only follow a VQAERR_NONE from here,
// since it relies on ShowFrame. DrawFrame moves on unless the frame is held or the picture came
// from an earlier buffer. With VQADRAW_AT_ONCE the picture is unpacked here, ahead of the notices
// and the palette.
int32_t VQAPlayer::Drawer()
{
    const int32_t result = Select_Frame();
    if (result != VQAERR_NONE) {
        return result;
    }
    if (ShowFrame == DrawFrame && (DrawFlags & VQADRW_HOLD) == 0) {
        DrawFrame = DrawFrame->Next;
    }
    if ((Config.DrawFlags & VQADRAW_AT_ONCE) != 0) {
        Draw_Frame(*ShowFrame);
    }
    return VQAERR_NONE;
}

// Finishes the frame Drawer chose and returns its number, or VQAERR_EOF when the hook asks to
// stop. The release comes last because the palette and picture are read from the buffer; a held
// frame is not released.
int32_t VQAPlayer::Flip()
{
    VQAFrameBuffer& frame = *ShowFrame;
    Deliver_Notices(frame);
    Deliver_Palette(frame);
    if ((Config.DrawFlags & VQADRAW_AT_ONCE) == 0) {
        Draw_Frame(frame);
    }
    LastShown = frame.FrameNum;
    const bool stop = Config.FrameHook != nullptr && Config.FrameHook(this, frame.FrameNum) != 0;
    if ((DrawFlags & VQADRW_HOLD) == 0) {
        Release(frame);
    }
    return stop ? VQAERR_EOF : LastShown;
}

void VQAPlayer::Deliver_Notices(VQAFrameBuffer& frame)
{
    const VQAFrameInfo& info = Info_Of(&frame);
    if ((frame.Flags & VQAFRM_LOOPED) != 0) {
        Event(VQA_EVENT_LOOPED, frame.FrameNum, info.Loop);
    }
    if ((frame.Flags & VQAFRM_QUEUED) != 0) {
        Event(VQA_EVENT_QUEUED, frame.FrameNum, info.Loop);
    }
    if ((frame.Flags & VQAFRM_CUSTOM) != 0) {
        for (const VQACustomType& type : CustomTypes) {
            for (const VQACustomSlot& slot : type.Slots) {
                if (slot.Frame == frame.FrameNum) {
                    Event(static_cast<int32_t>(type.Tag), reinterpret_cast<intptr_t>(slot.Data), slot.Size);
                }
            }
        }
    }
    // Cleared so that a frame that is held, dropped or drawn again does not repeat its notices.
    frame.Flags &= ~(VQAFRM_LOOPED | VQAFRM_QUEUED | VQAFRM_CUSTOM);
}

void VQAPlayer::Deliver_Palette(VQAFrameBuffer& frame)
{
    if ((frame.Flags & VQAFRM_PALETTE) != 0) {
        int32_t size = 0;
        const uint8_t* palette = Frame_Palette(frame, size);
        if (palette != nullptr) {
            Event(VQA_EVENT_PALETTE, reinterpret_cast<intptr_t>(palette), size);
        }
        // The frame's own palette is newer than one saved from a dropped frame, so the saved one
        // is discarded.
        FixedPaletteChanged = false;
    } else if (FixedPaletteChanged) {
        Event(VQA_EVENT_PALETTE, reinterpret_cast<intptr_t>(FixedPalette), FixedPaletteSize);
        FixedPaletteChanged = false;
    }
}

void VQAPlayer::Draw_Frame(VQAFrameBuffer& frame)
{
    if ((DrawFlags & VQADRW_SKIP) != 0 || (State & VQAPLAY_TARGET) == 0) {
        return;
    }
    // The event handler may supply the memory for this picture; an answer of 0 selects
    // TargetBuffer. Only a buffer obtained from the handler is unlocked afterwards.
    auto* locked = reinterpret_cast<uint8_t*>(Event(VQA_EVENT_LOCK, 0, 0));
    uint8_t* buffer = locked != nullptr ? locked : TargetBuffer;
    if (buffer == nullptr) {
        return;
    }
    int32_t size = 0;
    const uint8_t* codebook = Frame_Codebook(frame, size);
    if (codebook != nullptr && (frame.Codebook->Flags & VQACB_NEW) != 0) {
        Event(VQA_EVENT_CODEBOOK, reinterpret_cast<intptr_t>(codebook), size);
        // Several frames can share one codebook, so the mark is cleared to report it once.
        frame.Codebook->Flags &= ~VQACB_NEW;
    }
    Unpack_Frame(frame, buffer + TargetOffset, static_cast<uint32_t>(TargetWidth), Plain, RunLength);
    if (locked != nullptr) {
        Event(VQA_EVENT_UNLOCK, 0, 0);
    }
}

// Works out where the picture lies in the target. Two negative coordinates ask for the header
// position or the centre: a 320 by 200 picture in a 640 by 400 buffer starts at 160, 100. Nothing
// is stored until the position has been checked, so a refused call leaves the old target in use. A
// null buffer changes the geometry but keeps the old memory.
int32_t VQAPlayer::Set_Draw_Buffer(uint8_t* buffer, int32_t width, int32_t height, int32_t x, int32_t y)
{
    const uint32_t flags = Config.DrawFlags;
    const bool half = (flags & VQADRAW_HALF) != 0;
    // The picture is drawn at half size only for 8-bit movies with blocks four lines high; for
    // others the bounds check below uses the full size.
    const bool half_drawn = half && Header.BlockHeight == 4 && Header.ColorMode == VQA_COLOUR_8BIT;
    if (width <= 0) {
        width = Header.Width;
    }
    if (height <= 0) {
        height = Header.Height;
    }
    const int64_t drawn_width = half_drawn ? Header.Width / 2 : Header.Width;
    const int64_t drawn_height = half_drawn ? Header.Height / 2 : Header.Height;
    int64_t px = x;
    int64_t py = y;
    if (x < 0 && y < 0) {
        if ((flags & VQADRAW_HEADER_POS) != 0) {
            px = half ? Header.X / 2 : Header.X;
            py = half ? Header.Y / 2 : Header.Y;
        } else {
            px = (width - (half ? Header.Width / 2 : Header.Width)) / 2;
            py = (height - (half ? Header.Height / 2 : Header.Height)) / 2;
        }
    } else {
        if (half) {
            px /= 2;
            py /= 2;
        }
        if ((flags & VQADRAW_ANCHOR_FAR) != 0) {
            if ((flags & VQADRAW_ANCHOR_LEFT) == 0) {
                // Measured from the far edge: width 640, drawn width 320 and x = 10 give 310.
                px = width - drawn_width - px;
            }
            py = height - drawn_height - py;
        }
    }
    // The whole picture as drawn must lie inside the buffer.
    if (px < 0 || py < 0 || px >= width || py >= height || px + drawn_width > width || py + drawn_height > height) {
        return VQAERR_POSITION;
    }
    TargetWidth = width;
    TargetHeight = height;
    TargetX = static_cast<int32_t>(px);
    TargetY = static_cast<int32_t>(py);
    // A byte offset, so two-byte pixels double it: position 160, 100 in a buffer 640 wide gives
    // 64160, or 128320 when Wide.
    TargetOffset = (py * width + px) * (Wide() ? 2 : 1);
    if (buffer != nullptr) {
        TargetBuffer = buffer;
        ImageBuffer = buffer;
    }
    State |= VQAPLAY_TARGET;
    return VQAERR_NONE;
}

int32_t VQAPlayer::Setup_Target()
{
    int64_t width = Config.ImageWidth;
    int64_t height = Config.ImageHeight;
    if (width == -1 || height == -1) {
        const bool header_pos = (Config.DrawFlags & VQADRAW_HEADER_POS) != 0;
        width = Header.Width + (header_pos ? Header.X : 0);
        // The buffer grows by the header position so that a picture placed there still fits.
        height = Header.Height + (header_pos ? Header.Y : 0);
    }
    uint8_t* buffer = Config.ImageBuffer;
    int32_t result = VQAERR_NONE;
    if (buffer == nullptr) {
        if ((Config.DrawFlags & VQADRAW_AT_ONCE) != 0) {
            const int64_t bytes = width * height * (Wide() ? 2 : 1);
            if (OwnBuffer == nullptr && width > 0 && height > 0 && bytes <= INT32_MAX) {
                OwnBuffer = static_cast<uint8_t*>(Allocate(static_cast<int32_t>(bytes)));
            }
            buffer = OwnBuffer;
            if (buffer == nullptr) {
                return VQAERR_NOMEM;
            }
        } else {
            // Frames go where the event handler's lock puts them.
            result = VQAERR_NOBUFFER;
        }
    }
    if (width > INT32_MAX || height > INT32_MAX) {
        return VQAERR_POSITION;
    }
    const int32_t placed = Set_Draw_Buffer(buffer, static_cast<int32_t>(width), static_cast<int32_t>(height),
                                           Config.ImageX, Config.ImageY);
    return placed != VQAERR_NONE ? placed : result;
}

// Each pass of the loop loads at most one frame and shows at most one. Mode 1 returns the number
// of the frame shown, mode 2 pauses, and other modes go on until a step has to wait or the movie
// ends. Bit 1 of flags skips the drawing and bit 2 forces a picture before its time.
int32_t VQAPlayer::Play(int32_t mode, uint32_t flags)
{
    if ((State & VQAPLAY_STARTED) == 0) {
        if ((State & VQAPLAY_TARGET) == 0) {
            Setup_Target();
        }
        if (SoundOpen) {
            State |= VQAPLAY_SOUND_DUE;
        }
        const bool loaded = DrawFrame != nullptr && (DrawFrame->Flags & VQAFRM_LOADED) != 0;
        // Sets the clock so that the first waiting frame is due now, however long ago the movie
        // was opened.
        Set_Clock(Due(loaded ? DrawFrame->FrameNum : FrameNum));
        StartTime = Get_Time();
        State |= VQAPLAY_STARTED;
    }
    Start_Sound_When_Ready();
    if (Config.StatClock != nullptr) {
        const int32_t now = Config.StatClock(this);
        if (LastStatTime != -1) {
            MaxInterval = std::max(MaxInterval, static_cast<uint32_t>(now - LastStatTime));
        }
        LastStatTime = now;
    }
    if (DrawFrame == nullptr) {
        return VQAERR_NOBUFFER;
    }

    if (mode == 2) {
        if ((State & VQAPLAY_PAUSED) == 0) {
            State |= VQAPLAY_PAUSED;
            StopTime = Get_Time();
            Sound_Pause();
        }
        if ((flags & 2) == 0) {
            return VQAERR_PAUSED;
        }
        // A forced redraw while paused shows the last picture again without advancing the movie.
        DrawFlags = VQADRW_REDRAW | VQADRW_FORCE;
        int32_t result = Drawer();
        if (result == VQAERR_NONE) {
            result = Flip();
        }
        DrawFlags = 0;
        return result;
    }

    if ((State & VQAPLAY_PAUSED) != 0) {
        State &= ~VQAPLAY_PAUSED;
        if (SoundState == SOUND_PAUSED) {
            Sound_Start();
        }
        // The clock resumes at the time saved on pausing, so the pause does not make frames late.
        Set_Clock(StopTime);
    }
    constexpr uint32_t done = VQAPLAY_LOAD_DONE | VQAPLAY_DRAW_DONE;
    while ((State & done) != done) {
        int32_t load = VQAERR_NONE;
        if ((State & VQAPLAY_LOAD_DONE) == 0) {
            load = Load_Step(0);
            if (load == VQAERR_NONE) {
                ++FramesLoaded;
            } else if (load != VQAERR_NOBUFFER && load != VQAERR_SLEEPING) {
                State |= VQAPLAY_LOAD_DONE;
            }
        }
        Start_Sound_When_Ready();

        if ((Config.Options & VQAOPT_SOUND_SYNC) != 0 && SoundOpen) {
            // When the loader can take in nothing more, the ring is as full as it will get, and a
            // stream that ran dry may start again. Until then the drawing waits too, unless frames
            // are being held.
            const bool refilled = (State & VQAPLAY_LOAD_DONE) != 0 || load == VQAERR_NOBUFFER;
            if (refilled && (State & VQAPLAY_WAITING) != 0 && (State & VQAPLAY_HELD) == 0) {
                State |= VQAPLAY_REFILLED;
                Sound_Start();
            } else if (Ring.Take_Dry()) {
                Sound_Pause();
                State |= VQAPLAY_WAITING;
            }
        }

        if ((Config.DrawFlags & VQADRAW_NONE) != 0) {
            // Nothing will be drawn, so the loop depends on the loading alone, and the caller gets
            // the result of each load step until that is done.
            State |= VQAPLAY_DRAW_DONE;
            Release(*DrawFrame);
            DrawFrame = DrawFrame->Next;
            if ((State & VQAPLAY_LOAD_DONE) == 0) {
                return load;
            }
            continue;
        }
        if ((Config.Options & VQAOPT_SOUND_SYNC) != 0 && (State & VQAPLAY_WAITING) != 0) {
            if ((State & VQAPLAY_REFILLED) != 0) {
                State &= ~(VQAPLAY_WAITING | VQAPLAY_REFILLED);
            } else if ((State & VQAPLAY_HELD) == 0) {
                return VQAERR_NOTTIME;
            }
        }

        DrawFlags = 0;
        if ((flags & 1) != 0) {
            DrawFlags |= VQADRW_SKIP;
        }
        if ((flags & 2) != 0) {
            DrawFlags |= VQADRW_FORCE;
        }
        const int32_t drawn = Drawer();
        if (drawn == VQAERR_NONE) {
            if ((DrawFlags & VQADRW_REPEAT) == 0) {
                ++FramesDrawn;
            }
            const int32_t shown = Flip();
            // Only now may the flags go: Flip and Draw_Frame still read HOLD and SKIP.
            DrawFlags = 0;
            if (shown < 0) {
                State |= done;
                break;
            }
            if (mode == 1) {
                return shown;
            }
            continue;
        }
        DrawFlags = 0;
        if (drawn == VQAERR_EOF) {
            State |= done;
            break;
        }
        // Nothing is loaded and nothing more will come: the last frame has been shown.
        if (drawn == VQAERR_NOBUFFER && (State & VQAPLAY_LOAD_DONE) != 0) {
            State |= VQAPLAY_DRAW_DONE;
            continue;
        }
        return drawn;
    }
    StopTime = Get_Time();
    Sound_Stop();
    return VQAERR_EOF;
}

int32_t VQA_Play(VQAPlayer* player, int32_t mode, uint32_t flags)
{
    return player->Play(mode, flags);
}

int32_t VQA_SetDrawBuffer(VQAPlayer* player, uint8_t* buffer, int32_t width, int32_t height, int32_t x, int32_t y)
{
    return player->Set_Draw_Buffer(buffer, width, height, x, y);
}
