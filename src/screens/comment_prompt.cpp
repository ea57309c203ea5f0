#include "screens/comment_prompt.h"

#include "console/screen_text.h"
#include "console/pc_keys.h"
#include "console/text.h"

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

PromptCommand promptCommand(const InputEvent& input) {
    using Kind = PromptCommand::Kind;
    if (input.kind == InputKind::Text) return {Kind::Type, input.text};
    if (input.kind != InputKind::Key) return {};
    const PcKey key = input.key;
    if (key == kKeyEnter) return {Kind::Accept, {}};
    if (key == kKeyEsc) return {Kind::Cancel, {}};
    if (key == kKeyBackspace) return {Kind::Erase, {}};
    if (isTextKey(key)) return {Kind::Type, std::string(1, static_cast<char>(key.code()))};
    return {Kind::Refuse, {}};
}

PcKey readOperatorComment(TextScreen& screen, std::string& comment) {
    // Blanking first also removes a notice that an earlier failed save left on this row.
    erasePrompt(screen);
    // TRANSLATORS: the comment prompt, row 23 from column 4; the comment follows from column
    // 14: at most 9 columns.
    printAt(screen, kPromptColumn, screenText("Operador:"));
    if (!comment.empty()) printAt(screen, kCommentColumn, comment);
    // The focus follows the insertion point, and goes back where it was afterwards.
    struct FocusBack {
        TextScreen& screen;
        int row = screen.focusRow(), column = screen.focusColumn();
        ~FocusBack() { screen.setFocus(row, column); }
    } focusBack{screen};
    // A paste arrives as text, taken character by character as if typed. Keys typed ahead
    // are kept: however fast they come (a quick typist, a paste in a terminal that does not
    // mark pastes), each one reaches the prompt, in order.
    screen.acceptPaste(true);
    struct PasteOff {
        TextScreen& screen;
        ~PasteOff() { screen.acceptPaste(false); }
    } pasteOff{screen};

    // One character typed or pasted: taken while the comment has room, a beep otherwise.
    const auto takeCharacter = [&](char character) {
        const int length = static_cast<int>(comment.size());
        if (length == kCommentMaxLength) {
            screen.beep();
            return;
        }
        comment += character;
        setPromptColours(screen);
        printAt(screen, kCommentColumn + length, std::string(1, character));
    };

    for (;;) {
        const int length = static_cast<int>(comment.size());
        if (length < kCommentMaxLength) {
            screen.setColours(kMarkColour, 1);
            printAt(screen, kCommentColumn + length, "_");
        }
        screen.setFocus(kPromptRow, kCommentColumn + length);

        const InputEvent input = screen.waitForInput();
        const PromptCommand command = promptCommand(input);
        switch (command.kind) {
            case PromptCommand::Kind::Ignore: break;
            case PromptCommand::Kind::Accept:
            case PromptCommand::Kind::Cancel: erasePrompt(screen); return input.key;
            case PromptCommand::Kind::Erase:
                if (length == 0) {
                    screen.beep();
                    break;
                }
                // The last character and the mark behind it.
                setPromptColours(screen);
                printAt(screen, kCommentColumn + length - 1, spaces(2));
                comment.pop_back();
                break;
            case PromptCommand::Kind::Type:
                for (char character : command.characters) takeCharacter(character);
                break;
            case PromptCommand::Kind::Refuse: screen.beep(); break;
        }
    }
}

}  // namespace kova
