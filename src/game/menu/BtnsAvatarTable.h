// What the menu's files share: the avatar table as built in and the test for an avatar
// number. Internal to the menu controller's sources.
#pragma once

namespace btns_internal {

// The avatar table as built in: number, in use, price still to pay, skill (seconds added
// to each of a question's 100 waits).
inline constexpr float kBuiltIn[18][4] = {
    {0, 1, 0, 0},           {1, 0, 0, 0},           {2, 0, 20000, 0.0025f},  {3, 0, 20000, 0.0025f},
    {4, 0, 50000, 0.005f},  {5, 0, 50000, 0.005f},  {6, 0, 50000, 0.005f},   {7, 0, 75000, 0.0075f},
    {8, 0, 75000, 0.0075f}, {9, 0, 100000, 0.01f},  {10, 0, 100000, 0.01f},  {11, 0, 100000, 0.01f},
    {12, 0, 150000, 0.0125f}, {13, 0, 150000, 0.0125f}, {14, 0, 150000, 0.0125f}, {15, 0, 200000, 0.015f},
    {16, 0, 200000, 0.015f}, {17, 0, 200000, 0.015f}};

inline bool validAvatar(int n) { return n >= 0 && n < 18; }

}  // namespace btns_internal
