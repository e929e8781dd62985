// Writes each question asked into the practice record: polls what became of the last one
// (`state::Asked`) every frame and adds one entry per question, with the wall clock's date
// and time. One per scene; created by the scene builder, destroyed at every reload (the
// record itself is class-wide and outlives it, so a question that ends as the scene goes is
// taken by the next scene's).
#pragma once

#include <cstdint>

#include "engine/Object.h"

namespace engine {
class Engine;
class RecordFile;
}  // namespace engine

class PracticeRecord : public engine::Component {
protected:
    void onCreate() override;
    void onFrame() override;
};

namespace practice {
// Takes the question that ended last into the record, once; `now` is the local time.
void takeAsked(std::int64_t now);
// Binds the practice record's file: read into the class-wide record at open, written from it
// (folded first) at the save points.
void bindFile(engine::Engine& engine, engine::RecordFile& file);
}  // namespace practice
