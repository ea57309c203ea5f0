/*
 * Checks that a table note sent in coded form reads, once decoded, just like the note the panel
 * makes itself. notesOf sends the same three events to either kind of receiver, and shownTableNote
 * turns the coded ones into text in the language set at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hints/table_hints.h"
#include "language/language.h"

namespace kova {
namespace {

// The notes of a table's loading, build and levels, as the terminal shows them and as the
// browser's worker codes them for the page.
template <class Events>
std::vector<std::string> notesOf(const solve::TableJob& job) {
    std::vector<std::string> notes;
    Events events([&notes](const std::string& note) { notes.push_back(note); });
    events.loading(job, {});
    events.building(job, solve::BuildReason::NotCached, {}, {});
    events.level(job, 17);
    return notes;
}

TEST(TableNotes, CodedNotesShowAsThePanelsOwnInEitherLanguage) {
    // Table 2 of 4, so its notes carry a counter; the other job keeps its default values.
    solve::TableJob numbered;
    numbered.number = 2;
    numbered.count = 4;
    solve::TableJob colours;
    for (Language language : {Language::Spanish, Language::English}) {
        setLanguage(language);
        for (const solve::TableJob& job : {numbered, colours}) {
            const std::vector<std::string> shown = notesOf<PanelTableEvents>(job);
            std::vector<std::string> decoded;
            for (const std::string& coded : notesOf<CodedTableEvents>(job)) decoded.push_back(shownTableNote(coded));
            EXPECT_EQ(decoded, shown);
        }
    }
    // The loop leaves English set, and the language is shared state, so Spanish is put back before
    // the literal texts are compared.
    setLanguage(Language::Spanish);
    EXPECT_EQ(notesOf<PanelTableEvents>(numbered),
              (std::vector<std::string>{"cargando NUMEROS 2/4", "tabla NUMEROS 2/4", "NUMEROS 2/4, nivel 17"}));
    // What cannot be decoded comes back unchanged: plain text, an unknown code or too few numbers.
    EXPECT_EQ(shownTableNote("sin tablas de pistas"), "sin tablas de pistas");
    EXPECT_EQ(shownTableNote("kova-note:9 1 1 1"), "kova-note:9 1 1 1");
    EXPECT_EQ(shownTableNote("kova-note:1 2 4"), "kova-note:1 2 4");  // the depth missing
}

}  // namespace
}  // namespace kova
