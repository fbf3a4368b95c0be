// Writes seed inputs for the dialog template fuzz target:
//   make_dialog_corpus <corpus folder>
// fills <corpus folder>/dialog_template_fuzz/ with templates of both forms:
// empty, with ordinal and named classes, fonts, creation data and odd
// names, and a few cut short.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "platform/win32/user/dialog_template_writer.h"

namespace {

DialogItem Control(uint16_t ordinal, const char16_t* name, uint32_t id, uint32_t style)
{
    DialogItem item;
    item.Class = DialogName{ordinal, ordinal == 0 ? name : u""};
    item.Title = DialogName{0, u"GUI:OK"};
    item.Id = id;
    item.Style = style;
    item.X = 10;
    item.Y = 20;
    item.Width = 50;
    item.Height = 14;
    return item;
}

std::vector<DialogTemplate> Dialogs()
{
    std::vector<DialogTemplate> out;
    DialogTemplate empty;
    empty.Style = 0x40000000;
    empty.Width = 200;
    empty.Height = 100;
    out.push_back(empty);

    DialogTemplate box = empty;
    box.Style = 0x40000040;
    box.HasFont = true;
    box.PointSize = 8;
    box.Typeface = u"MS Sans Serif";
    box.Width = 300;
    box.Height = 200;
    box.Items = {Control(DLG_CLASS_ORDINAL_STATIC, nullptr, 1456, 0x50000000),
                 Control(DLG_CLASS_ORDINAL_BUTTON, nullptr, 1472, 0x50010000),
                 Control(0, u"msctls_trackbar32", 1473, 0x50010000)};
    box.Items[1].CreationData = {1, 2, 3};
    out.push_back(box);

    DialogTemplate popup = box;
    popup.Style = 0x80C800C0;
    popup.Title = u"Debug Output";
    popup.Menu = DialogName{3, u""};
    popup.Class = DialogName{0, u"#32770"};
    popup.Items.push_back(Control(DLG_CLASS_ORDINAL_COMBOBOX, nullptr, 1001, 0x50210003));
    popup.Items.back().Title = DialogName{7, u""};
    out.push_back(popup);

    const size_t plain = out.size();
    for (size_t i = 0; i < plain; ++i) {
        DialogTemplate extended = out[i];
        extended.Extended = true;
        extended.HelpId = 5;
        extended.Weight = 400;
        out.push_back(extended);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dialog_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    int index = 0;
    bool ok = true;
    for (const DialogTemplate& dialog : Dialogs()) {
        const CorpusWriter::Bytes bytes = Write_Dialog_Template(dialog);
        ok = CorpusWriter::Save_Seed(folder, "dialog_template_fuzz", index++, bytes) && ok;
        // Cut short: the reader must refuse these.
        const CorpusWriter::Bytes cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 2 / 3));
        ok = CorpusWriter::Save_Seed(folder, "dialog_template_fuzz", index++, cut) && ok;
    }
    return ok ? 0 : 1;
}
