/*
 * Plays movies behind the Bink calls by decoding them with FFmpeg. Each handle is a Player that
 * reads bytes through a BinkReader, decodes pictures in order, converts them to 16-bit pixels and
 * passes sound to an optional track. The owner loops over BinkWait until a frame is due, then
 * BinkDoFrame, BinkCopyToBuffer and BinkNextFrame. Seeking only changes the wanted frame number;
 * the next BinkDoFrame does the decoding. The error text and the sound opener are shared by all
 * players, with no lock around them.
 */
#include "platform/movie/bink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "foundation/clock.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win32/file_names.h"

namespace {

constexpr int IO_BUFFER_SIZE = 32 * 1024;
// Larger pictures are refused rather than given a frame buffer of their size.
constexpr uint32_t MAX_SIDE = 4096;
// A movie that fell further behind than this (its owner stopped stepping
// it) carries on from now instead of racing through the missed frames.
constexpr int32_t MAX_LATE_MSEC = 250;

// Text of the latest failure. A later success does not clear it.
std::string LastError;
// Read once per movie, in Open_Sound; while it is null, movies open without sound.
BINKSNDOPEN SoundOpen = nullptr;

// The library's own messages would go to stderr for every bad file.
void Quiet_Library_Log()
{
    static const bool done = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)done;
}

// A loose file, found by its Windows-style name.
class NamedFileReader final : public BinkReader {
public:
    ~NamedFileReader() override
    {
        if (Handle != -1) {
            ::close(Handle);
        }
    }

    bool Open(const char* name)
    {
        const std::string path = Resolve_File_Name(name);
        if (path.empty()) {
            return false;
        }
        Handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        // A directory can be opened read-only too, so the file type is checked. The destructor
        // closes the handle after a refusal.
        if (Handle == -1 || ::fstat(Handle, &st) != 0 || !S_ISREG(st.st_mode)) {
            return false;
        }
        return true;
    }

    int32_t Read(void* buffer, int32_t size) override
    {
        for (;;) {
            // A negative size becomes a read of zero bytes. An interrupted call is tried again;
            // other errors return 0, which Read_Packet reports as the end of the file.
            const ssize_t got = ::read(Handle, buffer, size_t(std::max(size, 0)));
            if (got >= 0) {
                return int32_t(got);
            }
            if (errno != EINTR) {
                return 0;
            }
        }
    }

    int64_t Seek(int64_t position) override
    {
        const off_t at = ::lseek(Handle, off_t(position), SEEK_SET);
        return at == off_t(-1) ? -1 : int64_t(at);
    }

    int64_t Size() override
    {
        struct stat st;
        return ::fstat(Handle, &st) == 0 ? int64_t(st.st_size) : -1;
    }

private:
    int Handle = -1;
};

// A movie reads only its own bytes: playlists and references that would
// have the library open further files or addresses are refused.
int Refuse_Nested_Open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// One open movie. FrameNum is the frame the owner wants, NextDecoded the one the decoder will give
// next, and Do_Frame brings the two together. Pixels caches the converted form of Picture, and the
// clock fields decide when FrameNum is due.
class Player final : public BINK {
public:
    ~Player();

    bool Open(BinkReader* reader);
    int32_t Wait();
    int32_t Do_Frame();
    int32_t Copy_To_Buffer(void* dest, int32_t pitch, uint32_t height, int32_t x, int32_t y, uint32_t flags);
    void Next_Frame();
    void Go_To(uint32_t frame);
    int32_t Pause(bool pause);
    void Set_Volume(int32_t volume);

