#pragma once

#include <functional>
#include <optional>
#include <string>

#include "solve/standard_tables.h"

namespace kova {

// The steps of getting a table ready that the hint panel tells.
enum class TableStep { Loading, Building, Level };

// One told step: the table's job (its number and count) and, for a level, its depth.
struct TableStepNote {
    TableStep step = TableStep::Loading;
    solve::TableJob job;
    int depth = 0;
};

// The notes of a table's loading, build and levels in a code that needs no language: the
// browser's table worker sends them so, and the page words them in the language of the
// texts (shownTableNote, hints/table_hints.h). Kept apart from the worded notes, so that
// the worker does not carry the catalogues.
class CodedTableEvents : public solve::TableEvents {
public:
    explicit CodedTableEvents(std::function<void(const std::string& note)> progress);
    void loading(const solve::TableJob& job, const std::filesystem::path& file) override;
    void building(const solve::TableJob& job, solve::BuildReason reason, const std::filesystem::path& file,
                  const std::string& detail) override;
    void level(const solve::TableJob& job, int depth) override;

private:
    std::function<void(const std::string& note)> progress_;
};

// The coded note of a step.
std::string codedTableNote(TableStep step, const solve::TableJob& job, int depth);

// The step a coded note tells; nullopt for any other text.
std::optional<TableStepNote> readCodedTableNote(const std::string& note);

}  // namespace kova
