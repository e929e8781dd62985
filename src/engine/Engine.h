// The engine: one scene of objects, the frame loop, the clock, and the stand-ins for the
// platform's services. One per game process (tests make their own); the platform calls
// frame(dt) and never the game.
// Layer 1, the bottom of the house: the engine includes nothing of ours outside engine/.
// (scripts/layers.sh checks every include against the layers.)
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ads.h"
#include "engine/Audio.h"
#include "engine/Contacts.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/RecordFile.h"
#include "engine/SaveSystem.h"
#include "engine/Ui.h"
#include "engine/Vibration.h"
#include "engine/Scheduler.h"

namespace engine {

// A copy-able object: a name and a builder that gives a fresh root object its components
// and children. Copies keep whatever placement the builder gives them.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// A scene: a name and the level code that builds its objects.
struct SceneDef {
    std::string name;
    std::function<void(Engine&)> build;
};

// What follows the scene from outside the game (the renderer's and the sound's own lists of
// what they draw and play): told when a component joins the scene, when an object becomes
// active or inactive (it or a parent shown or hidden), when a component leaves (before it
// is destroyed) and when the whole scene goes. A component's own fields may still be set
// after it joined: a watcher reads them later, when it draws. Watchers only read the scene.
class SceneWatcher {
public:
    virtual void componentAdded(Component& c) = 0;
    virtual void activeChanged(Object& o) = 0;
    virtual void componentRemoved(Component& c) = 0;
    virtual void sceneCleared() = 0;
    // The engine is destroyed: it tells nothing more.
    virtual void engineGone() = 0;

protected:
    ~SceneWatcher() = default;
};

struct EngineConfig {
    std::uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool isIPhone = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- the scene -------------------------------------------------------------------
    // Destroys every object of the current scene and builds `scene` afresh.
    void load(const SceneDef& scene);
    const std::string& sceneName() const { return scene_.name; }
    // Counts the scenes built so far: a new value means every object is new.
    std::uint64_t sceneGeneration() const { return sceneGeneration_; }
    // Reloads the game's scene (index 0) at the end of the current frame.
    void requestReload(int sceneIndex);

    // The component save system, if the game has one: it collects the records before a
    // scene goes away and hands them out after a scene is built, before the creation steps.
    void setSaveSystem(SaveSystem* saves) { saves_ = saves; }
    SaveSystem* saveSystem() const { return saves_; }
    // Empty while the progress is saved; else the one sentence the menu shows about it
    // (that it cannot be saved and why, or that what was found could not be read and was kept).
    // The progress comes first; then the records kept in files of their own.
    const std::string& saveStatus() const {
        static const std::string none;
        if (saves_ && !saves_->notice().empty()) return saves_->notice();
        for (const RecordFile* f : recordFiles_)
            if (!f->status().empty()) return f->status();
        return none;
    }
    // Records kept in stores of their own (the practice record), written at the same save
    // points as the progress, after it.
    void addRecordFile(RecordFile* file) { recordFiles_.push_back(file); }
    void removeRecordFile(RecordFile* file) { std::erase(recordFiles_, file); }
    const std::vector<RecordFile*>& recordFiles() const { return recordFiles_; }
    // The local date and time as seconds since 1970-01-01 00:00 on the local clock (so that
    // a division by 86400 gives the local day), from the platform's wall clock; without one,
    // a fixed day (2026-01-05) and the game time since the engine began.
    std::function<std::int64_t()> wallClock;
    std::int64_t localTime() const { return wallClock ? wallClock() : 1767571200 + static_cast<std::int64_t>(time_); }
    // Hands a file the player asked for (a report as CSV) to the platform: written into the
    // save folder on the desktop, downloaded in the browser. Returns where it went, or empty
    // when it could not (or there is no platform to take it).
    std::function<std::string(const std::string& name, const std::string& text)> fileExporter;
    // Where the player's preferences are kept, if anywhere (tests and replays keep none).
    void setPrefsStore(PrefsStore* prefs) { prefs_ = prefs; }
    PrefsStore* prefsStore() const { return prefs_; }
    // The game quits or goes to the background: its records are collected now.
    void quit();
    void background();

    // A name too long to sit inside its string takes the memory of an old one when one is
    // spare (those of the last scene's objects, and of removed ones).
    Object& create(std::string_view name, Object* parent = nullptr);
    // A string holding `s`: when it is too long to sit inside the string, in the memory of
    // a name or a text of the last scene (or of a removed object) if one is spare, so that
    // a scene built again writes its names and texts without the heap.
    std::string spareString(std::string_view s);
    // A copy of a template; nullptr (and a log line) for an empty one.
    Object* instantiate(const Template& t, Object* parent = nullptr);
    // Removes the object and everything under it at the end of the frame.
    void remove(Object& o);
    Object* find(std::string_view path) const;
    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    // Every component, in creation order.
    const std::vector<Component*>& components() const { return components_; }
    // The components the pointer may hit (UiEvents::takesPointer), in creation order.
    const std::vector<Component*>& pointerWidgets() const { return pointerWidgets_; }

    template <class T>
    T* findComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // Watchers of the scene (each at most once); removeWatcher is safe for one not added.
    void addWatcher(SceneWatcher& w);
    void removeWatcher(SceneWatcher& w);

    // Scene-owned sound clips; they live until the scene is reloaded.
    const AudioClip* makeClip(std::string name, double length, bool loops = false);

