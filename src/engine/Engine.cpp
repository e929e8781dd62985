#include "engine/Engine.h"

#include <algorithm>

namespace engine {

Engine::Engine(EngineConfig config) : config_(config), random_(config.seed) {
    // Room for the removals of a busy frame, so that the first ones do not grow the lists.
    marked_.reserve(64);
    removingNow_.reserve(64);
    removedComponents_.reserve(256);
}

Engine::~Engine() {
    destroyAll();
    for (SceneWatcher* w : std::vector<SceneWatcher*>(watchers_)) w->engineGone();
}

void Engine::addWatcher(SceneWatcher& w) {
    if (std::find(watchers_.begin(), watchers_.end(), &w) == watchers_.end()) watchers_.push_back(&w);
}

void Engine::removeWatcher(SceneWatcher& w) { std::erase(watchers_, &w); }

void Engine::load(const SceneDef& scene) {
    savePoint();
    destroyAll();
    setPaused(false);  // a new scene starts unpaused
    scene_ = scene;
    ++sceneGeneration_;
    loading_ = true;
    ++building_;
    if (scene_.build) scene_.build(*this);
    --building_;
    if (saves_) saves_->handOut(*this);
    createPending();
    loading_ = false;
    // The work lists hold at most the scene's components and those made while it is played
    // (pedestrians, coin packs): room for them all now, so that neither the scene's first
    // frames nor the first coin pack of a run grow them, and a street that gets busier
    // than ever before does not either. The room is kept when the next scene is built.
    const std::size_t room = components_.size() + components_.size() / 4 + 64;
    components_.reserve(room);
    unstarted_.reserve(room);
    stepping_.reserve(room);
    // What a template made in a frame (a coin pack, a pedestrian) waits in before its
    // creation steps, and the list it is worked through in (the two trade places).
    pendingCreate_.reserve(kMadeInAFrame);
    if (creating_.empty()) creating_.emplace_back();
    creating_.front().reserve(kMadeInAFrame);
    // The same for the contacts (the scene's volumes, and a street's worth of pedestrians
    // and coins made on the way) and for the pool's blocks: a scene's build is where
    // memory is taken, not its frames.
    std::size_t volumes = 0;
    for (const auto& o : objects_) volumes += o->volumes().size();
    contacts_.reserve(volumes + volumes / 4 + 64);
    log_.prepare();
    BlockPool::shared().keepSpare();
}

void Engine::savePoint() {
    for (Component* c : savePointSteps_) c->onSavePoint();
    if (saves_ && !objects_.empty()) saves_->collect(*this);
    if (!objects_.empty())
        for (RecordFile* f : recordFiles_) f->collect(*this);
}

void Engine::quit() {
    savePoint();
}

void Engine::background() { quit(); }

void Engine::requestReload(int sceneIndex) {
    if (sceneIndex != 0) {
        log_.write("no scene with index " + std::to_string(sceneIndex));
        return;
    }
    reloadRequested_ = true;
}

std::string Engine::spareString(std::string_view name) {
    std::string n;
    if (name.size() > n.capacity() && !spareNames_.empty()) {
        n = std::move(spareNames_.back());
        spareNames_.pop_back();
    }
    n.assign(name);
    return n;
}

Object& Engine::create(std::string_view name, Object* parent) {
    objects_.push_back(std::unique_ptr<Object>(new Object(*this, spareString(name), parent)));
    Object& o = *objects_.back();
    o.id_ = nextObjectId_++;
    if (parent) {
        parent->children_.push_back(&o);
        parent->carries_ = true;
    }
    return o;
}

Object* Engine::instantiate(const Template& t, Object* parent) {
    if (!t) {
        log_.write("cannot copy an empty template" + (t.name.empty() ? std::string() : " '" + t.name + "'"));
        return nullptr;
    }
    ++building_;
    Object& root = create(t.name, parent);
    t.build(root);
    --building_;
    if (building_ == 0) createPending();
    return &root;
}

void Engine::remove(Object& o) {
    if (o.removing_) return;
    o.removing_ = true;
    removalsPending_ = true;
    marked_.push_back(&o);
    for (Object* c : o.children_) remove(*c);
}

Object* Engine::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent_ || o->name_ != root) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Object* f = o->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

const AudioClip* Engine::makeClip(std::string name, double length, bool loops) {
    clips_.push_back({std::move(name), length, loops});
    return &clips_.back();
}

