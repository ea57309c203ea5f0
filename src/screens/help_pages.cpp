#include "screens/help_pages.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/pointer_clicks.h"
#include "console/screen_text.h"
#include "screens/box.h"

namespace kova {

namespace {

constexpr int kTextColour = 7;   // light grey
constexpr int kBackground = 1;   // blue
constexpr int kTextColumn = 5;

constexpr int kFrameTop = 2;
constexpr int kFrameLeft = 1;
constexpr int kFrameBottom = 24;
constexpr int kFrameRight = 80;

// A text (UTF-8, translated where it is shown) and its place.
struct PlacedText {
    int row;
    int column;
    const char* text;
};

// Shown on every page.
// TRANSLATORS: help header, row 4 from column 27: at most 53 columns.
constexpr PlacedText kNameLine{4, 27, N_(" K O V A    versión  1.0")};
// TRANSLATORS: help header, row 5 from column 27: at most 53 columns.
constexpr PlacedText kCreditsLine{5, 27, N_(" (C) 2026 el equipo de Kova")};

// Shown on the first page only.
constexpr PlacedText kContactLines[] = {
    {6, 27, " kova@example.org"},
    // TRANSLATORS: help page 1, row 8 from column 30: at most 50 columns.
    {8, 30, N_(" Kova en la red")},
    {9, 20, "http://www.example.org/kova"},
};

constexpr PlacedText kFooterLines[] = {
    // TRANSLATORS: help footer, row 22 from column 5: at most 75 columns.
    {22, 5, N_("Pulsa RETURN para Continuar")},
    // TRANSLATORS: help footer, row 23 from column 5, before the page counter at column 60:
    // at most 54 columns.
    {23, 5, N_("Pulsa ESC    para Cancelar")},
};
constexpr int kCounterRow = 23;
constexpr int kCounterColumn = 60;

struct PageLine {
    int page;
    int row;
    const char* text;  // UTF-8, translated where it is shown; null: shown as it stands
    const char* figure = nullptr;
};

// The page texts, each printed at column kTextColumn; trailing blanks are part of the texts.
constexpr PageLine kPageLines[] = {
    // TRANSLATORS: help page 1: each line on its own row from column 5, inside the frame
    // (column 80): at most 75 columns.
    {1, 12, N_("Kova es un Puzzle 2D de ordenación.")},
    {1, 13, N_("Consta de un conjunto de 12 piezas dispuestas en un hueco")},
    {1, 14, N_("en forma de cruz.  ")},
    {1, 15, N_("Tiene dos posibilidades de movimiento, según los ejes de la cruz,")},
    {1, 16, N_("horizontal y vertical, se realizan con las teclas del cursor ")},
    {1, 17, N_("Las piezas de cada eje se mueven en conjunto, como un rectángulo 2x4. ")},

    // TRANSLATORS: help page 2: each line on its own row from column 5, inside the frame
    // (column 80): at most 75 columns.
    {2, 8, N_("En las figuras siguientes, se muestra la posición inicial ordenada, ")},
    {2, 9, N_("a la izquierda, y una posición desordenada a la derecha. ")},
    {2, 11, nullptr, "           1  2              7 11    "},
    {2, 12, nullptr, "        3  4  5  6       12  4  2  1 "},
    {2, 13, nullptr, "        7  8  9 10        8  3 10  6 "},
    {2, 14, nullptr, "          11 12              9  5    "},
    {2, 16, N_("El simulador dispone de dos problemas de ORDENACION que se seleccionan")},
    {2, 17, N_("del menú principal : NUMEROS, COLORES")},

    // TRANSLATORS: help page 3: each line on its own row from column 5, inside the frame
    // (column 80): at most 75 columns. Keep the key letters A, S, O and G.
    {3, 7, N_("NUMEROS")},
    {3, 8, N_("En la opción NUMEROS, las piezas están en orden 1 .. 12.")},
    {3, 9, N_("El ordenador se encarga de desordenarlas. ")},
    {3, 10, N_("El objetivo es ordenarlas.")},
    {3, 11, N_("Las piezas tienen un color que ayuda a localizar su posición,")},
    {3, 12, N_("con el color de referencia en la caja.")},
    {3, 13, N_("Dispone de opciones (A)nterior, (S)iguiente")},

    // TRANSLATORS: help page 4: each line on its own row from column 5, inside the frame
    // (column 80): at most 75 columns.
    {4, 7, N_("COLORES")},
    {4, 8, N_("En la opción COLORES, las piezas están ordenadas por color.")},
    {4, 9, N_("El ordenador se encarga de desordenarlas. ")},
    {4, 10, N_("El objetivo es ordenarlas.")},
    {4, 11, N_("Es un problema más sencillo, ya que las 3 piezas de cada color son iguales.")},

    // TRANSLATORS: help page 5: each line on its own row from column 5, inside the frame
    // (column 80): at most 75 columns. Keep the key letters A, S, O and G.
    {5, 7, N_("ESTUDIO")},
    {5, 8, N_("La opción ESTUDIO dispone de un menú especial.")},
    {5, 9, N_("Los movimientos se visualizan en una lista, ")},
    {5, 10, N_("que nos permite recordar los operadores conseguidos.")},
    {5, 11, N_("La opción (O)rdenar, ordena el puzzle para comenzar de nuevo.")},
    {5, 12, N_("La opción (G)uardar, Guarda en un archivo de texto KOVA.TXT")},
    {5, 13, N_("la posición del puzzle y la lista.")},
    {5, 14, N_("Solicita un comentario para el operador. ")},
};

// A figure line draws two crosses side by side: the left one in its first columns.
constexpr std::size_t kLeftFigureColumns = 21;

TextPlace placeOf(const PlacedText& line) { return placeOfText(line.row, line.column, screenText(line.text)); }

void printLineAt(TextScreen& screen, int row, int column, const std::string& text) {
    screen.moveCursor(row, column);
    screen.printLine(text);
}

void printLineAt(TextScreen& screen, const PlacedText& line) { printLineAt(screen, line.row, line.column, screenText(line.text)); }

void drawPageText(TextScreen& screen, int page) {
    for (const PageLine& line : kPageLines)
        if (line.page == page) printLineAt(screen, line.row, kTextColumn, line.text ? screenText(line.text) : line.figure);
}

// What page `page` shows, for the screen's state: the header's texts and the page's, its
// figures (the crosses of its figure lines, each row by row) and the footer.
HelpShown shownPage(int page) {
    HelpShown shown;
    shown.page = page;
    shown.pages = kHelpPageCount;
    shown.lines = {tr(kNameLine.text), tr(kCreditsLine.text)};
    if (page == 1)
        for (const PlacedText& line : kContactLines) shown.lines.push_back(tr(line.text));
    for (const PageLine& line : kPageLines) {
        if (line.page != page) continue;
        if (line.text) {
            shown.lines.push_back(tr(line.text));
            continue;
        }
        if (shown.figures.empty()) {
            shown.figuresAfter = shown.lines.size();
            shown.figures.resize(2);
        }
        const std::string_view figure = line.figure;
        shown.figures[0].emplace_back(figure.substr(0, kLeftFigureColumns));
        shown.figures[1].emplace_back(figure.substr(std::min(kLeftFigureColumns, figure.size())));
    }
    for (const PlacedText& line : kFooterLines) shown.footer.push_back(tr(line.text));
    return shown;
}

}  // namespace

void showHelp(TextScreen& screen, ScreenState& state) {
    HelpState help;
    for (;;) {
        screen.selectTextMode();
        screen.setColours(kTextColour, kBackground);
        screen.setWidth(80);
        help.helpPage = 1;
        for (int page = 1; page <= kHelpPageCount; ++page) {
            drawHelpHeader(screen, help.helpPage);
            drawPageText(screen, page);
            state.show(shownPage(page));
            helpFooter(screen, help);
            if (help.helpCommand == HelpCommand::Cancel) return;
        }
    }
}

HelpCommand footerClickCommand(const PointerClick& click) {
    if (clickedOn(click, placeOf(kFooterLines[0]))) return HelpCommand::Continue;
    if (clickedOn(click, placeOf(kFooterLines[1]))) return HelpCommand::Cancel;
    return HelpCommand::Ignore;
}

void drawHelpHeader(TextScreen& screen, int helpPage) {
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
        if (const auto click = clicks.take(input)) return footerClickCommand(*click);
        if (input.kind != InputKind::Key) return HelpCommand::Ignore;
        if (input.key == kKeyEnter) return HelpCommand::Continue;
        return input.key == kKeyEsc ? HelpCommand::Cancel : HelpCommand::Ignore;
    };
    do {
        help.helpCommand = commandOf(screen.waitForInput());
    } while (help.helpCommand == HelpCommand::Ignore);
    screen.discardWaitingKeys();
    ++help.helpPage;
}

}  // namespace kova
