/*
 * Runs a paged help screen: fixed texts go to fixed rows and columns, then the program blocks
 * until the reader moves on or cancels. showHelp owns the HelpState and, for each page, calls
 * drawHelpHeader, which clears the screen, then drawPageText, then helpFooter, which waits and
 * stores the outcome in that state. Clicks are tested against the same footer constants that are
 * drawn, so moving a footer text moves its click area too.
 */
#include "help/help_pages.h"

#include <string_view>

#include "console/pointer_clicks.h"
#include "ui/box.h"

namespace kova {

namespace {

constexpr int kTextColour = 7;   // light grey
constexpr int kBackground = 1;   // blue
constexpr int kTextColumn = 5;

constexpr int kFrameTop = 2;
constexpr int kFrameLeft = 1;
constexpr int kFrameBottom = 24;
constexpr int kFrameRight = 80;

struct PlacedText {
    int row;
    int column;
    std::string_view text;
};

// Shown on every page.
constexpr PlacedText kNameLine{4, 27, " K O V A    versi\xA2n  1.0"};
constexpr PlacedText kCreditsLine{5, 27, " (C) 2026 el equipo de Kova"};

// Shown on the first page only.
constexpr PlacedText kContactLines[] = {
    {6, 27, " kova@example.org"},
    {8, 30, " Kova en la red"},
    {9, 20, "http://www.example.org/kova"},
};

// The order matters: footerClickCommand takes entry 0 as continue and entry 1 as cancel.
constexpr PlacedText kFooterLines[] = {
    {22, 5, "Pulsa RETURN para Continuar"},
    {23, 5, "Pulsa ESC    para Cancelar"},
};
constexpr int kCounterRow = 23;
constexpr int kCounterColumn = 60;

struct PageLine {
    int page;
    // An absolute screen row. Page 1 starts at row 12 because the contact lines reach down to row
    // 9 there.
    int row;
    // At most 75 characters fit between column 5 and the frame's right side at 80; the last text
    // of page 4 has exactly 75 and ends at column 79. A hex escape also takes in a following digit
    // or letter from a to f, so such a text needs its literal split there.
    std::string_view text;
};

// The page texts in code page 437, each printed at column kTextColumn; trailing blanks
// are part of the texts.
constexpr PageLine kPageLines[] = {
    {1, 12, "Kova es un Puzzle 2D de ordenaci\xA2n."},
    {1, 13, "Consta de un conjunto de 12 piezas dispuestas en un hueco"},
    {1, 14, "en forma de cruz.  "},
    {1, 15, "Tiene dos posibilidades de movimiento, seg\xA3n los ejes de la cruz,"},
    {1, 16, "horizontal y vertical, se realizan con las teclas del cursor "},
    {1, 17, "Las piezas de cada eje se mueven en conjunto, como un rect\xA0ngulo 2x4. "},

    {2, 8, "En las figuras siguientes, se muestra la posici\xA2n inicial ordenada, "},
    {2, 9, "a la izquierda, y una posici\xA2n desordenada a la derecha. "},
    {2, 11, "           1  2              7 11    "},
    {2, 12, "        3  4  5  6       12  4  2  1 "},
    {2, 13, "        7  8  9 10        8  3 10  6 "},
    {2, 14, "          11 12              9  5    "},
    {2, 16, "El simulador dispone de dos problemas de ORDENACION que se seleccionan"},
    {2, 17, "del men\xA3 principal : NUMEROS, COLORES"},

    {3, 7, "NUMEROS"},
    {3, 8, "En la opci\xA2n NUMEROS, las piezas est\xA0n en orden 1 .. 12."},
    {3, 9, "El ordenador se encarga de desordenarlas. "},
    {3, 10, "El objetivo es ordenarlas."},
    {3, 11, "Las piezas tienen un color que ayuda a localizar su posici\xA2n,"},
    {3, 12, "con el color de referencia en la caja."},
    {3, 13, "Dispone de opciones (A)nterior, (S)iguiente"},

    {4, 7, "COLORES"},
    {4, 8, "En la opci\xA2n COLORES, las piezas est\xA0n ordenadas por color."},
    {4, 9, "El ordenador se encarga de desordenarlas. "},
    {4, 10, "El objetivo es ordenarlas."},
    {4, 11, "Es un problema m\xA0s sencillo, ya que las 3 piezas de cada color son iguales."},

    {5, 7, "ESTUDIO"},
    {5, 8, "La opci\xA2n ESTUDIO dispone de un men\xA3 especial."},
    {5, 9, "Los movimientos se visualizan en una lista, "},
    {5, 10, "que nos permite recordar los operadores conseguidos."},
    {5, 11, "La opci\xA2n (O)rdenar, ordena el puzzle para comenzar de nuevo."},
    {5, 12, "La opci\xA2n (G)uardar, Guarda en un archivo de texto KOVA.TXT"},
    {5, 13, "la posici\xA2n del puzzle y la lista."},
    {5, 14, "Solicita un comentario para el operador. "},
};

// Counts one column for each byte and leaves the end out: the 27 characters of the continue text
// at column 5 hold columns 5 to 31, not 32.
bool holds(const PlacedText& line, int row, int column) {
    return row == line.row && column >= line.column && column < line.column + static_cast<int>(line.text.size());
}

void printLineAt(TextScreen& screen, const PlacedText& line) {
    screen.moveCursor(line.row, line.column);
    screen.printLine(line.text);
}

void drawPageText(TextScreen& screen, int page) {
    // Scans the whole table, so a page's entries need not be adjacent. A new page also needs
    // kHelpPageCount raised, or showHelp never reaches it.
    for (const PageLine& line : kPageLines)
        if (line.page == page) printLineAt(screen, {line.row, kTextColumn, line.text});
}

}  // namespace

void showHelp(TextScreen& screen) {
    HelpState help;
    for (;;) {
        screen.selectTextMode();
        screen.setColours(kTextColour, kBackground);
        screen.setWidth(80);
        // helpFooter moves helpPage on, leaving it at 6 after the fifth page; this reset keeps it
        // in step with `page` on the next round.
        help.helpPage = 1;
        for (int page = 1; page <= kHelpPageCount; ++page) {
            drawHelpHeader(screen, help.helpPage);
            drawPageText(screen, page);
            helpFooter(screen, help);
            if (help.helpCommand == HelpCommand::Cancel) return;
        }
    }
}

HelpCommand footerClickCommand(const PointerClick& click) {
    const PlacedText& proceed = kFooterLines[0];
    const PlacedText& cancel = kFooterLines[1];
    // Both ends of the click must fall on the same text: pressing on continue and releasing on
    // cancel gives Ignore.
    if (holds(proceed, click.pressRow, click.pressColumn) && holds(proceed, click.row, click.column))
        return HelpCommand::Continue;
    if (holds(cancel, click.pressRow, click.pressColumn) && holds(cancel, click.row, click.column))
        return HelpCommand::Cancel;
    return HelpCommand::Ignore;
}

void drawHelpHeader(TextScreen& screen, int helpPage) {
    // Must come first: page 4 ends at row 11, so rows 12 and 13 of page 3 would otherwise stay
    // visible below it.
    screen.clearScreen();
    drawBox(screen, kFrameTop, kFrameLeft, kFrameBottom, kFrameRight);
    printLineAt(screen, kNameLine);
    printLineAt(screen, kCreditsLine);
    if (helpPage == 1)
        for (const PlacedText& line : kContactLines) printLineAt(screen, line);
}

void helpFooter(TextScreen& screen, HelpState& help) {
    for (const PlacedText& line : kFooterLines) printLineAt(screen, line);
    screen.moveCursor(kCounterRow, kCounterColumn);
    screen.printNumber(help.helpPage);
    screen.printText("/");
    screen.printNumberLine(kHelpPageCount);

    ClickTracker clicks;
    const auto commandOf = [&](const InputEvent& input) {
        // A finished click decides the command by itself, even when it lands elsewhere and gives
        // Ignore; only other input goes on to the key tests.
        if (const auto click = clicks.take(input)) return footerClickCommand(*click);
        if (input.kind != InputKind::Key) return HelpCommand::Ignore;
        if (input.key == kKeyEnter) return HelpCommand::Continue;
        return input.key == kKeyEsc ? HelpCommand::Cancel : HelpCommand::Ignore;
    };
    do {
        help.helpCommand = commandOf(screen.waitForInput());
    } while (help.helpCommand == HelpCommand::Ignore);
    // Keys typed ahead would otherwise answer the next page before it is read.
    screen.discardWaitingKeys();
    ++help.helpPage;
}

}  // namespace kova
