#pragma once

#include <string>

#include "app/command_line.h"
#include "saved/game_history.h"

namespace kova {

// What `kova --estadisticas` writes: the statistics of the history (or the history itself,
// or its figures in JSON) for standard output, and for standard error what kept part of it
// from counting (damaged lines, results that cannot be read), each line ending in a line
// end; `failed` when the history itself could not be read.
struct StatisticsOutput {
    std::string text;
    std::string messages;
    bool failed = false;
};

// Reads the history and 1.3.0's results through `history`, changing nothing (a damaged
// marcador.txt is left where it is), with today's date from its clock.
StatisticsOutput statisticsOutput(HistoryKeeper& history, StatisticsFormat format);

}  // namespace kova