    // Set only for movies opened by name; a caller's own reader is not owned. As a member it
    // outlives the destructor's body, so it is still there while the FFmpeg contexts are closed.
    std::unique_ptr<NamedFileReader> OwnReader;

private:
    static int Read_Packet(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek_Packet(void* opaque, int64_t offset, int whence);

    bool Fail(const char* why);
    bool Open_Video();
    uint32_t Count_Frames();
    void Open_Sound();
    void Close_Sound();
    bool Rewind();
    bool Receive_Picture();
    void Decode_Sound();
    bool Convert_Picture(uint32_t type);
    uint32_t Due(uint32_t frame) const;
    void Start_Clock();

    BinkReader* Reader = nullptr;
    // Byte offset of the reader, kept so that Seek_Packet can resolve relative seeks. It begins at
    // 0, so a reader is taken to stand at its start.
    int64_t Position = 0;
    AVIOContext* IO = nullptr;
    AVFormatContext* Format = nullptr;
    AVCodecContext* Video = nullptr;
    int VideoIndex = -1;
    AVCodecContext* Audio = nullptr;
    int AudioIndex = -1;
    SwrContext* Resampler = nullptr;
    // Channels after resampling, 1 or 2, whatever the file holds.
    int32_t SoundChannels = 0;
    SwsContext* Scaler = nullptr;
    AVPacket* Packet = nullptr;
    AVFrame* Picture = nullptr;
    AVFrame* Sound = nullptr;
    std::unique_ptr<BinkSoundTrack> Track;
    std::vector<int16_t> Samples;

    // The frame the decoder gives next, and whether Picture holds FrameNum.
    uint32_t NextDecoded = 0;
    bool HavePicture = false;
    uint32_t PictureFrame = 0;
    bool PacketsEnded = false;
    // Sound of frames passed over on the way to another frame is not heard.
    bool Skipping = false;

    // Picture converted to pixel format PixelsType.
    std::vector<uint16_t> Pixels;
    uint32_t PixelsType = 0;
    bool PixelsValid = false;

    int32_t Volume = 32768;
    bool Paused = false;
    bool ClockStarted = false;
    // The clock reading at which frame 0 was due, so frame n is due at ClockStart + Due(n).
    uint32_t ClockStart = 0;
    // Clock reading when the pause began; meaningful only while Paused.
    uint32_t PausedAt = 0;
};

Player::~Player()
{
    Close_Sound();
    sws_freeContext(Scaler);
    avcodec_free_context(&Video);
    avformat_close_input(&Format);
    if (IO != nullptr) {
        // A custom IO context is not freed with Format. Its buffer is reached through IO because
        // the library may have replaced the one allocated in Open.
        av_freep(&IO->buffer);
        avio_context_free(&IO);
    }
    av_packet_free(&Packet);
    av_frame_free(&Picture);
    av_frame_free(&Sound);
}

int Player::Read_Packet(void* opaque, uint8_t* buffer, int size)
{
    auto* player = static_cast<Player*>(opaque);
    const int32_t got = player->Reader->Read(buffer, size);
    if (got <= 0) {
        return AVERROR_EOF;
    }
    // The count is capped at size, so a reader that reports too much cannot push Position or the
    // library past the buffer's end.
    player->Position += std::min(got, size);
    return std::min(got, size);
}

int64_t Player::Seek_Packet(void* opaque, int64_t offset, int whence)
{
    auto* player = static_cast<Player*>(opaque);
    // The force bit is only a hint and would spoil the comparisons below.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) {
        const int64_t size = player->Reader->Size();
        return size >= 0 ? size : AVERROR(ENOSYS);
    }
    int64_t target = offset;
    if (whence == SEEK_CUR) {
        target = player->Position + offset;
    } else if (whence == SEEK_END) {
        const int64_t size = player->Reader->Size();
        if (size < 0) {
            return AVERROR(ENOSYS);
        }
        target = size + offset;
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    if (target < 0) {
        return AVERROR(EINVAL);
    }
    const int64_t at = player->Reader->Seek(target);
    if (at < 0) {
        return AVERROR(EIO);
    }
    // Moved only after the reader's seek succeeded, so a failed seek leaves the old offset in
    // force.
    player->Position = at;
    return at;
}

bool Player::Fail(const char* why)
{
    LastError = why;
    return false;
}

// Returns false at the first failure without undoing anything: the destructor accepts a partly
// built player, because the pointers start out null and the free calls take null.
bool Player::Open(BinkReader* reader)
{
    Reader = reader;
    Packet = av_packet_alloc();
    Picture = av_frame_alloc();
    Sound = av_frame_alloc();
    auto* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    if (buffer != nullptr) {
        IO = avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, this, &Read_Packet, nullptr, &Seek_Packet);
        // The context takes over the buffer only when it is made, so a failure leaves it to be
        // freed here.
        if (IO == nullptr) {
            av_free(buffer);
        }
    }
    Format = avformat_alloc_context();
    if (Packet == nullptr || Picture == nullptr || Sound == nullptr || IO == nullptr || Format == nullptr) {
        return Fail("Out of memory");
    }
    // Must be set before the input is opened: the name passed there is empty, and all bytes come
    // through IO.
    Format->pb = IO;
    Format->flags |= AVFMT_FLAG_CUSTOM_IO;
    Format->io_open = &Refuse_Nested_Open;
    // On failure the context is freed and the pointer cleared.
    if (avformat_open_input(&Format, "", nullptr, nullptr) < 0 || avformat_find_stream_info(Format, nullptr) < 0) {
        return Fail("Not a movie file");
    }
    if (!Open_Video()) {
        return false;
    }
    // Its outcome is not checked, since a movie without usable sound still plays.
    Open_Sound();
    return true;
}

