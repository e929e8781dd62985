// The player's preferences: kept apart from the saved progress in a small record of their
// own (prefs.json beside save.json, or the browser's storage), so the progress record
// keeps exactly its fields. One copy per process, like the other class-wide records;
// read at launch, written whenever a preference changes.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace state {

struct PreferencesRecord {
    // Short vibrations on a crash and on a coin (phones and the browser).
    bool vibration = true;
    // Right answers given while the first-run hints were shown; the hints stop at three.
    std::int32_t hintsRightAnswers = 0;
    // The learning mode, switched by a grown-up (game/questions/Learning.h has its rules),
    // and, within it, whether the question clock runs.
    bool LearningMode = false;
    bool QuestionClock = true;
    // Members of a stored record that this version does not know, written back unchanged.
    std::string unknown = "{}";
};

inline PreferencesRecord Preferences;

constexpr std::int32_t kHintsUntilRightAnswers = 3;
inline bool firstRunHintsWanted() {
    return Preferences.hintsRightAnswers < kHintsUntilRightAnswers;
}

// The record as stored: one JSON object.
std::string renderPreferences();
// Reads a stored record into Preferences. A text that is not a JSON object, or a member of
// the wrong kind, is reported in `problem`; what could be read is applied and the rest
// keeps its start value.
bool applyPreferences(const std::string& text, std::string& problem);
// At launch: the engine's store into Preferences (start values when there is none);
// problems go to the engine's log. The preferences follow the lock of the saved progress:
// while another copy of the game holds it nothing is written, and once this copy takes it
// over, what is stored then is read again and this session's changes are laid onto it (a
// switch changed here keeps its new position, the hints count the greater number).
void loadPreferences(engine::Engine& e);
// After a change: Preferences into the engine's store. False (and a log line) when it
// could not be written or may not be yet; the preference still holds for this process.
// Members this version does not know are written back while the text stays within the
// store's cap, and left out when it would not.
bool savePreferences(engine::Engine& e);

}  // namespace state
