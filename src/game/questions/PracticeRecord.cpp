#include "game/questions/PracticeRecord.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/RecordFile.h"
#include "game/questions/Practice.h"
#include "game/state/Asked.h"

namespace practice {

void takeAsked(std::int64_t now) {
    const state::AskedRecord& a = state::Asked;
    if (a.Ended == Book.taken || a.Ended == 0) return;
    Book.taken = a.Ended;
    Entry e;
    e.when = now;
    e.kind = static_cast<std::int8_t>(a.Kind);
    e.level = static_cast<std::int16_t>(a.Level);
    e.outcome = static_cast<std::int8_t>(a.Outcome);
    e.trueOnRight = a.TrueOnRight;
    double cs = std::round(a.ThinkSeconds * 100);
    e.thinkCs = static_cast<std::int32_t>(cs < 0 ? 0 : cs > 360000 ? 360000 : cs);
    // A question the generator could not make (no row for its level) is no practice.
    if (e.kind < 1 || e.kind > 3 || a.Level < 1 || a.Level > 99 || e.outcome < Right || e.outcome > ObstacleCrash)
        return;
    if (!e.trueSentence.set(a.TrueSentence) || !e.falseSentence.set(a.FalseSentence)) return;
    Book.add(e);
}

void bindFile(engine::Engine& engine, engine::RecordFile& file) {
    engine::Engine* ep = &engine;
    file.load = [ep](const std::string* text) -> std::string {
        if (!text) {
            Book = {};
            Book.taken = state::Asked.Ended;
            return {};
        }
        Record got;
        std::string why = got.fromJson(*text);
        if (!why.empty()) return why;
        got.taken = state::Asked.Ended;
        got.fold(dayOf(ep->localTime()));
        Book = std::move(got);
        return {};
    };
    // Another copy held the file and has gone: its record, with this session's answers after it.
    file.merge = [ep](const std::string* theirs) -> std::string {
        Record got;
        if (theirs) {
            std::string why = got.fromJson(*theirs);
            if (!why.empty()) return why;
        }
        std::size_t ours = std::min(Book.addedSinceLoad, Book.entries.size());
        for (std::size_t i = Book.entries.size() - ours; i < Book.entries.size(); ++i) got.add(Book.entries[i]);
        got.addedSinceLoad = 0;
        got.taken = Book.taken;
        got.version = Book.version + 1;
        got.fold(dayOf(ep->localTime()));
        Book = std::move(got);
        return {};
    };
    file.version = [ep] {
        takeAsked(ep->localTime());
        return Book.version;
    };
    file.render = [ep] {
        takeAsked(ep->localTime());
        Book.fold(dayOf(ep->localTime()));
        return Book.toJson();
    };
}

}  // namespace practice

void PracticeRecord::onCreate() {
    // The room for the answers up to the next save point is made while the scene is built:
    // a record that starts afresh (a new save folder, a file that could not be read) would
    // otherwise take it at the first answer, in the middle of a run.
    auto& entries = practice::Book.entries;
    if (entries.capacity() < practice::kKeep + practice::kRoom) entries.reserve(practice::kKeep + practice::kRoom);
    practice::takeAsked(engine().localTime());
}

void PracticeRecord::onFrame() {
    // Two numbers compared a frame; an entry is copied only when a question has ended.
    if (state::Asked.Ended != practice::Book.taken) practice::takeAsked(engine().localTime());
}
