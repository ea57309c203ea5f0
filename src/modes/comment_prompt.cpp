#include "modes/comment_prompt.h"

#include "console/pc_keys.h"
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

}  // namespace

OperatorComment readOperatorComment(ProgramState& program) {
    TextScreen& screen = program.screen;
    const KeyTexts& keys = program.keys;

    // Blanking first also removes a notice that an earlier failed save left on this row.
    erasePrompt(screen);
    printAt(screen, kPromptColumn, "Operador:");
    OperatorComment comment;
    // The focus follows the insertion point, and goes back where it was afterwards.
    struct FocusBack {
        TextScreen& screen;
        int row = screen.focusRow(), column = screen.focusColumn();
        ~FocusBack() { screen.setFocus(row, column); }
    } focusBack{screen};
    // A paste arrives as text, taken character by character as if typed; the flush after
    // each key spares text (see Device::acceptPaste).
    screen.acceptPaste(true);
    struct PasteOff {
        TextScreen& screen;
        ~PasteOff() { screen.acceptPaste(false); }
    } pasteOff{screen};

    // One character typed or pasted: taken while the comment has room, a beep otherwise.
    const auto takeCharacter = [&](char character) {
        const int length = static_cast<int>(comment.text.size());
        if (length == kCommentMaxLength) {
            screen.beep();
            return;
        }
        comment.text += character;
        setPromptColours(screen);
        printAt(screen, kCommentColumn + length, std::string(1, character));
    };

    for (;;) {
        const int length = static_cast<int>(comment.text.size());
        if (length < kCommentMaxLength) {
            screen.setColours(kMarkColour, 1);
            printAt(screen, kCommentColumn + length, "_");
        }
        screen.setFocus(kPromptRow, kCommentColumn + length);

        const InputEvent input = screen.waitForInput();
        screen.discardTypedKeys();
        if (input.kind == InputKind::Text) {
            for (char character : input.text) takeCharacter(character);
            continue;
        }
        if (input.kind != InputKind::Key) continue;  // the pointer has no part here
        const KeyCode& key = input.key;
        comment.lastPromptKey = key;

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
        } else if (isTextKey(key)) {
            takeCharacter(key.front());
        } else {
            screen.beep();
        }
    }
}

}  // namespace kova
