// Lists every row still missing from the game's row tables, as the program
// leaves them once its start-up rows are in:
//
//   rows_missing                  every row, "TABLE<TAB>ROW<TAB>OWNER", sorted
//   rows_missing --owner "radar"  only the rows whose owner is exactly "radar"
//
// It installs rows and reads them; it opens no window, sound or data.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/entry.h"
#include "app/missing_rows.h"
#include "io/file/tool_file_writer.h"

namespace {

constexpr char USAGE[] =
    "usage: rows_missing [--owner TITLE]\n"
    "Prints every row still missing from the row tables, one line each:\n"
    "TABLE, ROW and OWNER separated by tabs, sorted. --owner keeps the rows\n"
    "whose owner is exactly TITLE.\n";

int Bad_Arguments(const std::string& message)
{
    std::fprintf(stderr, "rows_missing: %s\n%s", message.c_str(), USAGE);
    return 2;
}

// 0 when everything printed reached the output, else 1 with the reason.
int Finish()
{
    std::string error;
    if (!ToolFile::Flush_Standard_Output(error)) {
        std::fprintf(stderr, "rows_missing: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* owner = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            if (argc != 2) {
                return Bad_Arguments("--help takes no other arguments");
            }
            std::fputs(USAGE, stdout);
            return Finish();
        }
        if (std::strcmp(argv[i], "--owner") == 0) {
            if (owner != nullptr) {
                return Bad_Arguments("--owner is given twice");
            }
            if (i + 1 == argc) {
                return Bad_Arguments("--owner needs a title");
            }
            owner = argv[++i];
            continue;
        }
        return Bad_Arguments(std::string("unknown argument '") + argv[i] + "'");
    }

    Install_Program_Hooks();
    for (const std::string& line : Missing_Row_Lines(owner)) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    return Finish();
}
