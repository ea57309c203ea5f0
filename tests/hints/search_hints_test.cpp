#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "hints/search_hints.h"
#include "puzzle/deal.h"
#include "puzzle/game.h"
#include "puzzle/random_source.h"
#include "solve/bfs.h"
#include "solve/solver.h"

namespace kova {
namespace {

struct Shuffles final : RandomSource {
    std::mt19937 generator{27};
    void seed(double) override {}
    double unit() override { return std::uniform_real_distribution<double>(0, 1)(generator); }
};

// The small pattern table's search gives the tables' answers move for move: the same
// shortest solution as another exact search over other patterns, for shuffled deals.
TEST(SearchHints, TheSmallPatternSearchFindsTheSameShortestSolution) {
    const std::unique_ptr<solve::NumberedSolver> small = smallPatternSolver();
    std::vector<solve::PatternTable> patterns;
    patterns.push_back(solve::buildPatternTable({0, 1, 2, 3}, solve::workerCount()));
    patterns.push_back(solve::buildPatternTable({8, 9, 10, 11}, solve::workerCount()));
    const solve::NumberedSolver other(std::move(patterns));
    Shuffles random;
    for (int i = 0; i < 12; ++i) {
        const Deal deal = shuffledDeal(Puzzle::Numbers, random);
        const CrossState state = stateFromBoard(deal.position, deal.offsets);
        EXPECT_EQ(small->solve(state), other.solve(state)) << "deal " << i;
    }
    EXPECT_TRUE(small->solve(orderedState(Puzzle::Numbers)).empty());
}

// A hint source that answers as it is set to, counting the questions.
struct SetSource final : HintSource {
    Hint answer;
    int asked = 0;
    Hint hintFor(Puzzle, const Board&, const BarOffsets&) override {
        ++asked;
        return answer;
    }
};

const Hint kTablesBuilding{Hint::Status::Calculating, 0, Action::None, "NUMEROS, nivel 9"};
const Hint kTablesReady{Hint::Status::Ready, 30, Action::MoveUp, {}};
const Hint kSearching{Hint::Status::Calculating, 0, Action::None, {}};
const Hint kSearched{Hint::Status::Ready, 30, Action::MoveUp, {}};
const Hint kNoSearch{Hint::Status::Failed, 0, Action::None, "sin tablas de pistas"};

// The tables answer once they are ready, the search before; a search on its way or
// without an answer leaves the tables' note; COLORES always waits for its tables; and a
// source that may not ask the tables (the score alone) takes the search for NUMEROS.
TEST(SearchHints, TheTablesAnswerOnceReadyAndTheSearchBefore) {
    struct Case {
        const char* what;
        Puzzle puzzle;
        bool askTables;
        Hint tables, search;
        Hint expected;
        int tablesAsked, searchAsked;
    };
    const Case cases[] = {
        {"tables ready", Puzzle::Numbers, true, kTablesReady, kSearched, kTablesReady, 1, 0},
        {"tables on their way, searched", Puzzle::Numbers, true, kTablesBuilding, kSearched, kSearched, 1, 1},
        {"tables on their way, searching", Puzzle::Numbers, true, kTablesBuilding, kSearching, kTablesBuilding, 1, 1},
        {"tables on their way, no search", Puzzle::Numbers, true, kTablesBuilding, kNoSearch, kTablesBuilding, 1, 1},
        {"COLORES", Puzzle::ColourGroups, true, kTablesBuilding, kSearched, kTablesBuilding, 1, 0},
        {"the score alone, NUMEROS", Puzzle::Numbers, false, kTablesReady, kSearching, kSearching, 0, 1},
        {"the score alone, COLORES", Puzzle::ColourGroups, false, kTablesReady, kSearched, kTablesReady, 1, 0},
    };
    for (const Case& c : cases) {
        SetSource tables, search;
        tables.answer = c.tables;
        search.answer = c.search;
        const bool askTables = c.askTables;
        TablesOrSearch source(tables, search, [askTables] { return askTables; });
        const Deal deal = orderedDeal(c.puzzle);
        EXPECT_EQ(source.hintFor(c.puzzle, deal.position, deal.offsets), c.expected) << c.what;
        EXPECT_EQ(tables.asked, c.tablesAsked) << c.what;
        EXPECT_EQ(search.asked, c.searchAsked) << c.what;
    }
}

}  // namespace
}  // namespace kova