    // --- the frame loop --------------------------------------------------------------
    // One frame. Its phases (platform events, contacts, first-frame steps, per-frame steps,
    // timed sequences, clicks, removals and a requested reload) are written down once, in
    // Engine::frame.
    void frame(double dt);
    double time() const { return time_; }
    double frameTime() const { return dt_; }
    std::uint64_t frameCount() const { return frameCount_; }
    // The player's pause, and the last chance while the player decides. Waits count game
    // time and go on during it; what must not age while the player is away (the road's
    // removal countdowns) reads the paused time.
    void setPaused(bool paused) {
        if (paused && !paused_) pausedSince_ = time_;
        if (!paused && paused_) pausedTotal_ += time_ - pausedSince_;
        paused_ = paused;
    }
    bool paused() const { return paused_; }
    double pausedTime() const { return pausedTotal_ + (paused_ ? time_ - pausedSince_ : 0.0); }
    // Game time with the paused stretches left out.
    double unpausedTime() const { return time_ - pausedTime(); }

    Scheduler& scheduler() { return scheduler_; }
    Contacts& contacts() { return contacts_; }

    // --- platform stand-ins ----------------------------------------------------------
    Random& random() { return random_; }
    // The advertising SDKs and the player that shows their advertisements. While one is
    // shown the game is suspended: frame() does nothing.
    Ads& ads() { return ads_; }
    bool suspended() const { return ads_.player.showing(); }
    Log& log() { return log_; }
    Pointer& pointer() { return pointer_; }
    Vibrator& vibrator() { return vibrator_; }
    UiEvents& uiEvents() { return uiEvents_; }
    int screenWidth() const { return config_.screenWidth; }
    // The platform's screen in pixels (a window's framebuffer), for the pointer and layout.
    void setScreenSize(int w, int h) {
        config_.screenWidth = w;
        config_.screenHeight = h;
    }
    int screenHeight() const { return config_.screenHeight; }
    // The screen's safe area (the platform's insets, in pixels) and where the interface
    // lies on the screen with it.
    void setSafeArea(Insets safe) { safe_ = safe; }
    Insets safeArea() const { return safe_; }
    UiArea uiArea() const { return UiArea::of(config_.screenWidth, config_.screenHeight, safe_); }
    // Counts the changes of what the interface is drawn from (a widget's fields, a widget
    // enabled or disabled); the drawing keeps what it drew while the count stays the same.
    // Objects shown, hidden, made and removed reach the drawing through its lists.
    std::uint64_t interfaceChanges() const { return interfaceChanges_; }
    void interfaceChanged() { ++interfaceChanges_; }
    bool isIPhone() const { return config_.isIPhone; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Opens an http or https address with the device's handler (never through a shell).
    // Anything else is refused with a log line.
    bool openLink(const std::string& url);
    std::function<bool(const std::string&)> linkOpener;

private:
    friend class Object;
    friend class Component;
    void registerComponent(Component& c);
    void runCreate(Component& c);
    void createPending();
    void becameInactive(Object& o);
    void becameActive(Object& o);
    void destroyAll();
    void removeMarked();
    void removePass();
    void deliverContact(Volume& a, Volume& b);
    void noteAdShown();

    EngineConfig config_;
    Insets safe_;
    std::uint64_t interfaceChanges_ = 0;
    SaveSystem* saves_ = nullptr;
    PrefsStore* prefs_ = nullptr;
    std::vector<RecordFile*> recordFiles_;
    SceneDef scene_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> components_;  // in creation order
    std::vector<Component*> pointerWidgets_;
    std::vector<Component*> savePointSteps_;  // those told of save points, in creation order
    void savePoint();
    std::vector<Object*> marked_, removingNow_;  // objects to remove at the end of the frame
    std::vector<Component*> removedComponents_;  // theirs, in creation order
    std::vector<Component*> pendingCreate_;
    // Names of removed objects, and of the last scene's, whose memory later objects take
    // over: a scene built again names its objects as the last one did, without the heap.
    static constexpr std::size_t kSpareNames = 64;
    // Components a template may make at once in a frame (a coin pack has a few dozen).
    static constexpr std::size_t kMadeInAFrame = 256;
    std::vector<std::string> spareNames_;
    std::vector<std::vector<Component*>> creating_;  // the lists being created, by depth
    std::size_t createDepth_ = 0;
    // The per-frame work lists, both in creation order and both holding only components of
    // active objects: those not started yet, and started ones that may have a per-frame
    // step (those found without one drop out). An object that is shown puts its components
    // back in their places; one that is hidden leaves at the end of the phase.
    std::vector<Component*> unstarted_;
    std::vector<Component*> stepping_;
    bool steppingStale_ = false;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t listInserts_ = 0;  // counts insertions before a list's end, which move a walk's place
    // Counts every change to the stepping list: a walk of it that sees none goes on at the
    // next place, without looking its place up again.
    std::uint64_t steppingChanges_ = 0;
    void insertInOrder(std::vector<Component*>& list, Component& c);
    void joinStepping(Component& c);
    static std::size_t after(const std::vector<Component*>& list, const Component& c);
    std::deque<AudioClip, PoolAllocator<AudioClip>> clips_;
    std::vector<SceneWatcher*> watchers_;
    Scheduler scheduler_;
    Contacts contacts_;
    Random random_;
    Ads ads_;
    Log log_;
    Pointer pointer_;
    Vibrator vibrator_;
    UiEvents uiEvents_;
    double time_ = 0;
    double dt_ = 0;
    bool paused_ = false;
    double pausedSince_ = 0;
    double pausedTotal_ = 0;
    std::uint64_t frameCount_ = 0;
    int adShowsSeen_ = 0;  // advertisements shown by the last frame
    std::uint64_t sceneGeneration_ = 0;
    int targetFrameRate_ = -1;
    int building_ = 0;
    bool reloadRequested_ = false;
    bool loading_ = false;  // a scene is being loaded: what it shows is no screen change
    bool removalsPending_ = false;
    std::uint32_t nextObjectId_ = 1;
};

}  // namespace engine