void Engine::registerComponent(Component& c) {
    c.order_ = nextOrder_++;
    components_.push_back(&c);
    if (UiEvents::takesPointer(c)) {
        pointerWidgets_.push_back(&c);
        if (c.kind() == Component::Kind::Modal) c.object_->modal_ = true;
        if (c.kind() == Component::Kind::Button) c.object_->control_ = true;
    }
    if (c.savePointStep_) savePointSteps_.push_back(&c);
    for (SceneWatcher* w : watchers_) w->componentAdded(c);
    if (c.object_->active()) {
        unstarted_.push_back(&c);  // the newest, so its place is the end
        c.inUnstarted_ = true;
    }
    if (building_ > 0) {
        pendingCreate_.push_back(&c);
    } else if (c.object_->active()) {
        runCreate(c);
    }
}

void Engine::runCreate(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    c.onCreate();
}

void Engine::createPending() {
    // Creation steps may create further objects, which queue their own components: each
    // depth of that works through a list of its own, kept (empty) for the next time.
    std::size_t depth = createDepth_++;
    if (depth == creating_.size()) creating_.emplace_back();
    creating_[depth].swap(pendingCreate_);
    for (std::size_t i = 0; i < creating_[depth].size(); ++i) {
        Component* c = creating_[depth][i];
        if (!c->created_ && c->object_->active() && !c->object_->removing_) runCreate(*c);
    }
    creating_[depth].clear();
    --createDepth_;
}

void Engine::becameInactive(Object& o) {
    if (o.modal_ && !loading_) uiEvents_.screenChanged(time_);
    // Hiding an object ends the sequences it started.
    for (RoutineTicket t : o.routines_) scheduler_.kill(t);
    o.routines_.clear();
    // Its components leave the work lists after the phase that walks them, its volumes
    // the contacts.
    if (!o.components_.empty()) steppingStale_ = true;
    for (Volume* v : o.volumes_) contacts_.activeChanged(*v);
    if (!o.components_.empty())
        for (SceneWatcher* w : watchers_) w->activeChanged(o);
}

void Engine::becameActive(Object& o) {
    if (o.modal_ && !loading_) uiEvents_.screenChanged(time_);
    if (o.control_ && !loading_)
        if (Button* b = o.get<Button>()) uiEvents_.controlShown(*b, time_);
    for (Volume* v : o.volumes_) contacts_.activeChanged(*v);
    if (!o.components_.empty())
        for (SceneWatcher* w : watchers_) w->activeChanged(o);
    for (auto& c : o.components_) {
        if (!c->started_ && !c->inUnstarted_) {
            insertInOrder(unstarted_, *c);
            c->inUnstarted_ = true;
        }
        if (c->started_) joinStepping(*c);
    }
    if (building_ > 0) return;
    for (auto& c : o.components_)
        if (!c->created_) runCreate(*c);
}

void Engine::insertInOrder(std::vector<Component*>& list, Component& c) {
    if (list.empty() || list.back()->order_ < c.order_) {
        list.push_back(&c);
        return;
    }
    auto at = std::lower_bound(list.begin(), list.end(), c.order_,
                               [](const Component* x, std::uint64_t order) { return x->order_ < order; });
    list.insert(at, &c);
    ++listInserts_;
}

void Engine::joinStepping(Component& c) {
    if (c.noFrameStep_ || c.inStepping_) return;
    insertInOrder(stepping_, c);
    ++steppingChanges_;
    c.inStepping_ = true;
}

// Where a walk of a list goes on after `c` when entries were put in before it meanwhile.
std::size_t Engine::after(const std::vector<Component*>& list, const Component& c) {
    auto at = std::upper_bound(list.begin(), list.end(), c.order_,
                               [](std::uint64_t order, const Component* x) { return order < x->order_; });
    return static_cast<std::size_t>(at - list.begin());
}

