#include "hints/table_notes.h"

#include <charconv>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace kova {

namespace {

// A coded note: the mark, then the step, the job's number and count and the depth.
constexpr std::string_view kCodedNote = "kova-note:";

// Reads whole numbers parted by spaces from `text` into `numbers`, in order; false when
// one is missing. (By hand rather than with a string stream, which would bring the whole
// of the library's locale machinery into the browser's module.)
bool readNumbers(std::string_view text, std::initializer_list<int*> numbers) {
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int* number : numbers) {
        while (at != end && *at == ' ') ++at;
        const auto [next, error] = std::from_chars(at, end, *number);
        if (error != std::errc()) return false;
        at = next;
    }
    return true;
}

}  // namespace

CodedTableEvents::CodedTableEvents(std::function<void(const std::string& note)> progress) : progress_(std::move(progress)) {}

void CodedTableEvents::loading(const solve::TableJob& job, const std::filesystem::path&) {
    progress_(codedTableNote(TableStep::Loading, job, 0));
}

void CodedTableEvents::building(const solve::TableJob& job, solve::BuildReason, const std::filesystem::path&, const std::string&) {
    progress_(codedTableNote(TableStep::Building, job, 0));
}

void CodedTableEvents::level(const solve::TableJob& job, int depth) { progress_(codedTableNote(TableStep::Level, job, depth)); }

std::string codedTableNote(TableStep step, const solve::TableJob& job, int depth) {
    return std::string(kCodedNote) + std::to_string(static_cast<int>(step)) + " " + std::to_string(job.number) + " " +
           std::to_string(job.count) + " " + std::to_string(depth);
}

std::optional<TableStepNote> readCodedTableNote(const std::string& note) {
    if (!note.starts_with(kCodedNote)) return std::nullopt;
    int step = 0;
    TableStepNote read;
    if (!readNumbers(std::string_view(note).substr(kCodedNote.size()), {&step, &read.job.number, &read.job.count, &read.depth}) ||
        step < static_cast<int>(TableStep::Loading) || step > static_cast<int>(TableStep::Level))
        return std::nullopt;
    read.step = static_cast<TableStep>(step);
    return read;
}

}  // namespace kova
