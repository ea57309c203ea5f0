#include "app/statistics_command.h"

#include "language/translate.h"
#include "saved/game_statistics.h"

namespace kova {

namespace {

std::string damagedLinesMessage(const std::vector<long long>& lines) {
    if (lines.size() == 1)
        // TRANSLATORS: a message of kova --estadisticas; %s is the number of the line.
        return fill(tr("kova: la línea %s del historial está dañada y no cuenta"), {std::to_string(lines.front())});
    // TRANSLATORS: a message of kova --estadisticas; %1$s is how many lines (2 or more), %2$s
    // the number of the first of them.
    return fill(tr("kova: %1$s líneas del historial están dañadas y no cuentan (la primera, la %2$s)"),
                {std::to_string(lines.size()), std::to_string(lines.front())});
}

}  // namespace

StatisticsOutput statisticsOutput(HistoryKeeper& history, StatisticsFormat format) {
    StatisticsOutput output;
    const HistoryReading reading = history.read();
    if (history.historyUnreadable()) {
        // TRANSLATORS: a message of kova --estadisticas.
        output.messages = std::string(tr("kova: no se puede leer el historial (historial.csv)")) + "\n";
        output.failed = true;
        return output;
    }
    if (!reading.damagedLines.empty()) output.messages += damagedLinesMessage(reading.damagedLines) + "\n";
    if (format == StatisticsFormat::Csv) {
        output.text = historyText(reading.games);
        return output;
    }
    const std::optional<ScoreBook> earlier = history.earlierResults(false);
    if (history.earlierFound() == HistoryKeeper::Earlier::Damaged)
        // TRANSLATORS: a message of kova --estadisticas: the best results of earlier versions.
        output.messages += std::string(tr("kova: marcador.txt está dañado y no cuenta")) + "\n";
    if (history.earlierFound() == HistoryKeeper::Earlier::Unreadable)
        // TRANSLATORS: a message of kova --estadisticas: the best results of earlier versions.
        output.messages += std::string(tr("kova: no se puede leer marcador.txt, que no cuenta")) + "\n";
    const Statistics statistics =
        statisticsOf(reading.games, earlier, std::chrono::floor<std::chrono::days>(history.now()));
    output.text = format == StatisticsFormat::Json ? statisticsJson(statistics) : statisticsTable(statistics);
    return output;
}

}  // namespace kova
