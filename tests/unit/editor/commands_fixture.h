// A headless editor session for the command tests: a TextEditor on the virtual screen reading
// real key words (written in key-name notation, "<^K>b", "<PgDn>") through the editor key table,
// with recorded errors and scripted answers to its prompts. Each run ends with Alt-X, which the
// shell binds to one of its own codes, so that Process hands control back.
#pragma once

#include "editor/key_tables.h"
#include "editor/text_editor.h"
#include "screen/headless_terminal.h"
#include "screen/key_names.h"
#include "ui/command_processor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace brask::test {

constexpr KeyWord kAltX = 0x2D00;
constexpr Command kExitCode = 202;

struct Session {
    HeadlessTerminal terminal;
    ManualTime time;
    Screen screen{terminal, time};
    ColourSet colours = defaultWidgetColours();
    TextEditor ed;
    KeyTable table = makeEditorKeyTable();
    std::deque<KeyWord> keys;
    CommandProcessor cp{table,
                        KeyProcs{[this] { return nextKey(); }, [this] { return !keys.empty(); }}};
    std::vector<ErrorCode> errors;
    std::deque<std::string> answers; // for the line prompts; none left cancels
    std::vector<std::uint16_t> promptIds;
    // Answers to the yes/no questions (kAnswerYes, kAnswerNo, ...); none left is Esc. The
    // questions asked are kept.
    std::deque<int> yesNo;
    std::vector<std::string> questions;

    // A text given with "\n" line ends (stored as CR LF), in a window of `rows` text rows.
    explicit Session(std::string_view lines, int rows = 22, std::uint16_t size = kMaxBufferSize)
        : ed(screen, WindowRect{2, 3, 79, 3 + rows - 1}, colours, 0x03A5) {
        EXPECT_EQ(ed.Create(size), 0);
        ed.errorProc = [this](std::uint8_t, ErrorCode& code, std::string_view) {
            errors.push_back(code);
        };
        ed.promptHook = [this](std::uint16_t id, std::string_view, bool, bool, int,
                               std::string& text) {
            promptIds.push_back(id);
            if (answers.empty()) return false;
            text = answers.front();
            answers.pop_front();
            return true;
        };
        ed.yesNoHook = [this](std::uint16_t, std::string_view prompt, bool, bool) {
            questions.emplace_back(prompt);
            if (yesNo.empty()) return int(kAnswerQuit);
            int answer = yesNo.front();
            yesNo.pop_front();
            return answer;
        };
        cp.AddKey(kExitCode, 1, kAltX);
        ed.SetCommandProcessor(&cp);
        ed.checkUndoChanges = true; // each change told from the line copy is checked
        ed.SetRightMargin(70);
        ed.ClearOptions(efSmartTabs | efAutoIndent | efWordWrap);
        load(lines);
    }
    void load(std::string_view lines) {
        std::string bytes;
        for (char c : lines)
            bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::memcpy(ed.text, bytes.data(), bytes.size());
        ed.text[bytes.size()] = kCtrlZ;
        ed.ResetText();
    }
    KeyWord nextKey() {
        if (keys.empty()) return kAltX; // never wait: a run always ends
        KeyWord k = keys.front();
        keys.pop_front();
        return k;
    }
    // Types the keys and runs Process until they are used up.
    void type(std::string_view names) {
        KeyParseResult parsed = parseKeyNames(names);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        keys.assign(parsed.keys.begin(), parsed.keys.end());
        keys.push_back(kAltX);
        ed.Process();
        EXPECT_EQ(ed.lastCommand, kExitCode);
        EXPECT_TRUE(keys.empty());
    }
    // The whole text with "\n" line ends (the buffer holds every line after Process).
    std::string text() const {
        std::string s;
        for (int i = 0; i + 1 < ed.textLength; ++i) {
            if (ed.text[i] == kCR && ed.text[i + 1] == kLF) {
                s += '\n';
                ++i;
            } else {
                s += static_cast<char>(ed.text[i]);
            }
        }
        return s;
    }
    TextPos cursor() const { return ed.CursorPos(); }
};

} // namespace brask::test
