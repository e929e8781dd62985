// An obstacle block: a trigger volume on a road block. When the runner enters, it shows a
// random obstacle in every row but one (in both sets of rows on a long block) and hides
// them all 15 seconds later. Lives with the scene.
#pragma once

#include <array>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class ObsticelsScript : public engine::Component {
public:
    using Row = std::array<engine::Object*, 5>;

    std::array<engine::Object*, 10> ObstecelsGroups{};
    Row ObstecelsPlaceOneGroup{};
    Row ObstecelsPlaceTwoGroup{};
    Row ObstecelsPlaceThreeGroup{};
    Row ObstecelsPlaceFourGroup{};
    Row ObstecelsPlaceFiveGroup{};
    Row ObstecelsPlaceSixGroup{};
    Row ObstecelsPlaceSevenGroup{};
    Row ObstecelsPlaceEightGroup{};
    Row ObstecelsPlaceNineGroup{};
    Row ObstecelsPlaceTenGroup{};

    // The candidates of row r (0 to 9).
    Row& candidates(int r);

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onTriggerEntered(engine::Object& other) override;

private:
    // A block with more than six children carries the second set of rows; this is asked
    // anew each time.
    bool isLong() const { return object().childCount() > 6; }
    void showSet(int firstRow);
    engine::Routine SetUnactive();
    bool filled_ = false;
};
