#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/entry.h"
#include "app/missing_rows.h"
#include "io/temp_folder.h"
#include "tools/soak_files.h"
#include "world/child_trail.h"

namespace {

// A header under the source tree that declares a list of missing rows, and
// the globals it declares beside it.
struct Declaration {
    std::string Header;
    std::set<std::string> Globals;
};

// Functions named like a missing-rows list that are not one.
const std::map<std::string, std::string> NOT_LISTS = {
    {"Missing_Row_Lists", "the registry itself"},
    {"Missing_Row_Lines", "the registry's lines"},
    {"Missing_Types", "a team's member: the types it still lacks in play"},
    {"Missing_Rules_Steps", "names no owner; every step reads once its class is in"},
    {"Missing_Initialize_Steps", "names no owner; Initialize has no late steps"},
    {"Missing_Type_Data_Rows", "names no owner; every type data row is filled"},
};

// Every `X_Missing_Y()` or `Missing_X()` declared in a header under the
// source tree, but NOT_LISTS. A name mentioned in a header but declared in a
// form not read here is kept with an empty header, so that the registry
// check names it.
std::map<std::string, Declaration> Declared_Lists()
{
    const std::regex declared(R"(^\s*std::vector<[^>]*>\s+(\w*Missing_\w+)\s*\()");
    const std::regex mentioned(R"(\b(\w*Missing_\w+)\s*\()");
    const std::regex global(R"(^\s*extern\s+[\w:]+\s+(\w+)\s*;)");
    std::map<std::string, Declaration> lists;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(XE_SOURCE_DIR)) {
        if (entry.path().extension() != ".h") {
            continue;
        }
        const std::string header = std::filesystem::relative(entry.path(), XE_SOURCE_DIR).string();
        std::set<std::string> globals;
        std::vector<std::string> here;
        for (const std::string& line : Lines(Read_Text(entry.path().string()))) {
            std::smatch match;
            if (std::regex_search(line, match, global)) {
                globals.insert(match[1]);
            }
            if (std::regex_search(line, match, declared)) {
                here.push_back(match[1]);
            }
            for (std::sregex_iterator it(line.begin(), line.end(), mentioned), end; it != end; ++it) {
                lists.try_emplace((*it)[1]);
            }
        }
        for (const std::string& name : here) {
            lists[name] = {header, globals};
        }
    }
    for (const auto& [name, reason] : NOT_LISTS) {
        EXPECT_EQ(lists.erase(name), 1u) << name << " is excluded (" << reason << ") but no header names it";
    }
    return lists;
}

// What the tool did: its exit status and what it printed.
struct ProgramRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs the tool on the arguments, its output into out_path when one is given.
ProgramRun Run_Rows_Missing(const std::vector<std::string>& arguments, const std::string& out_path = "")
{
    TempFolder folder;
    const std::string out = out_path.empty() ? folder / "out" : out_path;
    const std::string err = folder / "err";
    const pid_t child = fork();
    if (child == 0) {
        const int out_file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out_file < 0 || err_file < 0 || dup2(out_file, 1) < 0 || dup2(err_file, 2) < 0) {
            _exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(ROWS_MISSING_PROGRAM)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(ROWS_MISSING_PROGRAM, argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (out_path.empty()) {
        run.Out = Read_Text(out);
    }
    run.Err = Read_Text(err);
    return run;
}

std::string Owner_Of(const std::string& line)
{
    return line.substr(line.rfind('\t') + 1);
}

}  // namespace

// A row table added under src without its line in the registry, or a line
// left behind by a table that is gone or renamed, fails here by name.
TEST(RowsMissing, TheRegistryHoldsEveryDeclaredListOnceUnderItsHeadersTable)
{
    const std::map<std::string, Declaration> declared = Declared_Lists();
    ASSERT_GT(declared.size(), 50u) << "no lists found under " << XE_SOURCE_DIR;
    std::set<std::string> functions;
    std::set<std::string> tables;
    for (const MissingRowList& list : Missing_Row_Lists()) {
        EXPECT_TRUE(functions.insert(list.Function).second) << list.Function << " is registered twice";
        EXPECT_TRUE(tables.insert(list.Table).second) << list.Table << " is registered twice";
        const auto found = declared.find(list.Function);
        if (found == declared.end()) {
            ADD_FAILURE() << list.Function << " is registered but no header under src declares it";
        } else if (std::string(list.Table) != list.Function) {
            EXPECT_TRUE(found->second.Globals.count(list.Table) == 1)
                << list.Table << " is not declared in " << found->second.Header << " beside " << list.Function;
        }
    }
    for (const auto& [function, declaration] : declared) {
        if (declaration.Header.empty()) {
            ADD_FAILURE() << function << " is named in a header but not declared as std::vector<...> "
                          << function << "()";
        } else {
            EXPECT_EQ(functions.count(function), 1u)
                << function << " (" << declaration.Header << ") is not in Missing_Row_Lists";
        }
    }
}

// The tool installs the program's start-up rows and prints what each
// table's own list gives then; the same is built here in a child process, so
// that the rows it installs stay out of the other tests.
TEST(RowsMissing, TheToolListsWhatEachTableGivesAfterTheProgramsStartUpRows)
{
    const std::optional<std::string> expected = Bytes_From_Child([] {
        Install_Program_Hooks();
        std::vector<std::string> lines;
        for (const MissingRowList& list : Missing_Row_Lists()) {
            for (const RowOwner& row : list.Rows()) {
                const char* owner = row.Owner != nullptr ? row.Owner : "";
                lines.push_back(std::string(list.Table) + '\t' + row.Row + '\t' + owner);
            }
        }
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines) {
            text += line + '\n';
        }
        return text;
    });
    ASSERT_TRUE(expected.has_value());
    const ProgramRun run = Run_Rows_Missing({});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> want = Lines(*expected);
    const std::vector<std::string> tool = Lines(run.Out);
    ASSERT_FALSE(want.empty());
    const size_t at = First_Difference(want, tool);
    EXPECT_EQ(at, 0u) << "line " << at << ": tool \"" << (at <= tool.size() ? tool[at - 1] : "(none)")
                      << "\", lists \"" << (at <= want.size() ? want[at - 1] : "(none)") << "\"";
}