bool Player::Open_Video()
{
    const AVCodec* codec = nullptr;
    VideoIndex = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (VideoIndex < 0 || codec == nullptr) {
        return Fail(VideoIndex == AVERROR_DECODER_NOT_FOUND ? "No decoder for the picture" : "No picture");
    }
    AVStream* stream = Format->streams[VideoIndex];
    Video = avcodec_alloc_context3(codec);
    if (Video == nullptr) {
        return Fail("Out of memory");
    }
    if (avcodec_parameters_to_context(Video, stream->codecpar) < 0) {
        return Fail("No decoder for the picture");
    }
    Video->thread_count = 1;
    if (avcodec_open2(Video, codec, nullptr) < 0) {
        return Fail("No decoder for the picture");
    }
    if (Video->width <= 0 || Video->height <= 0 || uint32_t(Video->width) > MAX_SIDE ||
        uint32_t(Video->height) > MAX_SIDE) {
        return Fail("Bad picture size");
    }
    Width = uint32_t(Video->width);
    Height = uint32_t(Video->height);

    AVRational rate = av_guess_frame_rate(Format, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) {
        return Fail("No frame rate");
    }
    // Lowest terms, so 50/2 is stored as FrameRate 25 and FrameRateDiv 1.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, INT32_MAX);
    FrameRate = uint32_t(rate.num);
    FrameRateDiv = uint32_t(rate.den);

    // Needs Video opened already, because counting may end in Rewind, which flushes that decoder.
    Frames = Count_Frames();
    if (Frames == 0) {
        return Fail("No frames");
    }
    // Sized once. Convert_Picture scales to Width by Height, so a stream that changes its picture
    // size midway still fits.
    Pixels.assign(size_t(Width) * Height, 0);
    return true;
}

// From the container when it says; otherwise by walking the packets, since
// durations are often estimates. A count that proves too high is cut when
// the frames run out.
uint32_t Player::Count_Frames()
{
    int64_t count = Format->streams[VideoIndex]->nb_frames;
    if (count <= 0) {
        count = 0;
        while (av_read_frame(Format, Packet) >= 0) {
            count += Packet->stream_index == VideoIndex ? 1 : 0;
            av_packet_unref(Packet);
        }
        // The walk used up the packets, so reading must return to the start. If it cannot, the
        // count of 0 makes Open_Video refuse the movie.
        if (!Rewind()) {
            return 0;
        }
    }
    return uint32_t(std::clamp<int64_t>(count, 0, INT32_MAX));
}