// One frame. The order of the phases is the engine's contract with the game:
void Engine::frame(double dt) {
    // An advertisement on screen is a screen of its own: the game does not run meanwhile.
    if (suspended()) return;
    ++frameCount_;
    time_ += dt;
    dt_ = dt;
    scheduler_.setClock(time_);
    noteAdShown();

    // 0. Platform events since the last frame: the pointer, and the advertising SDKs'
    //    loads and callbacks, which reach the game on its own thread.
    pointer_.beginFrame();
    ads_.update(time_);

    // 1. Contacts that began since the last frame, as a physics step runs before the
    //    per-frame steps. Positions are those the last frame left.
    contacts_.step([this](Volume& a, Volume& b) { deliverContact(a, b); });

    // 2. First-frame steps of the components that have not started yet. Components
    //    created during this phase start in the next frame.
    //    Started components join the stepping list in their places of creation order.
    //    A step that shows an object puts its components in their places: those after the
    //    one running are still visited in this phase.
    const std::uint64_t createdBefore = nextOrder_;
    for (std::size_t i = 0; i < unstarted_.size();) {
        Component* c = unstarted_[i];
        if (c->order_ >= createdBefore) break;
        if (c->started_ || !c->created_ || !c->enabled_ || !c->object_->active()) {
            ++i;
            continue;
        }
        c->started_ = true;
        joinStepping(*c);
        std::uint64_t inserts = listInserts_;
        c->onFirstFrame();
        i = inserts == listInserts_ ? i + 1 : after(unstarted_, *c);
    }
    if (!unstarted_.empty())
        std::erase_if(unstarted_, [](Component* c) {
            bool leaves = c->started_ || !c->object_->active();
            if (leaves) c->inUnstarted_ = false;
            return leaves;
        });

    // 3. Per-frame steps of all active, started components, in creation order. An object
    //    hidden by an earlier step gets no call; one shown by an earlier step gets its call.
    //    A component without a step of its own marks the list stale from its default step.
    for (std::size_t i = 0, n = stepping_.size(); i < n;) {
        // The components and objects a few places on are asked for now: each step reads a
        // line of both, wherever they lie.
        if (i + 8 < n) __builtin_prefetch(stepping_[i + 8]);
        if (i + 4 < n) __builtin_prefetch(stepping_[i + 4]->object_);
        Component* c = stepping_[i];
        if (!c->enabled_ || !c->object_->active()) {
            ++i;
            continue;
        }
        std::uint64_t changes = steppingChanges_;
        c->onFrame();
        if (changes == steppingChanges_) {
            ++i;
            continue;
        }
        i = after(stepping_, *c);
        n = stepping_.size();
    }
    if (steppingStale_) {
        steppingStale_ = false;
        std::erase_if(stepping_, [](Component* c) {
            bool leaves = c->noFrameStep_ || !c->object_->active();
            if (leaves) c->inStepping_ = false;
            return leaves;
        });
    }

    // 4. Timed sequences whose wait is over, one after the other.
    scheduler_.resumeDue();

    // 5. Clicks: a press and a release on the same button click it, on the interface as
    //    this frame left it. They come after the steps and sequences so that a click's
    //    effects reach the per-frame steps from the next frame on: an answer does not move
    //    the runner in the frame of the tap, the start tap's requests are read in the next
    //    frame. A sequence that a click starts runs its first step at once, as every
    //    started sequence does. A screen that came up less than a quarter of a second ago
    //    (a pop-up shown or hidden, the game's reload, an advertisement) takes no press.
    uiEvents_.frame(*this);
    noteAdShown();

    // 6. Removals, which wait for the end of the frame so that nothing is destroyed while
    //    the scene is walked; then a requested reload of the scene.
    if (removalsPending_) removeMarked();
    if (reloadRequested_) {
        reloadRequested_ = false;
        SceneDef scene = scene_;
        load(scene);
        // The game's own reload (the end screen's Menu and Run again) is a new screen.
        uiEvents_.screenChanged(time_);
    }
}

// An advertisement shown since the last look covers the game's screen: when it is closed,
// the game's screen comes back and the tap that closed it must not go on to a control of
// the game. The game's clock stands still while it is up, so the screen counts as changed
// at the frame the advertisement came in (or the first one after it, for one shown between
// frames).
void Engine::noteAdShown() {
    if (ads_.player.shows() == adShowsSeen_) return;
    adShowsSeen_ = ads_.player.shows();
    uiEvents_.screenChanged(time_);
}

void Engine::deliverContact(Volume& a, Volume& b) {
    Object& oa = a.object();
    Object& ob = b.object();
    bool trigger = a.trigger || b.trigger;
    auto send = [this, trigger](Object& self, Object& other) {
        // The list may grow while handlers run; components added now get no event.
        std::size_t n = self.components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = self.components_[i].get();
            if (!c->enabled_ || !c->created_) continue;
            if (!self.active() || !other.active()) return;
            // A component meets its first contact only after its first-frame step, as
            // the engine's physics never runs before the components have started.
            if (!c->started_) {
                c->started_ = true;
                joinStepping(*c);
                c->onFirstFrame();
                if (!c->enabled_ || !self.active() || !other.active()) continue;
            }
            if (trigger) {
                c->onTriggerEntered(other);
            } else {
                c->onCollision(other);
            }
        }
    };
    if (!oa.active() || !ob.active()) return;
    send(oa, ob);
    send(ob, oa);
}

void Engine::removeMarked() {
    removalsPending_ = false;
    // Objects that a removal step removes in turn go in a pass of their own, after this one:
    // each is told once, and nothing is destroyed while a list still points at it.
    while (!marked_.empty()) removePass();
}