// Before any start-up row is in, every list gives all of its rows: a row
// without the title of the work that fills it (a name an adapter does not
// know) shows here.
TEST(RowsMissing, EveryRowNamesItsOwnerBeforeAnyRowIsIn)
{
    const std::optional<std::string> unowned = Bytes_From_Child([] {
        std::string text;
        for (const MissingRowList& list : Missing_Row_Lists()) {
            for (const RowOwner& row : list.Rows()) {
                if (row.Owner == nullptr || *row.Owner == '\0') {
                    text += std::string(list.Table) + ' ' + row.Row + '\n';
                }
            }
        }
        return text;
    });
    ASSERT_TRUE(unowned.has_value());
    EXPECT_EQ(*unowned, "");
}

TEST(RowsMissing, OwnerKeepsExactlyThatOwnersRowsAndBadArgumentsAreRefused)
{
    const std::vector<std::string> all = Lines(Run_Rows_Missing({}).Out);
    ASSERT_FALSE(all.empty());
    const std::string owner = Owner_Of(all.back());
    std::vector<std::string> owned;
    std::copy_if(all.begin(), all.end(), std::back_inserter(owned),
                 [&](const std::string& line) { return Owner_Of(line) == owner; });

    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        int Status;
        std::vector<std::string> Out;
        const char* Err;  // a part of the message; "" for none at all
    };
    const Case cases[] = {
        {"an owner", {"--owner", owner}, 0, owned, ""},
        {"a part of an owner's title", {"--owner", owner.substr(0, owner.size() - 1)}, 0, {}, ""},
        {"--owner without a title", {"--owner"}, 2, {}, "--owner needs a title"},
        {"--owner twice", {"--owner", owner, "--owner", owner}, 2, {}, "--owner is given twice"},
        {"an unknown argument", {"--owners", owner}, 2, {}, "unknown argument '--owners'"},
        {"--help with more", {"--help", "--owner", owner}, 2, {}, "--help takes no other arguments"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run_Rows_Missing(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << c.Name;
        EXPECT_EQ(Lines(run.Out), c.Out) << c.Name;
        if (*c.Err == '\0') {
            EXPECT_EQ(run.Err, "") << c.Name;
        } else {
            EXPECT_NE(run.Err.find(std::string("rows_missing: ") + c.Err), std::string::npos)
                << c.Name << ": " << run.Err;
            EXPECT_NE(run.Err.find("usage: rows_missing"), std::string::npos) << c.Name;
        }
    }

    const ProgramRun help = Run_Rows_Missing({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("usage: rows_missing", 0), 0u) << help.Out;

    const ProgramRun full = Run_Rows_Missing({}, "/dev/full");
    EXPECT_EQ(full.Status, 1);
    EXPECT_NE(full.Err.find("rows_missing: cannot write standard output: "), std::string::npos) << full.Err;
}
