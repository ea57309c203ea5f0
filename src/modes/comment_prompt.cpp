#include "modes/comment_prompt.h"

#include "console/text.h"
#include "modes/program_state.h"

namespace kova {

namespace {

constexpr int kMarkColour = 23;  // blinking light grey

void setPromptColours(TextScreen& screen) { screen.setColours(7, 1); }

void printAt(TextScreen& screen, int column, std::string_view text) {
    screen.moveCursor(kPromptRow, column);
    screen.printText(text);
}

void erasePrompt(TextScreen& screen) {
    setPromptColours(screen);
    printAt(screen, kPromptColumn, spaces(kPromptWidth));
}

// Only an ordinary key from the blank up is a comment character; control characters and
// extended keys (whose first byte is 0) are not.
bool isCommentCharacter(const KeyCode& key) {
    return key.size() == 1 && static_cast<unsigned char>(key.front()) >= ' ';
}

}  // namespace

OperatorComment readOperatorComment(ProgramState& program) {
    TextScreen& screen = program.screen;
    const KeyTexts& keys = program.keys;

    // Blanking first also removes a notice that an earlier failed save left on this row.
    erasePrompt(screen);
    printAt(screen, kPromptColumn, "Operador:");
    OperatorComment comment;
    // A paste is taken character by character as if typed; the flush after each key
    // spares it (see Device::acceptPaste).
    screen.acceptPaste(true);
    struct PasteOff {
        TextScreen& screen;
        ~PasteOff() { screen.acceptPaste(false); }
    } pasteOff{screen};

    for (;;) {
        const int length = static_cast<int>(comment.text.size());
        if (length < kCommentMaxLength) {
            screen.setColours(kMarkColour, 1);
            printAt(screen, kCommentColumn + length, "_");
        }

        const KeyCode key = screen.waitForKey();
        comment.lastPromptKey = key;
        screen.discardTypedKeys();

        if (key == keys.KEY_ESC || key == keys.KEY_ENTER) {
            erasePrompt(screen);
            return comment;
        }
        if (key == keys.KEY_BACKSPACE) {
            if (length == 0) {
                screen.beep();
                continue;
            }
            // The last character and the mark behind it.
            setPromptColours(screen);
            printAt(screen, kCommentColumn + length - 1, spaces(2));
            comment.text.pop_back();
        } else if (!isCommentCharacter(key) || length == kCommentMaxLength) {
            screen.beep();
        } else {
            comment.text += key;
            setPromptColours(screen);
            printAt(screen, kCommentColumn + length, key);
        }
    }
}

}  // namespace kova