void Engine::removePass() {
    // In the order of the scene's objects, as the scene would be walked.
    removingNow_.swap(marked_);
    std::sort(removingNow_.begin(), removingNow_.end(), [](const Object* a, const Object* b) { return a->id_ < b->id_; });
    for (Object* o : removingNow_) o->gone_ = true;
    removedComponents_.clear();
    for (Object* o : removingNow_) {
        for (RoutineTicket t : o->routines_) scheduler_.kill(t);
        o->routines_.clear();
        for (auto& c : o->components_) {
            c->onRemove();
            removedComponents_.push_back(c.get());
        }
    }
    // Every list is in creation order, and so are the removed components once sorted: each
    // list finds them by their order and moves only what lies between them.
    auto byOrder = [](const Component* c, std::uint64_t order) { return c->order_ < order; };
    std::sort(removedComponents_.begin(), removedComponents_.end(),
              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    for (SceneWatcher* w : watchers_)
        for (Component* c : removedComponents_) w->componentRemoved(*c);
    auto leaveLists = [this, byOrder](std::vector<Component*>& list) {
        auto rest = list.begin();  // kept, not moved yet
        auto out = list.end();     // where the kept entries go once one was dropped
        for (Component* c : removedComponents_) {
            auto at = std::lower_bound(rest, list.end(), c->order_, byOrder);
            if (at == list.end()) break;
            if (*at != c) continue;  // not in this list
            out = out == list.end() ? at : std::move(rest, at, out);
            rest = at + 1;
        }
        if (out != list.end()) list.erase(std::move(rest, list.end(), out), list.end());
    };
    leaveLists(components_);
    leaveLists(pointerWidgets_);
    if (!savePointSteps_.empty()) leaveLists(savePointSteps_);
    leaveLists(unstarted_);
    leaveLists(stepping_);
    if (!pendingCreate_.empty())
        std::erase_if(pendingCreate_, [](Component* c) { return c->object_->gone_; });
    for (Object* o : removingNow_) {
        if (!o->parent_ || o->parent_->gone_) continue;
        auto& siblings = o->parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), o));
        o->parent_->carries_ = !siblings.empty();
        if (o->volumesBelow_ > 0)
            for (Object* p = o->parent_; p; p = p->parent_) p->volumesBelow_ -= o->volumesBelow_;
    }
    for (Object* o : removingNow_) {
        if (spareNames_.size() >= kSpareNames) break;
        if (o->name_.capacity() > std::string().capacity()) spareNames_.push_back(std::move(o->name_));
    }
    auto from = std::lower_bound(objects_.begin(), objects_.end(), removingNow_.front()->id_,
                                 [](const std::unique_ptr<Object>& o, std::uint32_t id) { return o->id_ < id; });
    objects_.erase(std::remove_if(from, objects_.end(), [](const std::unique_ptr<Object>& o) { return o->gone_; }),
                   objects_.end());
    removingNow_.clear();
}

void Engine::destroyAll() {
    scheduler_.killAll();
    for (auto& o : objects_) {
        o->removing_ = true;
        o->routines_.clear();
    }
    for (auto& o : objects_)
        for (auto& c : o->components_) c->onRemove();
    for (SceneWatcher* w : watchers_) w->sceneCleared();
    components_.clear();
    pointerWidgets_.clear();
    savePointSteps_.clear();
    marked_.clear();
    pendingCreate_.clear();
    unstarted_.clear();
    stepping_.clear();
    ++steppingChanges_;
    // The names of this scene's objects and the texts of its widgets, last first, so that
    // the next scene, built in the same order (each object's name, then its texts), takes
    // back each string's own memory.
    spareNames_.clear();
    auto keep = [this](std::string& s) {
        if (s.capacity() > std::string().capacity()) spareNames_.push_back(std::move(s));
    };
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        Object& o = **it;
        for (auto c = o.components_.rbegin(); c != o.components_.rend(); ++c) {
            if ((*c)->kind() == Component::Kind::Text) keep(static_cast<Text&>(**c).text_);
            if ((*c)->kind() == Component::Kind::Button) keep(static_cast<Button&>(**c).label_);
        }
        keep(o.name_);
    }
    objects_.clear();
    contacts_.clear();
    clips_.clear();
    removalsPending_ = false;
    reloadRequested_ = false;
    uiEvents_.reset();
}

bool Engine::openLink(const std::string& url) {
    bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    bool clean = scheme && url.size() > 8 &&
                 std::none_of(url.begin(), url.end(), [](unsigned char ch) { return ch <= 0x20 || ch == 0x7f; });
    if (!clean) {
        log_.write("refused to open a link that is not an http or https address");
        return false;
    }
    if (linkOpener) return linkOpener(url);
    return true;
}

}  // namespace engine