// Each failure leaves the movie silent but playable. AudioIndex is then -1, which matches no
// packet, so Receive_Picture never calls Decode_Sound without a decoder, resampler and track.
void Player::Open_Sound()
{
    if (SoundOpen == nullptr) {
        return;
    }
    const AVCodec* codec = nullptr;
    // Naming the video stream makes the search favour sound that belongs to the same program.
    AudioIndex = av_find_best_stream(Format, AVMEDIA_TYPE_AUDIO, -1, VideoIndex, &codec, 0);
    if (AudioIndex < 0 || codec == nullptr) {
        AudioIndex = -1;
        return;
    }
    Audio = avcodec_alloc_context3(codec);
    if (Audio == nullptr || avcodec_parameters_to_context(Audio, Format->streams[AudioIndex]->codecpar) < 0 ||
        avcodec_open2(Audio, codec, nullptr) < 0) {
        Close_Sound();
        return;
    }
    const int32_t rate = Audio->sample_rate;
    const int channels = Audio->ch_layout.nb_channels;
    if (rate < 1000 || rate > 192000 || channels < 1) {
        Close_Sound();
        return;
    }
    AVChannelLayout in_layout{};
    // Some streams give a channel count without saying which channel is which; the default layout
    // for that count stands in, so 2 becomes left and right.
    if (Audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in_layout, channels);
    } else {
        av_channel_layout_copy(&in_layout, &Audio->ch_layout);
    }
    // Mono stays mono and anything wider is mixed to stereo, so 6 channels come out as 2.
    SoundChannels = channels == 1 ? 1 : 2;
    AVChannelLayout out_layout{};
    av_channel_layout_default(&out_layout, SoundChannels);
    // The rate is the same on both sides; only sample format and channel layout are converted.
    const int made = swr_alloc_set_opts2(&Resampler, &out_layout, AV_SAMPLE_FMT_S16, rate, &in_layout,
                                         Audio->sample_fmt, rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    if (made < 0 || swr_init(Resampler) < 0) {
        Close_Sound();
        return;
    }
    Track.reset(SoundOpen(rate, SoundChannels));
    if (Track == nullptr) {
        Close_Sound();
        return;
    }
    Track->Set_Volume(Volume);
}

// Also used on a half-opened sound path. The free calls accept null and clear their pointers, so a
// second call does nothing.
void Player::Close_Sound()
{
    Track.reset();
    swr_free(&Resampler);
    avcodec_free_context(&Audio);
    AudioIndex = -1;
}

