// The names the Run pull-down shows for the three external programs: the last 15 characters of
// the command, only the program's name when its command word holds a path, a blank in front.
#include "shell/menu_item_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brask {
namespace {

TEST(ExternalProgramLabel, NameOfTheCommandWord) {
    const std::pair<std::string, std::string> cases[] = {
        {"DIR", " DIR"},
        {"FORMAT A:", " FORMAT A:"},
        {"", " "},
        {"/usr/local/bin/list.sh -S", " list"},
        {"./build.sh", " build"},
        {"make -C /src", " make -C /src"},                  // a path among the arguments stays
        {std::string(40, 'a') + "xyz", " aaaaaaaaaaaaxyz"}, // the last 15 characters
        {"  /usr/bin/htop", " htop"},                       // blanks before the command word
        {" \t/bin/top -d 5", " top -d 5"},
        {"/opt/tools/bin/", " "},
    };
    for (const auto& [command, label] : cases)
        EXPECT_EQ(externalProgramLabel(command), label) << '"' << command << '"';
}

TEST(ExternalProgramLabel, ShownInPlaceOfTheStoredText) {
    MainMenuValues values;
    values.externalPrograms = {"  /usr/bin/htop", "x", "y"};
    std::string text = " Program 1        ";
    mainMenuItemText(70, text, values);
    EXPECT_EQ(text, " htop");
}

} // namespace
} // namespace brask
