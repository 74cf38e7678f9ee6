// The command line: options before "--", file names after it, an unknown option refused even
// beside a known one, and the texts the two options print.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace brask {
namespace {

TEST(CommandLine, OptionsFileNamesAndTheEndOfOptions) {
    struct Case {
        std::vector<std::string> arguments;
        std::string option; // the option to run, "" for none
        std::vector<std::string> files;
        bool error = false;
    } cases[] = {
        {{}, "", {}},
        {{"prog.asm"}, "", {"prog.asm"}},
        {{"--help"}, "--help", {}},
        {{"--version", "--help"}, "--version", {}},
        {{"--", "-x"}, "", {"-x"}},
        {{"--", "--help"}, "", {"--help"}},
        {{"--", "--"}, "", {"--"}},
        {{"-"}, "", {"-"}}, // a lone dash is a name
        {{"a.pas", "--help"}, "--help", {"a.pas"}},
        {{"-x"}, "", {}, true},
        {{"--help", "--hepl"}, "", {}, true}, // a typo is never passed over
        {{"--HELP"}, "", {}, true},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += a + " ";
        CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.option ? std::string(line.option->name) : "", c.option) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
        EXPECT_EQ(!line.error.empty(), c.error) << shown;
        EXPECT_EQ(line.error.find('\n'), std::string::npos) << "one line: " << line.error;
    }
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheProgram) {
    std::string help = helpText();
    EXPECT_EQ(help.rfind("Usage: brask", 0), 0u);
    for (const ProgramOption& option : programOptions())
        EXPECT_NE(help.find("  " + std::string(option.name) + " "), std::string::npos)
            << option.name;
    EXPECT_EQ(versionText().rfind("brask ", 0), 0u);
    EXPECT_EQ(versionText().back(), '\n');
}

} // namespace
} // namespace brask
