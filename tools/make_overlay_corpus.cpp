// Writes seed inputs for the overlay type fuzz target:
//   make_overlay_corpus <corpus folder>
// fills <corpus folder>/overlay_type_fuzz/ with a selector byte (bit 0: a
// saved record; bit 1: a shape) and then INI text naming every key of the
// class, a record the class saved, or a shape with radar colours.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "graphics/shape/shape_writer.h"
#include "rules/overlay_type.h"
#include "rules/type_registry.h"
#include "type_key_text.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_overlay_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "overlay_type_fuzz";

    const std::string text = TypeKeyText::Section("FUZZ", ObjectTypeClass::Keys()) +
                             TypeKeyText::Section("FUZZ", OverlayTypeClass::Keys()) +
                             TypeKeyText::Section("FUZZ", OverlayTypeClass::Art_Keys());
    CorpusWriter::Bytes full{0};
    full.insert(full.end(), text.begin(), text.end());
    OverlayTypeClass* const wall = OverlayTypeClass::Find_Or_Make("WALL");
    wall->Wall = true;
    wall->Land = LAND_WALL;
    wall->DamageLevels = 3;

    std::vector<ShapeFrameImage> frames(2);
    for (ShapeFrameImage& frame : frames) {
        frame.Width = 2;
        frame.Height = 2;
        frame.Pixels.assign(4, 5);
        frame.RadarColor[0] = 10;
        frame.RadarColor[1] = 20;
        frame.RadarColor[2] = 30;
    }
    CorpusWriter::Bytes shape{2};
    std::vector<uint8_t> bytes;
    Build_Shape_Image(2, 2, frames, bytes);
    shape.insert(shape.end(), bytes.begin(), bytes.end());

    CorpusWriter::Maker maker("make_overlay_corpus");
    maker.Save_Seed(folder, target, 0, full);
    maker.Save_Seed(folder, target, 1, TypeKeyText::Record(1, *wall));
    maker.Save_Seed(folder, target, 2, shape);
    Empty_Type_Registries();
    return maker.Status();
}
