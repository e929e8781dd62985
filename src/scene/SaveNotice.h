// Scene content: the menu's notice that the progress is not being saved, with the reason.
// It follows the save system's status every frame and is hidden while saving works. One
// per scene, on the menu.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Ui.h"

namespace scene {

class SaveNotice : public engine::Component {
  public:
    engine::Object* panel = nullptr;  // shown only while there is something to say
    engine::Text* text = nullptr;

    // The most characters a folder keeps in the notice: with the words around it, two lines
    // of the strip at its smallest text.
    static constexpr std::size_t kSentenceMost = 88, kFolderLeast = 24;
    // What the strip says for a status: each place of the store it names (the folder and
    // the file in it) shortened once, in its middle, between two whole characters, to "...";
    // the words around it kept; any byte that is no character a replacement sign. The log
    // keeps the whole sentence.
    static std::string noticeText(const std::string& status, const std::vector<std::string>& places);

  protected:
    void onCreate() override { follow(); }
    void onFrame() override { follow(); }

  private:
    void follow();
    std::string said_;  // the status the text was made from
};

}  // namespace scene
