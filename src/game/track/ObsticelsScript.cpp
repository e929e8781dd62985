/*
 * Fills a stretch of road with obstacles when the runner enters it and hides them 15 seconds
 * later. onCreate checks the block's child layout, onFirstFrame stores pointers to the rows and
 * their candidates, and the trigger then shows a random choice through those pointers. A short
 * block has one set of five rows, a long one has two, and each set is drawn on its own.
 */
#include "game/track/ObsticelsScript.h"

#include "engine/Engine.h"

ObsticelsScript::Row& ObsticelsScript::candidates(int r) {
    Row* rows[10] = {&ObstecelsPlaceOneGroup,   &ObstecelsPlaceTwoGroup,   &ObstecelsPlaceThreeGroup,
                     &ObstecelsPlaceFourGroup,  &ObstecelsPlaceFiveGroup,  &ObstecelsPlaceSixGroup,
                     &ObstecelsPlaceSevenGroup, &ObstecelsPlaceEightGroup, &ObstecelsPlaceNineGroup,
                     &ObstecelsPlaceTenGroup};
    return *rows[r];
}

void ObsticelsScript::onCreate() {
    // The block's hierarchy is read blindly later, so a block that lacks rows or
    // candidates is switched off here rather than read out of bounds.
    engine::Object& block = object();
    std::string problem;
    std::size_t n = block.childCount();
    if (n < 6) {
        problem = "has " + std::to_string(n) + " children, needs 6 (or 11 for a long block)";
    } else if (n > 6 && n < 11) {
        problem = "has " + std::to_string(n) + " children: a long block needs 11";
    } else {
        // Child 0 is not a row: row r is child r + 1, so five rows need 6 children and ten need
        // 11.
        int rows = n > 6 ? 10 : 5;
        for (int r = 0; r < rows && problem.empty(); ++r) {
            engine::Object* row = block.child(r + 1);
            if (row->childCount() < 5)
                problem = "row " + std::to_string(r) + " (" + row->name() + ") has " +
                          std::to_string(row->childCount()) + " candidates, needs 5";
        }
    }
    if (!problem.empty()) {
        engine().log().write("ObsticelsScript on " + block.path() + ": " + problem + "; the block is switched off");
        setEnabled(false);
    }
}

void ObsticelsScript::onFirstFrame() {
    engine::Object& block = object();
    bool longBlock = isLong();
    for (int r = 0; r < 5; ++r) ObstecelsGroups[r] = block.child(r + 1);
    if (longBlock)
        for (int r = 5; r < 10; ++r) ObstecelsGroups[r] = block.child(r + 1);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) candidates(r)[c] = ObstecelsGroups[r]->child(c);
    if (longBlock)
        for (int r = 5; r < 10; ++r)
            for (int c = 0; c < 5; ++c) candidates(r)[c] = ObstecelsGroups[r]->child(c);
    filled_ = true;
}

void ObsticelsScript::showSet(int first) {
    engine::Random& rnd = engine().random();
    // The upper end is not drawn: with first at 5, the empty row is one of 5 to 9.
    int empty = rnd.range(first, first + 5);
    // The row left empty by an earlier touch may still be hidden, so all five are shown before one
    // is hidden again.
    for (int r = first; r < first + 5; ++r)
        if (ObstecelsGroups[r]) ObstecelsGroups[r]->setShown(true);
    if (ObstecelsGroups[empty]) ObstecelsGroups[empty]->setShown(false);
    for (int r = first; r < first + 5; ++r) {
        int c = rnd.range(0, 5);
        if (engine::Object* o = candidates(r)[c]) o->setShown(true);
    }
}

void ObsticelsScript::onTriggerEntered(engine::Object& other) {
    // filled_ is false until the first frame has stored the pointers, so a touch before that shows
    // nothing.
    if (other.tag != "Avatar" || !filled_) return;
    showSet(0);
    if (isLong()) showSet(5);
    startRoutine(SetUnactive());
}

engine::Routine ObsticelsScript::SetUnactive() {
    co_await engine::wait(15);
    int rows = isLong() ? 10 : 5;
    // Only the candidates are hidden here; the rows keep their state until the next showSet.
    for (int r = 0; r < rows; ++r)
        for (engine::Object* o : candidates(r))
            if (o) o->setShown(false);
}
