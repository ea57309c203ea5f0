#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/text_screen.h"
#include "language/language.h"
#include "support/program_modes.h"
#include "modes/record_file.h"
#include "support/deals.h"
#include "support/test_device.h"
#include "ui/screen_description.h"

namespace kova {

namespace {

using Lines = std::vector<std::string>;

// Runs the program from the menu through `keys`, one at a time, until they run out; then
// tells what the screen shows.
struct Described {
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};

    explicit Described(const std::vector<PcKey>& keys, bool title = false, std::vector<double> deal = {}) {
        program.options.showTitle = title;
        if (!deal.empty()) device.setRandomSequence(std::move(deal));
        for (std::size_t i = 0; i < keys.size(); ++i) device.pushKeyAt(device.now() + 0.1 * static_cast<double>(i + 1), keys[i]);
        EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    }
    Lines lines() const {
        const bool onGame = program.gameMode >= kModeNumeros && program.gameMode <= kModeEstudio;
        return describeScreen(screen, onGame ? &program.game : nullptr);
    }
};

const std::vector<PcKey> kStudy = {kKeyDown, kKeyDown, kKeyEnter};

TEST(ScreenDescription, MenuGivesTheSelectedEntry) {
    EXPECT_EQ(Described({}).lines(), (Lines{"Menú KOVA", "NUMEROS, 1 de 5"}));
    EXPECT_EQ(Described({kKeyUp}).lines(), (Lines{"Menú KOVA", "FIN, 5 de 5"}));
}

TEST(ScreenDescription, StudyReadsTheArmsTheMoveAndTheList) {
    const Lines start = {
        "ESTUDIO",
        "Brazo horizontal, fila 3: vacío, 3 en su sitio, 4 en su sitio, 5 en su sitio, 6 en su sitio, vacío",
        "Brazo horizontal, fila 4: vacío, 7 en su sitio, 8 en su sitio, 9 en su sitio, 10 en su sitio, vacío",
        "Brazo vertical, columna 3: vacío, 1 en su sitio, 4 en su sitio, 8 en su sitio, 11 en su sitio, vacío",
        "Brazo vertical, columna 4: vacío, 2 en su sitio, 5 en su sitio, 9 en su sitio, 12 en su sitio, vacío",
    };
    Described study(kStudy);
    EXPECT_EQ(study.lines(), start);

    std::vector<PcKey> keys = kStudy;
    keys.push_back(kKeyLeft);
    const Lines moved = Described(keys).lines();
    EXPECT_EQ(moved[1], "Brazo horizontal, fila 3: 3, 4, 5, 6, vacío, vacío");
    EXPECT_EQ(moved[3], "Brazo vertical, columna 3: vacío, 1 en su sitio, 5, 9, 11 en su sitio, vacío");
    EXPECT_EQ(moved.back(), "Lista: 1 izquierda");
    // After the key: the bands that changed, the move, the list.
    const Lines change = describeChange(start, moved);
    ASSERT_EQ(change.size(), 6u);
    EXPECT_EQ(change[4], "Movimiento 1: izquierda");
    EXPECT_TRUE(describeChange(moved, moved).empty());

    keys.insert(keys.end(), {PcKey('g'), PcKey('x')});
    EXPECT_EQ(Described(keys).lines().back(), "Operador: x");
}

TEST(ScreenDescription, ColoresNamesTheGroups) {
    // Blue and brown swapped at the top, red and green at the bottom.
    Described colores({kKeyDown, kKeyEnter}, false, shuffleScript({{{2, 3}, {2, 4}}, {{5, 3}, {5, 4}}}));
    const Lines lines = colores.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "COLORES");
    EXPECT_EQ(lines[3], "Brazo vertical, columna 3: vacío, marrón, azul en su sitio, rojo en su sitio, verde, vacío");
}

TEST(ScreenDescription, OtherScreensTheirText) {
    // The title, part way: the caption is the name, the figure no text.
    TestDevice device;
    TextScreen screen{device};
    screen.selectTextMode();
    screen.setWidth(40);
    screen.setColours(0, 1);
    screen.clearScreen();
    screen.moveCursor(18, 3);
    screen.printText("       K O V A   ");
    screen.moveCursor(5, 3);
    screen.printText("  &&& &&&  ");
    EXPECT_EQ(describeScreen(screen, nullptr), (Lines{"KOVA"}));
    // The help's first page, row by row.
    const Lines help = Described({kKeyUp, kKeyUp, kKeyEnter}).lines();
    ASSERT_GE(help.size(), 4u);
    EXPECT_EQ(help[0], "K O V A versión 1.0");
    EXPECT_EQ(help.back(), "Pulsa ESC para Cancelar 1 / 5");
}

TEST(ScreenDescription, EnglishScreensAreToldInEnglish) {
    setLanguage(Language::English);
    const Lines menu = Described({kKeyDown}).lines();
    std::vector<PcKey> keys = kStudy;
    keys.push_back(kKeyLeft);
    const Lines study = Described(keys).lines();
    setLanguage(Language::Spanish);
    EXPECT_EQ(menu, (Lines{"Menu KOVA", "COLOURS, 2 of 5"}));
    ASSERT_EQ(study.size(), 7u);
    EXPECT_EQ(study[0], "STUDY");
    EXPECT_EQ(study[2], "Horizontal arm, row 4: 7, 8, 9, 10, empty, empty");
    EXPECT_EQ(study[4], "Vertical arm, column 4: empty, 2 in place, 6, 10, 12 in place, empty");
    EXPECT_EQ(study[5], "Move 1: left");
    EXPECT_EQ(study[6], "List: 1 left");
}

}  // namespace

}  // namespace kova
