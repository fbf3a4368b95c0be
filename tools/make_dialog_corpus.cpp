// Writes seed inputs for the dialog template fuzz targets:
//   make_dialog_corpus <corpus folder>
// fills <corpus folder>/dialog_template_fuzz/ with templates of both forms:
// empty, with ordinal and named classes, fonts, creation data and odd
// names, and a few cut short; and <corpus folder>/dlgc_fuzz/ with template
// texts: the program's own templates and two that use the rest of the
// language.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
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

// Controls by class name, a caption, an extended style, braces and a help id.
const char* const Texts[] = {
    "7 DIALOG 1, 2, 30, 40\n"
    "STYLE WS_CHILD\n"
    "FONT 8, \"A\"\n"
    "BEGIN\n"
    "    PUSHBUTTON \"Go\", 5, 3, 4, 10, 12\n"
    "    CONTROL \"\", 6, \"msctls_x\", 0x1, 0, 0, 1, 1, WS_EX_TRANSPARENT\n"
    "END\n",
    "9 DIALOGEX 0, 0, 100, 50, 77  // help id\n"
    "STYLE WS_POPUP | WS_CAPTION\n"
    "EXSTYLE WS_EX_TOPMOST\n"
    "CAPTION \"T\"\n"
    "FONT 9, \"B\", 700, 1, 0\n"
    "{\n"
    "    LTEXT \"x\", IDC_STATIC, 1, 2, 3, 4, NOT WS_GROUP, 0, 99\n"
    "}\n",
};

// The template texts the program is built from, in name order, then the
// hand-made Texts; false with the reason when one cannot be read.
bool Template_Texts(std::vector<CorpusWriter::Bytes>& texts, std::string& error)
{
    std::vector<std::filesystem::path> paths;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(DIALOG_TEMPLATES_DIR, code)) {
        if (entry.path().extension() == ".dlg") {
            paths.push_back(entry.path());
        }
    }
    if (paths.empty()) {
        error = std::string("cannot read ") + DIALOG_TEMPLATES_DIR + ": no templates";
        return false;
    }
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths) {
        texts.emplace_back();
        if (!ToolFile::Read(path.string(), texts.back(), error)) {
            return false;
        }
    }
    for (const std::string_view text : Texts) {
        texts.emplace_back(text.begin(), text.end());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dialog_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_dialog_corpus");
    int index = 0;
    for (const DialogTemplate& dialog : Dialogs()) {
        const CorpusWriter::Bytes bytes = Write_Dialog_Template(dialog);
        maker.Save_Seed(folder, "dialog_template_fuzz", index++, bytes);
        // Cut short: the reader must refuse these.
        const CorpusWriter::Bytes cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 2 / 3));
        maker.Save_Seed(folder, "dialog_template_fuzz", index++, cut);
    }

    std::vector<CorpusWriter::Bytes> texts;
    std::string error;
    if (!Template_Texts(texts, error)) {
        maker.Fail(error);
    }
    maker.Save_Seeds(folder, "dlgc_fuzz", texts);
    return maker.Status();
}
