#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "language/language.h"
#include "saved/record_file.h"
#include "puzzle/game.h"
#include "puzzle/hints.h"
#include "support/deals.h"
#include "support/test_device.h"

namespace kova {

namespace {

// Hints that are always ready: 23 moves left, Left next.
struct ReadyHints final : HintSource {
    Hint hintFor(Puzzle, const Board&, const BarOffsets&) override {
        Hint hint;
        hint.status = Hint::Status::Ready;
        hint.distance = 23;
        hint.move = Action::MoveLeft;
        return hint;
    }
};

// A record file that cannot be written.
struct FullDisk final : RecordFile {
    bool append(std::string_view) override { return false; }
};

// Where a screen may hold text that differs between the languages; everything else (the
// frames, the board, the blank margins) must be the same cell for cell.
struct Area {
    int top, left, bottom, right;
    bool holds(int row, int column) const { return row >= top && row <= bottom && column >= left && column <= right; }
};

struct Screen {
    const char* name;
    std::vector<PcKey> keys;  // typed at the menu
    std::vector<Area> texts;
    bool scrambled = false;  // NUMEROS deals a cross that the keys solve
    bool hints = false;
    bool fullDisk = false;
};

const Area kMenuTexts{8, 12, 14, 28};
const Area kPanelTexts{3, 57, 21, 80};
const Area kPromptText{23, 4, 23, 39};
const Area kHelpTexts{3, 2, 23, 79};

std::vector<PcKey> helpPage(int page) {
    std::vector<PcKey> keys = {kKeyDown, kKeyDown, kKeyDown, kKeyEnter};
    for (int p = 1; p < page; ++p) keys.push_back(kKeyEnter);
    return keys;
}

std::vector<Screen> everyScreen() {
    std::vector<PcKey> solved = {kKeyEnter};
    solved.insert(solved.end(), kUnscrambleKeys.begin(), kUnscrambleKeys.end());
    std::vector<Screen> screens = {
        {"menu", {}, {kMenuTexts}},
        {"NUMEROS", {kKeyEnter, kKeyLeft}, {kPanelTexts}},
        {"NUMEROS with hints", {kKeyEnter, kKeyLeft, PcKey('P')}, {kPanelTexts}, false, true},
        {"solved banner", solved, {kPanelTexts}, true},
        {"COLORES", {kKeyDown, kKeyEnter, kKeyRight}, {kPanelTexts}},
        {"ESTUDIO", {kKeyDown, kKeyDown, kKeyEnter, kKeyLeft, kKeyUp}, {kPanelTexts}},
        {"comment prompt", {kKeyDown, kKeyDown, kKeyEnter, kKeyLeft, PcKey('G'), PcKey('x')},
         {kPanelTexts, kPromptText}},
        {"record not saved", {kKeyDown, kKeyDown, kKeyEnter, PcKey('G'), kKeyEnter},
         {kPanelTexts, kPromptText}, false, false, true},
    };
    for (int page = 1; page <= 5; ++page)
        screens.push_back({"help page", helpPage(page), {kHelpTexts}});
    return screens;
}

// The screen after the keys, in `language`.
TextScreen screenIn(Language language, const Screen& shot, TestDevice& device) {
    setLanguage(language);
    TextScreen screen(device);
    AppendingRecordFile appending;
    FullDisk fullDisk;
    ReadyHints hints;
    ProgramState program{screen, device, shot.fullDisk ? static_cast<RecordFile&>(fullDisk) : appending};
    program.options.showTitle = false;
    program.options.hints = shot.hints;
    program.hints = &hints;
    if (shot.scrambled) device.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
    device.pushKeys(shot.keys);
    device.stopWhenKeysRunOut(1000);
    EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    setLanguage(Language::Spanish);
    return screen;
}

std::string rowText(const TextScreen& screen, int row) { return screen.text(row, 1, screen.width()); }

std::string shown(const TextScreen& screen) {
    std::string text;
    for (int row = 1; row <= kScreenRows; ++row) text += rowText(screen, row) + "\n";
    return text;
}

// Every screen of every mode, in Spanish and in English: the same frames, board and margins,
// the texts only where texts stand, every one of them translated, and no text that runs
// past its place (it would show in a margin or a frame, or scroll the screen).
TEST(LanguageScreens, EnglishScreensKeepTheSpanishLayout) {
    const char* spanishWords[] = {"NUMEROS", "COLORES", "ESTUDIO", "AYUDA", "Pulsa", "ordenar", "nterior", "iguiente", "rdenar",
                                  "uardar", "estudio", "Operador", "RESUELTO", "R E S U E L T O", "faltan", "tecla", "ista",
                                  "No se pudo", " de ", " la ", " el ", " es "};
    for (const Screen& shot : everyScreen()) {
        SCOPED_TRACE(shot.name + (" after " + std::to_string(shot.keys.size()) + " keys"));
        TestDevice spanishDevice, englishDevice;
        const TextScreen spanish = screenIn(Language::Spanish, shot, spanishDevice);
        const TextScreen english = screenIn(Language::English, shot, englishDevice);
        ASSERT_EQ(english.width(), spanish.width());
        EXPECT_EQ(englishDevice.beeps(), spanishDevice.beeps());
        bool translated = false;
        for (int row = 1; row <= kScreenRows; ++row)
            for (int column = 1; column <= spanish.width(); ++column) {
                const bool text = std::any_of(shot.texts.begin(), shot.texts.end(),
                                              [&](const Area& area) { return area.holds(row, column); });
                if (text) {
                    translated = translated || english.cell(row, column).character != spanish.cell(row, column).character;
                    continue;
                }
                EXPECT_EQ(english.cell(row, column), spanish.cell(row, column))
                    << "cell (" << row << ", " << column << ")\nSpanish:\n" << shown(spanish) << "English:\n" << shown(english);
            }
        EXPECT_TRUE(translated) << shown(english);
        for (int row = 1; row <= kScreenRows; ++row)
            for (const char* word : spanishWords)
                EXPECT_EQ(rowText(english, row).find(word), std::string::npos) << word << " in\n" << shown(english);
    }
}

}  // namespace
}  // namespace kova
