// Scene content: the menu's notice that the progress is not being saved, with the reason.
// It follows the save system's status every frame and is hidden while saving works. One
// per scene, on the menu.
#pragma once

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Ui.h"

namespace scene {

class SaveNotice : public engine::Component {
public:
    engine::Object* panel = nullptr;  // shown only while there is something to say
    engine::Text* text = nullptr;

protected:
    void onCreate() override { follow(); }
    void onFrame() override { follow(); }

private:
    void follow() {
        const std::string& status = engine().saveStatus();
        if (text && text->text != status) text->text = status;
        if (panel && panel->active() == status.empty()) panel->setShown(!status.empty());
    }
};

}  // namespace scene
