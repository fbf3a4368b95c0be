// IMA ADPCM encoding of the demo audio set's sounds (its bank samples,
// announcer lines, taunts and themes, as the generator stores them) against
// libavcodec's adpcm_ima_wav encoder on the same samples, in the same run.
// "time_ratio" is ours over libavcodec; "block_bytes" is the block size
// both wrote (libavcodec's own default when it refuses ours).
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/ima_adpcm_encoder.h"
#include "content_gen.h"
#include "time_ratio.h"

namespace {

constexpr int32_t BLOCK = 512;

void BM_Encode_Demo_ADPCM_vs_libavcodec(benchmark::State& state)
{
    const std::vector<content::DemoPCM> sources = content::Demo_ADPCM_Sources();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_ADPCM_IMA_WAV);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->sample_rate = 22050;
    context->sample_fmt = AV_SAMPLE_FMT_S16P;
    av_channel_layout_default(&context->ch_layout, 1);
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "block_size", BLOCK, 0);
    if (avcodec_open2(context, codec, &options) < 0) {
        av_dict_free(&options);
        avcodec_free_context(&context);
        state.SkipWithError("libavcodec's adpcm_ima_wav encoder did not open");
        return;
    }
    av_dict_free(&options);
    const int32_t block = context->block_align;
    const int32_t frame_size = context->frame_size;
    // libavcodec takes whole frames: each sound padded with its last sample,
    // as ours pads its last block.
    std::vector<std::vector<int16_t>> padded;
    size_t samples = 0;
    for (const content::DemoPCM& source : sources) {
        std::vector<int16_t> pcm = source.Samples;
        const size_t frames = (pcm.size() + size_t(frame_size) - 1) / size_t(frame_size);
        pcm.resize(frames * size_t(frame_size), pcm.empty() ? 0 : pcm.back());
        padded.push_back(std::move(pcm));
        samples += source.Samples.size();
    }
    AVFrame* frame = av_frame_alloc();
    frame->nb_samples = frame_size;
    frame->format = AV_SAMPLE_FMT_S16P;
    av_channel_layout_default(&frame->ch_layout, 1);
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    std::vector<uint8_t> out;
    size_t ours_bytes = 0, reference_bytes = 0;

    Time_Ratio(
        state,
        [&] {
            ours_bytes = 0;
            for (const content::DemoPCM& source : sources) {
                Encode_IMA_ADPCM(source.Samples.data(), int32_t(source.Samples.size()), 1, block, out);
                ours_bytes += out.size();
            }
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            reference_bytes = 0;
            for (const std::vector<int16_t>& pcm : padded) {
                for (size_t at = 0; at < pcm.size(); at += size_t(frame_size)) {
                    av_frame_make_writable(frame);
                    std::memcpy(frame->data[0], pcm.data() + at, size_t(frame_size) * 2);
                    avcodec_send_frame(context, frame);
                    while (avcodec_receive_packet(context, packet) == 0) {
                        reference_bytes += size_t(packet->size);
                        av_packet_unref(packet);
                    }
                }
            }
        });
    state.counters["block_bytes"] = double(block);
    state.counters["size_ratio"] = reference_bytes > 0 ? double(ours_bytes) / double(reference_bytes) : 0.0;
    state.counters["sounds"] = double(sources.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(samples));
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
}
BENCHMARK(BM_Encode_Demo_ADPCM_vs_libavcodec)->Unit(benchmark::kMillisecond);

}  // namespace
