/*
 * Draws a framed box with a title and entries on the text screen, then runs it until the user
 * picks an entry or leaves. The box is painted once; after that a move repaints only the two rows
 * it touches, and a clicked cell is turned back into an entry by the same row arithmetic that
 * placed it. Entries count from 1, since index 0 holds the title, which leaves 0 free to mean no
 * entry.
 */
#include "ui/selection_menu.h"

#include "console/key_code.h"
#include "console/pointer_clicks.h"
#include "console/text.h"

namespace kova {

namespace {

constexpr int kFrameColour = 11;  // light cyan
constexpr int kTextColour = 7;    // light grey
constexpr int kBoxBackground = 1;  // blue

struct Menu {
    TextScreen& screen;
    std::vector<std::string> entries;  // padded to the title's width; [0] is the title
    int top;
    int left;
    int selected = 1;

    // The old row is painted before the new one, so highlight(1, 1) ends with entry 1 in the
    // swapped colours and can serve as the first highlight.
    void highlight(int previous, int next) {
        screen.setColours(kTextColour, kBoxBackground);
        screen.moveCursor(top + 2 + previous, left + 1);
        screen.printLine(entries[previous]);
        screen.setColours(kBoxBackground, kTextColour);
        screen.moveCursor(top + 2 + next, left + 1);
        screen.printLine(entries[next]);
        selected = next;
        // The focus stands on the entry's first letter.
        const std::size_t letter = entries[next].find_first_not_of(' ');
        screen.setFocus(top + 2 + next, left + 1 + static_cast<int>(letter == std::string::npos ? 0 : letter));
    }

    // The entry (1..n) whose row inside the box holds (row, column), or 0.
    int entryAt(int row, int column) const {
        // Undoes the row used for drawing: with top 5, entry 1 stands on row 8, and 8 - 5 - 2
        // gives 1. The title's row gives -1 and the separator's 0, both refused below.
        const int entry = row - top - 2;
        const int width = static_cast<int>(entries[0].size());
        if (entry < 1 || entry >= static_cast<int>(entries.size())) return 0;
        return column > left && column <= left + width ? entry : 0;
    }
};

}  // namespace

// Needs the title and at least one entry, none wider than the title, which sets the box's width.
// Returns the chosen entry's number, or 0 on Esc.
int runSelectionMenu(TextScreen& screen, const std::vector<std::string>& items, int top, int left) {
    const int n = static_cast<int>(items.size()) - 1;
    const int w = static_cast<int>(items[0].size());
    Menu menu{screen, items, top, left};
    for (int i = 1; i <= n; ++i) menu.entries[i] += spaces(w - static_cast<int>(items[i].size()));

    screen.setColours(kFrameColour, kBoxBackground);
    // The side bars also cross the separator's row, top + 2, so the separator must be drawn after
    // them. With top 5 and three entries the bars fill rows 6 to 10.
    for (int row = top + 1; row <= top + n + 2; ++row) {
        screen.moveCursor(row, left);
        screen.printLine(std::string("\xB3") + spaces(w) + "\xB3");
    }
    screen.moveCursor(top, left);
    screen.printLine(std::string("\xDA") + repeatChar(w, "\xC4") + "\xBF");
    screen.moveCursor(top + 2, left);
    screen.printLine(std::string("\xC3") + repeatChar(w, "\xC4") + "\xB4");
    screen.moveCursor(top + n + 3, left);
    screen.printLine(std::string("\xC0") + repeatChar(w, "\xC4") + "\xD9");

    screen.setColours(kTextColour, kBoxBackground);
    screen.moveCursor(top + 1, left + 1);
    screen.printLine(menu.entries[0]);
    for (int i = 1; i <= n; ++i) {
        screen.moveCursor(top + 2 + i, left + 1);
        screen.printLine(menu.entries[i]);
    }

    const KeyCode up = extendedKey(kScanUp);
    const KeyCode down = extendedKey(kScanDown);
    const KeyCode esc = ordinaryKey(kCodeEsc);
    const KeyCode enter = ordinaryKey(kCodeEnter);
    menu.highlight(1, 1);

    ClickTracker clicks;
    for (;;) {
        const InputEvent input = screen.waitForInput();
        if (const auto click = clicks.take(input)) {
            // A click on an entry chooses it, as Up or Down to it and Enter would.
            const int entry = menu.entryAt(click->row, click->column);
            // The press must have been on the same entry too, so a click begun elsewhere chooses
            // nothing.
            if (entry == 0 || entry != menu.entryAt(click->pressRow, click->pressColumn)) continue;
            menu.highlight(menu.selected, entry);
            return entry;
        }
        // Input other than a key is dropped without a beep, including a pointer event that
        // completed no click.
        if (input.kind != InputKind::Key) continue;
        const KeyCode& key = input.key;
        if (key == up) {
            menu.highlight(menu.selected, menu.selected == 1 ? n : menu.selected - 1);
        } else if (key == down) {
            menu.highlight(menu.selected, menu.selected == n ? 1 : menu.selected + 1);
        } else if (key == enter) {
            return menu.selected;
        } else if (key == esc) {
            return 0;
        } else {
            screen.beep();
        }
    }
}

}  // namespace kova