bool Player::Rewind()
{
    const AVStream* stream = Format->streams[VideoIndex];
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Tries a key frame at or before the start, then any frame there, then byte 0 for formats that
    // cannot seek by time.
    if (av_seek_frame(Format, VideoIndex, start, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(Format, VideoIndex, start, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0 &&
        av_seek_frame(Format, -1, 0, AVSEEK_FLAG_BYTE) < 0) {
        return false;
    }
    // The decoders still hold data from the old position, and one that was drained at the end
    // takes no more packets until it is flushed.
    avcodec_flush_buffers(Video);
    if (Audio != nullptr) {
        avcodec_flush_buffers(Audio);
    }
    NextDecoded = 0;
    PacketsEnded = false;
    HavePicture = false;
    return true;
}

// The next picture in showing order into Picture; false at the end of the
// movie or when the decoder gives up.
bool Player::Receive_Picture()
{
    av_frame_unref(Picture);
    for (;;) {
        const int result = avcodec_receive_frame(Video, Picture);
        if (result == 0) {
            return true;
        }
        // EAGAIN asks for more packets. Once they have ended there are none to give, so it counts
        // as the end instead of looping forever.
        if (result != AVERROR(EAGAIN) || PacketsEnded) {
            return false;
        }
        if (av_read_frame(Format, Packet) < 0) {
            // Drains the pictures the decoder still holds.
            PacketsEnded = true;
            avcodec_send_packet(Video, nullptr);
            continue;
        }
        if (Packet->stream_index == VideoIndex) {
            // A damaged packet is passed over; the next key frame recovers.
            avcodec_send_packet(Video, Packet);
        } else if (Packet->stream_index == AudioIndex) {
            // Sound is decoded only while looking for the next picture, so the track gets whatever
            // the file stores between the picture packets read.
            Decode_Sound();
        }
        av_packet_unref(Packet);
    }
}

void Player::Decode_Sound()
{
    if (avcodec_send_packet(Audio, Packet) < 0) {
        return;
    }
    while (avcodec_receive_frame(Audio, Sound) == 0) {
        // An upper bound that includes samples the resampler still holds; the real count comes
        // from swr_convert.
        const int room = swr_get_out_samples(Resampler, Sound->nb_samples);
        // While skipping, frames are still taken out of the decoder to keep it moving, but nothing
        // is resampled or written.
        if (!Skipping && room > 0) {
            Samples.resize(size_t(room) * size_t(SoundChannels));
            auto* out = reinterpret_cast<uint8_t*>(Samples.data());
            const int got = swr_convert(Resampler, &out, room, const_cast<const uint8_t**>(Sound->extended_data),
                                        Sound->nb_samples);
            if (got > 0) {
                // The count is per channel: 1024 stereo samples fill 2048 entries of Samples.
                Track->Write(Samples.data(), got);
            }
        }
        av_frame_unref(Sound);
    }
}

// Returns 0 once Picture holds FrameNum and 1 when there is no such frame. Moving ahead decodes
// every frame between; moving back restarts the movie. With NextDecoded at 10 and FrameNum at 4,
// it rewinds and decodes frames 0 to 4, dropping the sound read on the way to 0 to 3.
int32_t Player::Do_Frame()
{
    if (FrameNum >= Frames) {
        return 1;
    }
    // Started before decoding, so the time spent decoding counts toward the next frame's due time.
    Start_Clock();
    if (HavePicture && PictureFrame == FrameNum) {
        return 0;
    }
    if (NextDecoded > FrameNum && !Rewind()) {
        return 1;
    }
    // Receive_Picture empties Picture first, so after a failure Copy_To_Buffer must not take it
    // for a frame.
    HavePicture = false;
    while (NextDecoded <= FrameNum) {
        Skipping = NextDecoded < FrameNum;
        if (!Receive_Picture()) {
            // Fewer frames than the container promised: the movie ends here.
            Skipping = false;
            // If 100 frames were promised and decoding ends after 97, Frames becomes 97 and later
            // calls stop at the check above.
            Frames = std::min(Frames, NextDecoded);
            return 1;
        }
        ++NextDecoded;
    }
    Skipping = false;
    HavePicture = true;
    PictureFrame = FrameNum;
    PixelsValid = false;
    return 0;
}

// Fills Pixels from Picture, or keeps it when this picture was already converted to the same type,
// so repeated copies of a frame cost no scaling.
bool Player::Convert_Picture(uint32_t type)
{
    if (PixelsValid && PixelsType == type) {
        return true;
    }
    const AVPixelFormat target = type == BINKSURFACE565 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB555LE;
    // Returns the old context if the parameters still match; otherwise it frees that one and makes
    // another, so the result must replace Scaler.
    Scaler = sws_getCachedContext(Scaler, Picture->width, Picture->height, AVPixelFormat(Picture->format),
                                  int(Width), int(Height), target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (Scaler == nullptr) {
        return false;
    }
    // Full-range pictures would come out washed out as studio range.
    int* inverse = nullptr;
    int* table = nullptr;
    int source_range = 0;
    int dest_range = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    if (sws_getColorspaceDetails(Scaler, &inverse, &source_range, &table, &dest_range, &brightness, &contrast,
                                 &saturation) >= 0) {
        const int full = Picture->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        if (full != source_range) {
            sws_setColorspaceDetails(Scaler, inverse, full, table, dest_range, brightness, contrast, saturation);
        }
    }
    // Packed 16-bit pixels use a single plane with rows of Width * 2 bytes.
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(Pixels.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {int(Width * 2), 0, 0, 0};
    if (sws_scale(Scaler, Picture->data, Picture->linesize, 0, Picture->height, planes, strides) <= 0) {
        return false;
    }
    PixelsType = type;
    PixelsValid = true;
    return true;
}

// Copies the part of the picture that falls inside the buffer. Returns 1 when nothing was copied,
// which includes a picture placed wholly outside.
int32_t Player::Copy_To_Buffer(void* dest, int32_t pitch, uint32_t height, int32_t x, int32_t y, uint32_t flags)
{
    const uint32_t type = flags & BINKSURFACEMASK;
    if (!HavePicture || dest == nullptr || pitch < 2 || (type != BINKSURFACE565 && type != BINKSURFACE555)) {
        return 1;
    }
    // The buffer is pitch / 2 pixels wide and height rows high.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    // In 64 bits, because a negative x added to an unsigned Width would wrap around in 32.
    const int64_t right = std::min<int64_t>(int64_t{x} + Width, pitch / 2);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + Height, height);
    if (left >= right || top >= bottom || !Convert_Picture(type)) {
        return 1;
    }
    auto* out = static_cast<uint8_t*>(dest);
    for (int64_t row = top; row < bottom; ++row) {
        // With x at -16, left is 0 and each row starts at source column 16; a 640-wide picture
        // then shows 624 pixels if the buffer has room.
        const uint16_t* from = Pixels.data() + (row - y) * int64_t{Width} + (left - x);
        std::memcpy(out + row * pitch + left * 2, from, size_t(right - left) * 2);
    }
    return 0;
}

// Milliseconds from frame 0 to the given frame, rounded to nearest. At 30000/1001 frames per
// second, frame 30 is due at 1001. Working from the frame number each time keeps rounding errors
// from adding up.
uint32_t Player::Due(uint32_t frame) const
{
    return uint32_t(av_rescale(int64_t{frame}, int64_t{FrameRateDiv} * 1000, int64_t{FrameRate}));
}

void Player::Start_Clock()
{
    if (!ClockStarted && !Paused) {
        ClockStarted = true;
        // Backdated so that FrameNum is due right now: starting at frame 50 of a 25 per second
        // movie puts ClockStart 2000 ms in the past.
        ClockStart = Get_Msec_Count() - Due(FrameNum);
    }
}

// Returns 1 while the frame is not yet due or the movie is paused, and 0 when it should be shown.
int32_t Player::Wait()
{
    if (Paused) {
        return 1;
    }
    Start_Clock();
    // The signed view of an unsigned difference gives early as negative and late as positive, even
    // across a wrap of the counter.
    const int32_t late = int32_t(Get_Msec_Count() - (ClockStart + Due(FrameNum)));
    if (late < 0) {
        return 1;
    }
    if (late > MAX_LATE_MSEC) {
        // Being 400 ms late moves the start by 400, which makes the current frame due exactly now
        // and later ones follow at normal pace.
        ClockStart += uint32_t(late);
    }
    return 0;
}

void Player::Next_Frame()
{
    // Stops at Frames, one past the last frame, where Do_Frame returns 1.
    if (FrameNum < Frames) {
        ++FrameNum;
    }
}

// Decodes nothing itself. Stopping the clock makes the next Do_Frame or Wait outside a pause start
// it afresh from the new frame, and the flush drops sound queued from the old place.
void Player::Go_To(uint32_t frame)
{
    FrameNum = std::min(frame, Frames);
    ClockStarted = false;
    if (Track != nullptr) {
        Track->Flush();
    }
}

int32_t Player::Pause(bool pause)
{
    if (pause != Paused) {
        const uint32_t now = Get_Msec_Count();
        if (pause) {
            PausedAt = now;
        } else if (ClockStarted) {
            // Shifts the schedule by the length of the pause: paused at 5000 and resumed at 8000,
            // it moves 3000 later. After a Go_To during the pause there is no running clock to
            // shift.
            ClockStart += now - PausedAt;
        }
        Paused = pause;
        if (Track != nullptr) {
            Track->Pause(pause);
        }
    }
    return Paused ? 1 : 0;
}

void Player::Set_Volume(int32_t volume)
{
    // Remembered even when there is no track to pass it to.
    Volume = std::clamp(volume, 0, 65536);
    if (Track != nullptr) {
        Track->Set_Volume(Volume);
    }
}

Player* As_Player(HBINK bink)
{
    // Unchecked, so it relies on the handle having come from Open_Player.
    return static_cast<Player*>(bink);
}

HBINK Open_Player(std::unique_ptr<NamedFileReader> own, BinkReader* reader)
{
    Quiet_Library_Log();
    std::unique_ptr<Player> player(new (std::nothrow) Player);
    if (player == nullptr) {
        LastError = "Out of memory";
        return nullptr;
    }
    // Moving the pointer does not move the reader itself, so the raw pointer stays good. If Open
    // fails, the player is destroyed together with the reader it owns.
    player->OwnReader = std::move(own);
    if (!player->Open(reader)) {
        return nullptr;
    }
    return player.release();
}

}  // namespace

// Affects only movies opened afterwards; null turns sound off for them. Returns 1 when an opener
// was obtained.
int32_t BinkSetSoundSystem(BINKSNDSYSOPEN open, void* param)
{
    SoundOpen = open != nullptr ? open(param) : nullptr;
    return SoundOpen != nullptr ? 1 : 0;
}

HBINK BinkOpen(const char* name, uint32_t /*flags*/)
{
    if (name == nullptr) {
        LastError = "No file name";
        return nullptr;
    }
    auto reader = std::make_unique<NamedFileReader>();
    if (!reader->Open(name)) {
        LastError = "Cannot open the file";
        return nullptr;
    }
    // Taken before the move below, which leaves reader null.
    BinkReader* raw = reader.get();
    return Open_Player(std::move(reader), raw);
}

HBINK BinkOpen(BinkReader* reader, uint32_t /*flags*/)
{
    if (reader == nullptr) {
        LastError = "No file";
        return nullptr;
    }
    return Open_Player(nullptr, reader);
}

const char* BinkGetError()
{
    // The pointer belongs to LastError, so a later failure may change or invalidate the text.
    return LastError.c_str();
}

void BinkClose(HBINK bink)
{
    // Deleted as a Player so that its destructor runs; null is accepted.
    delete As_Player(bink);
}

void BinkSetVolume(HBINK bink, int32_t volume)
{
    if (bink != nullptr) {
        As_Player(bink)->Set_Volume(volume);
    }
}

int32_t BinkWait(HBINK bink)
{
    // Without a movie no frame ever becomes due.
    return bink != nullptr ? As_Player(bink)->Wait() : 1;
}

int32_t BinkDoFrame(HBINK bink)
{
    return bink != nullptr ? As_Player(bink)->Do_Frame() : 1;
}

int32_t BinkCopyToBuffer(HBINK bink, void* dest, int32_t pitch, uint32_t height, int32_t x, int32_t y,
                         uint32_t flags)
{
    return bink != nullptr ? As_Player(bink)->Copy_To_Buffer(dest, pitch, height, x, y, flags) : 1;
}

void BinkNextFrame(HBINK bink)
{
    if (bink != nullptr) {
        As_Player(bink)->Next_Frame();
    }
}

void BinkGoto(HBINK bink, uint32_t frame, int32_t /*flags*/)
{
    if (bink != nullptr) {
        As_Player(bink)->Go_To(frame);
    }
}

int32_t BinkPause(HBINK bink, int32_t pause)
{
    return bink != nullptr ? As_Player(bink)->Pause(pause != 0) : 0;
}

// Tells from the colour masks which BINKSURFACE type a surface has, ready to pass as flags to
// BinkCopyToBuffer, or -1 if neither fits. Both layouts keep blue in the low 5 bits, so that is
// tested first; a 6-bit green mask of 0x07E0 then marks 565 and a 5-bit one of 0x03E0 marks 555.
int32_t BinkDDSurfaceType(IDirectDrawSurface* surface)
{
    DDSURFACEDESC desc;
    if (surface == nullptr || surface->GetSurfaceDesc(&desc) != DD_OK) {
        return -1;
    }
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    if (format.dwRGBBitCount != 16 || format.dwBBitMask != 0x001F) {
        return -1;
    }
    if (format.dwRBitMask == 0xF800 && format.dwGBitMask == 0x07E0) {
        return int32_t(BINKSURFACE565);
    }
    if (format.dwRBitMask == 0x7C00 && format.dwGBitMask == 0x03E0) {
        return int32_t(BINKSURFACE555);
    }
    return -1;
}
