/*
 * Runs the help screens on a scripted device and compares the whole 80 x 25 screen with pages
 * built from a table of placed texts. expectedPage turns kExpected into 25 rows by drawing the
 * frame first and then laying the texts and the page counter over it. HelpRun keeps the device,
 * screen and state of one run, so a page can still be inspected after the help has stopped. Input
 * must be queued before run(), because showHelp keeps control until Esc or a footer click ends it,
 * or until the device throws KeysExhausted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "support/test_device.h"
#include "console/text_screen.h"
#include "screens/help_pages.h"

namespace kova {

namespace {

// The code page 437 bytes of a UTF-8 text; fails the test on a character the code page lacks.
std::string cp437(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four. The text must be well-formed UTF-8.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shifted mask keeps just the payload bits of the lead byte: 0x1F for two bytes, 0x0F
        // for three, 0x07 for four. For "ó", the bytes C3 B3, this gives 3, and the loop below
        // then makes (3 << 6) | 0x33 = 0xF3.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        const int byte = unicodeToCp437(code);
        // EXPECT and not ASSERT, as a fatal assertion needs a function that returns void. One byte
        // is appended even after a failure, so the columns that follow stay aligned.
        EXPECT_GE(byte, 0) << "not in code page 437: U+" << std::hex << static_cast<unsigned>(code);
        bytes += static_cast<char>(byte);
        i += static_cast<std::size_t>(length);
    }
    return bytes;
}

// Row and column count from 1. The text is UTF-8 and has to go through cp437() before its length
// means a number of columns.
struct Placed {
    int page;  // 0: every page
    int row;
    int column;
    const char* text;
};

// Everything a help page shows inside its frame, as the player reads it.
const Placed kExpected[] = {
    {0, 4, 27, " K O V A    versión  1.0"},
    {0, 5, 27, " (C) 2026 el equipo de Kova"},
    {1, 6, 27, " kova@example.org"},
    {1, 8, 30, " Kova en la red"},
    {1, 9, 20, "http://www.example.org/kova"},
    {0, 22, 5, "Pulsa RETURN para Continuar"},
    {0, 23, 5, "Pulsa ESC    para Cancelar"},

    {1, 12, 5, "Kova es un Puzzle 2D de ordenación."},
    {1, 13, 5, "Consta de un conjunto de 12 piezas dispuestas en un hueco"},
    {1, 14, 5, "en forma de cruz.  "},
    {1, 15, 5, "Tiene dos posibilidades de movimiento, según los ejes de la cruz,"},
    {1, 16, 5, "horizontal y vertical, se realizan con las teclas del cursor "},
    {1, 17, 5, "Las piezas de cada eje se mueven en conjunto, como un rectángulo 2x4. "},
    {2, 8, 5, "En las figuras siguientes, se muestra la posición inicial ordenada, "},
    {2, 9, 5, "a la izquierda, y una posición desordenada a la derecha. "},
    {2, 11, 5, "           1  2              7 11    "},
    {2, 12, 5, "        3  4  5  6       12  4  2  1 "},
    {2, 13, 5, "        7  8  9 10        8  3 10  6 "},
    {2, 14, 5, "          11 12              9  5    "},
    {2, 16, 5, "El simulador dispone de dos problemas de ORDENACION que se seleccionan"},
    {2, 17, 5, "del menú principal : NUMEROS, COLORES"},
    {3, 7, 5, "NUMEROS"},
    {3, 8, 5, "En la opción NUMEROS, las piezas están en orden 1 .. 12."},
    {3, 9, 5, "El ordenador se encarga de desordenarlas. "},
    {3, 10, 5, "El objetivo es ordenarlas."},
    {3, 11, 5, "Las piezas tienen un color que ayuda a localizar su posición,"},
    {3, 12, 5, "con el color de referencia en la caja."},
    {3, 13, 5, "Dispone de opciones (A)nterior, (S)iguiente"},
    {4, 7, 5, "COLORES"},
    {4, 8, 5, "En la opción COLORES, las piezas están ordenadas por color."},
    {4, 9, 5, "El ordenador se encarga de desordenarlas. "},
    {4, 10, 5, "El objetivo es ordenarlas."},
    {4, 11, 5, "Es un problema más sencillo, ya que las 3 piezas de cada color son iguales."},
    {5, 7, 5, "ESTUDIO"},
    {5, 8, 5, "La opción ESTUDIO dispone de un menú especial."},
    {5, 9, 5, "Los movimientos se visualizan en una lista, "},
    {5, 10, 5, "que nos permite recordar los operadores conseguidos."},
    {5, 11, 5, "La opción (O)rdenar, ordena el puzzle para comenzar de nuevo."},
    {5, 12, 5, "La opción (G)uardar, Guarda en un archivo de texto KOVA.TXT"},
    {5, 13, 5, "la posición del puzzle y la lista."},
    {5, 14, 5, "Solicita un comentario para el operador. "},
};

// The whole 80 x 25 screen of a page, row by row.
std::vector<std::string> expectedPage(int page) {
    // 26 strings let rows be indexed by the screen row 1 to 25; index 0 is never compared. Rows 1
    // and 25 keep their blanks, as they lie outside the frame.
    std::vector<std::string> rows(26, std::string(80, ' '));
    const std::string edge(78, cp437("─")[0]);
    rows[2] = cp437("┌") + edge + cp437("┐");
    for (int row = 3; row <= 23; ++row) rows[row] = cp437("│") + std::string(78, ' ') + cp437("│");
    rows[24] = cp437("└") + edge + cp437("┘");
    for (const Placed& p : kExpected) {
        if (p.page != 0 && p.page != page) continue;
        const std::string text = cp437(p.text);
        // The last column a text reaches must leave column 80 to the frame. The tightest case is
        // "Es un problema más sencillo, ...", with 75 characters from column 5: 5 + 75 - 1 = 79.
        // The size is taken after conversion, since in UTF-8 an accented letter would count twice.
        EXPECT_LE(p.column + static_cast<int>(text.size()) - 1, 79) << p.text;
        // Replacing as many characters as are inserted keeps the row 80 long; column - 1 turns the
        // screen column into a string index.
        rows[p.row].replace(p.column - 1, text.size(), text);
    }
    // The counter takes exactly seven characters, columns 60 to 66, which holds only while the
    // page number has one digit.
    rows[23].replace(59, 7, " " + std::to_string(page) + " / 5 ");
    return rows;
}


// One run of the help on a fresh screen, as the main menu leaves it.
struct HelpRun {
    // Must stay declared before screen, because members are initialised in declaration order and
    // screen is built from the device.
    TestDevice device;
    TextScreen screen{device};
    ScreenState state;

    // Starts 40 columns wide, so the width of 80 that expectPageShown demands has to come from the
    // help itself.
    HelpRun() {
        screen.selectTextMode();
        screen.setWidth(40);
        screen.setColours(1, 7, 1);
        screen.clearScreen();
    }

    // Queues keys that arrive one after the other, each once the previous page waits.
    void typeLater(const std::vector<PcKey>& typed) {
        // The time is advanced before each push, so even the first key arrives 0.05 after the
        // present moment and not as a typed-ahead key.
        double at = device.now();
        for (const PcKey& key : typed) device.pushKeyAt(at += 0.05, key);
    }

    // Runs the help; false when it was still waiting for a key when the script ran out.
    bool run() {
        try {
            showHelp(screen, state);
            return true;
        } catch (const TestDevice::KeysExhausted&) {
            return false;
        }
    }

    void expectPageShown(int page) const {
        const std::vector<std::string> rows = expectedPage(page);
        EXPECT_EQ(screen.width(), 80);
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(screen.text(row, 1, 80), rows[row]) << "page " << page << ", row " << row;
            for (int column = 1; column <= 80; ++column) {
                const Cell& cell = screen.cell(row, column);
                // ASSERT leaves the function at the first wrong cell; otherwise one wrong colour
                // could produce 2000 messages per page.
                ASSERT_TRUE(cell.foreground == 7 && cell.background == 1 && !cell.blink)
                    << "page " << page << ", cell (" << row << ", " << column << ")";
            }
        }
    }
};

TEST(HelpPages, EveryPageShowsItsTextsFrameAndFooterInPlace) {
    for (int page = 1; page <= kHelpPageCount; ++page) {
        SCOPED_TRACE(page);
        HelpRun help;
        // Page n is reached by n - 1 Enters. Then the keys run out, so run() returns false with
        // page n still waiting; for page 1 no key is queued at all.
        help.typeLater(std::vector<PcKey>(static_cast<std::size_t>(page - 1), kKeyEnter));
        EXPECT_FALSE(help.run());
        help.expectPageShown(page);
        EXPECT_EQ(help.screen.text(23, 60, 7), " " + std::to_string(page) + " / 5 ");
        // The contact lines belong to page 1: on the other pages row 6 stays blank and
        // rows 7 to 9 hold nothing but the page's own texts.
        if (page > 1) {
            // Columns 2 to 79 are everything between the two frame edges.
            EXPECT_EQ(help.screen.text(6, 2, 78), std::string(78, ' '));
            for (int row = 7; row <= 9; ++row)
                EXPECT_EQ(help.screen.text(row, 2, 78).find("example.org"), std::string::npos) << row;
        }
    }
}

TEST(HelpPages, EscReturnsFromAnyPageAndLeavesItShown) {
    for (int page = 1; page <= kHelpPageCount; ++page) {
        SCOPED_TRACE(page);
        HelpRun help;
        std::vector<PcKey> typed(static_cast<std::size_t>(page - 1), kKeyEnter);
        typed.push_back(kKeyEsc);
        help.typeLater(typed);
        EXPECT_TRUE(help.run());
        help.expectPageShown(page);
        EXPECT_EQ(help.device.keysWaiting(), 0u);
    }
}

TEST(HelpPages, EnterCyclesFiftyTimesThroughFreshPages) {
    struct CounterDevice : TestDevice {
        std::vector<std::string> counters;  // the counter each time a page waits
        // Records the counter after the base class has handled the screen. The test's demand for
        // 51 entries therefore also means one present per page.
        void present(const TextScreen& shown) override {
            TestDevice::present(shown);
            counters.push_back(shown.text(23, 60, 7));
        }
    } device;
    TextScreen screen(device);
    // Fifty Enters show 51 pages counting the first, and the last one gets the Esc. Index i shows
    // page i % 5 + 1, so index 4 is page 5, and indexes 5 and 50 are page 1.
    std::vector<PcKey> typed(50, kKeyEnter);
    typed.push_back(kKeyEsc);
    double at = device.now();
    for (const PcKey& key : typed) device.pushKeyAt(at += 0.05, key);

    ScreenState state;
    showHelp(screen, state);

    ASSERT_EQ(device.counters.size(), 51u);
    for (std::size_t i = 0; i < device.counters.size(); ++i)
        EXPECT_EQ(device.counters[i], " " + std::to_string(i % 5 + 1) + " / 5 ") << i;
    // Page 1 again after fifty turns, contact lines and all.
    const std::vector<std::string> rows = expectedPage(1);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.text(row, 1, 80), rows[row]) << row;
}

TEST(HelpPages, TypedAheadKeysTurnOnePageAtMost) {
    const PcKey f1 = PcKey::extended(59);
    {
        // Typed before the help starts: the other keys are swallowed, the first Enter
        // turns one page and the rest is thrown away.
        HelpRun help;
        // All these keys are already waiting when the first page appears. An Esc follows the first
        // Enter, so run() returning false on page 2 shows that the Esc was discarded and not kept
        // for the next page.
        help.device.pushKeys({'a', '7', kKeyBackspace, kKeyLeft, kKeyUp, f1, kKeyEnter,
                              kKeyEnter, kKeyEsc, 'x'});
        EXPECT_FALSE(help.run());
        help.expectPageShown(2);
        EXPECT_EQ(help.device.keysWaiting(), 0u);
        EXPECT_EQ(help.device.beeps(), 0);
    }
    {
        HelpRun help;
        // Here Esc comes before the Enters, so the help returns from page 1. The two Enters must
        // be gone as well, or the caller would receive them.
        help.device.pushKeys({'q', kKeyDown, kKeyEsc, kKeyEnter, kKeyEnter});
        EXPECT_TRUE(help.run());
        help.expectPageShown(1);
        EXPECT_EQ(help.device.keysWaiting(), 0u);
        EXPECT_EQ(help.device.beeps(), 0);
    }
}

// The footer's texts "Pulsa RETURN para Continuar" (row 22) and "Pulsa ESC    para Cancelar"
// (row 23), both from column 5, act as Enter and Esc when clicked; nothing else does.
TEST(HelpPages, AClickOnTheFooterTextsActsAsEnterOrEsc) {
    struct Case {
        PointerClick click;
        HelpCommand command;
    };
    constexpr HelpCommand enter = HelpCommand::Continue, esc = HelpCommand::Cancel, none = HelpCommand::Ignore;
    // The first text has 27 characters and covers columns 5 to 31, the second has 26 and covers 5
    // to 30; columns 4, 32 and 31 are the nearest misses. A click that begins on one text and ends
    // on the other counts for neither.
    const Case cases[] = {
        {{22, 5, 22, 5}, enter},   {{22, 31, 22, 20}, enter}, {{23, 5, 23, 30}, esc},
        {{22, 4, 22, 4}, none},    {{22, 32, 22, 32}, none},  {{23, 31, 23, 31}, none},
        {{22, 10, 23, 10}, none},  {{23, 60, 23, 60}, none},  {{12, 10, 12, 10}, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(footerClickCommand(c.click), c.command) << c.click.pressRow << "," << c.click.pressColumn;

    HelpRun help;
    double at = help.device.now();
    // Two clicks on row 22 lead from page 1 to page 3, the one on row 12 changes nothing, and the
    // one on row 23 ends the help with page 3 still shown.
    for (int row : {22, 22, 12, 23}) {
        help.device.pushInputAt(at += 0.05, pointerEvent(PointerAction::Press, row, 10));
        help.device.pushInputAt(at += 0.05, pointerEvent(PointerAction::Release, row, 10));
    }
    EXPECT_TRUE(help.run());
    help.expectPageShown(3);
    EXPECT_EQ(help.device.keysWaiting(), 0u);
}

}  // namespace

}  // namespace kova
