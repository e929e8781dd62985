#include "scene/SaveNotice.h"

#include <algorithm>

#include "engine/SaveSystem.h"
#include "engine/Utf8.h"

namespace scene {

namespace {
bool endsPlace(char c) {
    return c == ' ' || c == ';' || c == ',' || c == ')' || c == '/';
}
}  // namespace

std::string SaveNotice::noticeText(const std::string& status, const std::vector<std::string>& places) {
    // Where the places are: each begins a word and runs on over the file named in it
    // ("~/Meine Spiele/numberstreet/save.json.unreadable-1"), the sentence's ";" or ")" not
    // included. A folder's name may hold spaces, so it is found by its name, not by them.
    struct Span {
        std::size_t from, to;
    };
    std::vector<Span> spans;
    for (std::size_t at = 0; at < status.size(); ++at) {
        if (at > 0 && status[at - 1] != ' ' && status[at - 1] != '(') continue;
        std::size_t longest = 0;
        for (const std::string& p : places)
            if (!p.empty() && p.size() > longest && status.compare(at, p.size(), p) == 0 &&
                (at + p.size() == status.size() || endsPlace(status[at + p.size()])))
                longest = p.size();
        if (!longest) continue;
        std::size_t to = at + longest;
        if (to < status.size() && status[to] == '/') to = std::min(status.find(' ', to), status.size());
        while (to > at + longest && (status[to - 1] == ';' || status[to - 1] == ',' ||
                                     status[to - 1] == ')' || status[to - 1] == '.'))
            --to;
        spans.push_back({at, to});
        at = to;
    }
    std::size_t inPlaces = 0;
    for (const Span& s : spans)
        inPlaces += engine::utf8::count(std::string_view(status).substr(s.from, s.to - s.from));
    const std::size_t around = engine::utf8::count(status) - inPlaces;
    // The words around the places have the room first; each place keeps a fair share of what
    // is left, and never less than a folder's beginning and end can say.
    std::size_t most = around < kSentenceMost ? kSentenceMost - around : 0;
    if (!spans.empty()) most /= spans.size();
    most = std::max(most, kFolderLeast);
    std::string out = status;
    for (auto s = spans.rbegin(); s != spans.rend(); ++s) {
        const std::string place = status.substr(s->from, s->to - s->from);
        const auto starts = engine::utf8::starts(place);
        const std::size_t n = starts.size() - 1;
        if (n <= most) continue;
        // The beginning says whose folder it is, the end which file: both kept, the middle cut.
        const std::size_t head = (most - 3 + 1) / 2, tail = (most - 3) / 2;
        out.replace(s->from, s->to - s->from,
                    place.substr(0, starts[head]) + "..." + place.substr(starts[n - tail]));
    }
    return engine::utf8::valid(out);
}

namespace {
// The sentence last made for a store's status: a save that keeps failing shows the same
// words on every new scene's menu, and they are put together once.
struct Made {
    const engine::SaveStore* store = nullptr;
    std::string status, shown;
};
Made& lastMade() {
    static Made made;
    return made;
}
}  // namespace

void SaveNotice::follow() {
    const std::string& status = engine().saveStatus();
    if (status != said_ || (text && status.empty() != text->text().empty())) {
        said_ = status;
        static const std::string nothing;
        const std::string* shown = &nothing;
        if (!status.empty()) {
            engine::SaveSystem* saves = engine().saveSystem();
            const engine::SaveStore* store = saves ? &saves->store() : nullptr;
            Made& made = lastMade();
            if (made.status != status || made.store != store) {
                std::vector<std::string> places;
                if (store) places = saves->store().placeNames();
                made.shown = noticeText(status, places);
                made.status = status;
                made.store = store;
            }
            shown = &made.shown;
        }
        if (text) text->setText(*shown);
    }
    if (panel && panel->active() == status.empty()) panel->setShown(!status.empty());
}

}  // namespace scene
