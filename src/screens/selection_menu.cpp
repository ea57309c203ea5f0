#include "screens/selection_menu.h"

#include "console/pc_key.h"
#include "console/pointer_clicks.h"
#include "console/screen_text.h"
#include "console/text.h"

namespace kova {

namespace {

constexpr int kFrameColour = 11;  // light cyan
constexpr int kTextColour = 7;    // light grey
constexpr int kBoxBackground = 1;  // blue

// An item's text as the menu's state tells it: UTF-8, without the blanks around it.
std::string shownText(std::string_view item) {
    const std::size_t first = item.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return utf8FromCp437(item.substr(first, item.find_last_not_of(' ') - first + 1));
}

struct Menu {
    TextScreen& screen;
    MenuShown& shown;
    std::vector<std::string> entries;  // padded to the title's width; [0] is the title
    int top;
    int left;
    int selected = 1;

    void highlight(int previous, int next) {
        screen.setColours(kTextColour, kBoxBackground);
        screen.moveCursor(top + 2 + previous, left + 1);
        screen.printLine(entries[previous]);
        screen.setColours(kBoxBackground, kTextColour);
        screen.moveCursor(top + 2 + next, left + 1);
        screen.printLine(entries[next]);
        selected = next;
        shown.selected = next;
        // The focus stands on the entry's first letter.
        const std::size_t letter = entries[next].find_first_not_of(' ');
        screen.setFocus(top + 2 + next, left + 1 + static_cast<int>(letter == std::string::npos ? 0 : letter));
    }

    // Where entry (1..n) stands inside the box: its whole row there, blanks and all.
    TextPlace placeOf(int entry) const {
        return {top + 2 + entry, left + 1, left + static_cast<int>(entries[0].size())};
    }
};

// What an input means to the menu: Up and Down move the highlight, Enter chooses the
// highlighted entry and a click on an entry (pressed and released on it) that entry, Esc
// cancels; every other key is refused with a beep, and other pointer input does nothing.
struct MenuCommand {
    enum class Kind : unsigned char { Ignore, Previous, Next, Choose, Cancel, Refuse };
    Kind kind = Kind::Ignore;
    int entry = 0;  // for Choose
};

MenuCommand menuCommand(const Menu& menu, ClickTracker& clicks, const InputEvent& input) {
    using Kind = MenuCommand::Kind;
    if (const auto click = clicks.take(input)) {
        for (int entry = 1; entry < static_cast<int>(menu.entries.size()); ++entry)
            if (clickedOn(*click, menu.placeOf(entry))) return {Kind::Choose, entry};
        return {};
    }
    if (input.kind != InputKind::Key) return {};
    if (input.key == kKeyUp) return {Kind::Previous, 0};
    if (input.key == kKeyDown) return {Kind::Next, 0};
    if (input.key == kKeyEnter) return {Kind::Choose, menu.selected};
    if (input.key == kKeyEsc) return {Kind::Cancel, 0};
    return {Kind::Refuse, 0};
}

}  // namespace

int runSelectionMenu(TextScreen& screen, const std::vector<std::string>& items, int top, int left, MenuShown& shown) {
    const int n = static_cast<int>(items.size()) - 1;
    const int w = static_cast<int>(items[0].size());
    shown.title = shownText(items[0]);
    shown.entries.clear();
    for (int i = 1; i <= n; ++i) shown.entries.push_back(shownText(items[i]));
    Menu menu{screen, shown, items, top, left};
    for (int i = 1; i <= n; ++i) menu.entries[i] += spaces(w - static_cast<int>(items[i].size()));

    screen.setColours(kFrameColour, kBoxBackground);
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

    menu.highlight(1, 1);

    ClickTracker clicks;
    for (;;) {
        const MenuCommand command = menuCommand(menu, clicks, screen.waitForInput());
        switch (command.kind) {
            case MenuCommand::Kind::Ignore: break;
            case MenuCommand::Kind::Previous:
                menu.highlight(menu.selected, menu.selected == 1 ? n : menu.selected - 1);
                break;
            case MenuCommand::Kind::Next:
                menu.highlight(menu.selected, menu.selected == n ? 1 : menu.selected + 1);
                break;
            case MenuCommand::Kind::Choose:
                // A click on another entry chooses it as Up or Down to it and Enter would.
                if (command.entry != menu.selected) menu.highlight(menu.selected, command.entry);
                return menu.selected;
            case MenuCommand::Kind::Cancel: return 0;
            case MenuCommand::Kind::Refuse: screen.beep(); break;
        }
    }
}

}  // namespace kova
