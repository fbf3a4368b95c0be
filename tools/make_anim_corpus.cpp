// Writes seed inputs for the animation's load target:
//   make_anim_corpus <corpus folder>
// fills <corpus folder>/anim_load_fuzz/ with saved animations: a fresh
// explosion, a delayed reverse one glued to an object with a converter
// index, an endless paused one, and one without a type (a load refuses it).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/globals.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "objects/effects/anim.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

std::vector<Bytes> Anims()
{
    std::vector<Bytes> seeds;
    const auto save = [&seeds](AnimClass& anim) {
        SwizzleManager.Start_Save();
        seeds.push_back(Saved_Record(anim, false));
        // The keys stand for objects that are not there.
        anim.Type = nullptr;
        anim.AttachedTo = nullptr;
    };

    AnimClass fresh;
    fresh.Type = Key_Only<AnimTypeClass>(0x200);
    fresh.Coord = Coordinate(10 * 256 + 128, 12 * 256 + 128, 208);
    fresh.StageRate = 2;
    fresh.InLimbo = false;
    save(fresh);

    AnimClass glued;
    glued.Type = Key_Only<AnimTypeClass>(0x300);
    glued.AttachedTo = Key_Only<ObjectClass>(0x400);
    glued.Coord = Coordinate(0, 0, 75);
    glued.Stage = 8;
    glued.StageStep = -1;
    glued.Delay = 12;
    glued.Loops = 3;
    glued.Accum = 1.7;
    glued.ZAdjust = -15;
    glued.DrawFlags = 0x2600;
    save(glued);

    AnimClass endless;
    endless.Type = Key_Only<AnimTypeClass>(0x500);
    endless.Loops = 255;
    endless.IsPaused = true;
    endless.IsHidden = true;
    endless.Destination = Coordinate(3000, 2000, 0);
    save(endless);

    AnimClass untyped;
    save(untyped);
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_anim_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_anim_corpus");
    maker.Save_Seeds(argv[1], "anim_load_fuzz", Anims());
    return maker.Status();
}
