/*
 * Two independent event-queue SDKs take turns with a single full-screen player. A load request
 * becomes a timed entry in its SDK; update completes the due entries and turns each into a queued
 * event, which deliver later runs. Showing goes through the shared AdPlayer, whose done callback
 * queues the closing events, so no client handler runs from inside a load, show or close call.
 * Each frame must call update before deliver, because due times are counted from the clock that
 * update stores. The google side ties lifetime to shared pointers, the placement side to listener
 * generations.
 */
#include "engine/Ads.h"

#include <algorithm>

namespace engine {

// --- player -------------------------------------------------------------------------------

bool AdPlayer::start(Showing s) {
    if (current_) return false;
    current_ = std::make_unique<Showing>(std::move(s));
    ++shows_;
    return true;
}

void AdPlayer::tick(double realSeconds) {
    // Clamped so the countdown rests at exactly 0: from 5.0, two ticks of 3 seconds give 2.0 and
    // then 0, where closable() turns true.
    if (current_ && current_->countdown > 0) current_->countdown = std::max(0.0, current_->countdown - realSeconds);
}

void AdPlayer::finish() { end(true); }
void AdPlayer::skip() { end(false); }

void AdPlayer::end(bool completed) {
    if (!current_) return;
    // The callback is moved out and the show cleared before the call, so code run by it already
    // sees showing() as false and can start another show.
    auto done = std::move(current_->done);
    current_.reset();
    if (done) done(completed);
}

// --- Google -------------------------------------------------------------------------------

namespace google {

void Sdk::Initialize(std::function<void()> onComplete) {
    ++initializations_;
    // An empty callback is dropped here because deliver calls its entries without checking them.
    if (onComplete) post(std::move(onComplete));
}

template <class Ad>
std::shared_ptr<Ad> Sdk::made(std::vector<std::shared_ptr<Ad>>& all, const std::string& adUnitId) {
    for (std::shared_ptr<Ad>& ad : all)
        if (ad.use_count() == 1) {
            // The cast to the base is needed for access: Sdk is a friend of FullScreenAd, while
            // the derived renew overrides are private. The call is virtual, so the derived
            // handlers are cleared too.
            static_cast<FullScreenAd&>(*ad).renew(adUnitId);
            return ad;
        }
    all.push_back(std::make_shared<Ad>(*this, adUnitId));
    return all.back();
}

std::shared_ptr<RewardedAd> Sdk::createRewarded(const std::string& adUnitId) { return made(rewarded_, adUnitId); }

std::shared_ptr<InterstitialAd> Sdk::createInterstitial(const std::string& adUnitId) {
    return made(interstitials_, adUnitId);
}

void Sdk::startLoad(std::function<void(bool)> complete) {
    loads_.push_back({now_ + settings_.loadDelay, std::move(complete)});
}

void Sdk::update(double now) {
    now_ = now;
    std::vector<Pending>& due = due_;
    due.clear();
    for (auto it = loads_.begin(); it != loads_.end();) {
        // The small tolerance absorbs rounding in summed frame times: a load due at 10.5 completes
        // on a frame whose clock reads 10.4999999999.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        // The fill setting is read when the load completes, not when it was requested, so changing
        // it in between affects loads already waiting.
        bool filled = settings_.fill;
        post([complete = std::move(p.complete), filled] { complete(filled); });
    }
    due.clear();
}

void Sdk::deliver() {
    if (events_.empty()) return;  // most frames: nothing to hand out, nothing to allocate
    // Events raised while delivering wait for the next frame.
    std::deque<std::function<void()>>& now = delivering_;
    now.swap(events_);
    for (auto& e : now) e();
    // Clearing keeps the deque for reuse but destroys the closures, releasing the advertisements
    // they captured so that made can recycle them.
    now.clear();
}

void FullScreenAd::LoadAd(const AdRequest&) {
    auto self = shared_from_this();  // the SDK keeps an advertisement alive while it loads
    sdk_->startLoad([self](bool filled) {
        if (filled) {
            // Set during delivery, just before the handlers run, so IsLoaded() is already true
            // inside OnAdLoaded.
            self->loaded_ = true;
            self->OnAdLoaded.raise();
        } else {
            self->OnAdFailedToLoad.raise({"No fill"});
        }
    });
}

void RewardedAd::Show() {
    if (!loaded_) return;
    auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
    Sdk* sdk = sdk_;
    // The show holds self until it ends, and the posted event holds it until the handlers have
    // run, so a client may drop its own pointer meanwhile.
    if (!sdk->player_.start({"google", adUnitId_, AdPlayer::Kind::Rewarded, 5.0, [self, sdk](bool completed) {
                                 sdk->post([self, completed] {
                                     if (completed) self->OnUserEarnedReward.raise({"Reward", 1.0});
                                     self->OnAdClosed.raise();
                                 });
                             }}))
        return;
    // Reached only if the player accepted the show. When another one is on screen the load is kept
    // and Show can be tried again.
    loaded_ = false;
}

void InterstitialAd::Show() {
    if (!loaded_) return;
    auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
    Sdk* sdk = sdk_;
    if (!sdk->player_.start({"google", adUnitId_, AdPlayer::Kind::Interstitial, 3.0, [self, sdk](bool) {
                                 sdk->post([self] {
                                     // Opening and closing are both raised after the show has
                                     // ended, one right after the other, and skipping makes no
                                     // difference.
                                     self->OnAdOpening.raise();
                                     self->OnAdClosed.raise();
                                 });
                             }}))
        return;
    loaded_ = false;
}

}  // namespace google

// --- the placement network ----------------------------------------------------------------

namespace placement {

const char* name(InitializationError e) {
    switch (e) {
        case InitializationError::UNKNOWN: return "UNKNOWN";
        case InitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case InitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case InitializationError::AD_BLOCKER_DETECTED: return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers that warn
    // about switches can report an enumerator added later.
    return "UNKNOWN";
}

const char* name(LoadError e) {
    switch (e) {
        case LoadError::UNKNOWN: return "UNKNOWN";
        case LoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
        case LoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case LoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case LoadError::NO_FILL: return "NO_FILL";
        case LoadError::TIMEOUT: return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* name(ShowError e) {
    switch (e) {
        case ShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
        case ShowError::NOT_READY: return "NOT_READY";
        case ShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
        case ShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case ShowError::NO_CONNECTION: return "NO_CONNECTION";
        case ShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
        case ShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

std::uint64_t Sdk::enlist(const void* listener) {
    // Generation 0 is reserved for no listener, since real ones start at 1. A known listener keeps
    // its number until it is forgotten; after that the same address gets a new, higher one.
    if (!listener) return 0;
    auto it = listeners_.find(listener);
    if (it == listeners_.end()) it = listeners_.emplace(listener, ++generation_).first;
    return it->second;
}

void Sdk::post(const void* listener, std::function<void()> event) {
    events_.push_back({{listener, enlist(listener)}, std::move(event)});
}

void Sdk::Initialize(const std::string& gameId, bool testMode, bool, InitializationListener* listener) {
    if (gameId.empty()) {
        post(listener, [listener] {
            if (listener) listener->OnInitializationFailed(InitializationError::INVALID_ARGUMENT, "game id is empty");
        });
        return;
    }
    Initialize(gameId, testMode);
    post(listener, [listener] {
        if (listener) listener->OnInitializationComplete();
    });
}

void Sdk::Initialize(const std::string& gameId, bool testMode) {
    if (gameId.empty()) return;
    // Only the first initialization sets the time, so repeating it replaces the id and test mode
    // without restarting the banner delay.
    if (!initialized_) initializedAt_ = now_;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
}

bool Sdk::IsReady(const std::string& placementId) const {
    auto it = loaded_.find(placementId);
    if (it != loaded_.end() && it->second) return true;
    // Banners fill by themselves once the SDK has been up for a load's time.
    return initialized_ && settings_.fill && now_ - initializedAt_ >= settings_.loadDelay - 1e-9 &&
           placementId.find("banner") != std::string::npos;
}

void Sdk::ShowBanner(const std::string& placementId) { banner_ = placementId; }

void Sdk::Load(const std::string& placementId, LoadListener* listener) {
    loads_.push_back({now_ + settings_.loadDelay, placementId, listener, enlist(listener)});
}

void Sdk::Show(const std::string& placementId, ShowListener* listener) {
    if (player_.showing()) {
        post(listener, [listener, placementId] {
            listener->OnShowFailure(placementId, ShowError::ALREADY_SHOWING, "an advertisement is already showing");
        });
        return;
    }
    if (!loaded_[placementId]) {
        post(listener, [listener, placementId] {
            listener->OnShowFailure(placementId, ShowError::NOT_READY, "placement " + placementId + " is not ready");
        });
        return;
    }
    // A load is used up by one show. This is a flag and not a count, so two loads completed
    // beforehand still allow one show.
    loaded_[placementId] = false;
    auto kind = placementId.find("Rewarded") != std::string::npos ? AdPlayer::Kind::Rewarded
                                                                   : AdPlayer::Kind::Interstitial;
    // Taken now rather than when the show ends: enlisting then would register a listener forgotten
    // meanwhile afresh, and its events would pass the check in deliver.
    std::uint64_t gen = enlist(listener);
    player_.start({"placement", placementId, kind, kind == AdPlayer::Kind::Rewarded ? 5.0 : 3.0,
                   [this, listener, placementId, gen](bool completed) {
                       auto state = completed ? ShowCompletionState::COMPLETED : ShowCompletionState::SKIPPED;
                       events_.push_back({{listener, gen}, [listener, placementId, state] {
                                              listener->OnShowStart(placementId);
                                              listener->OnShowComplete(placementId, state);
                                          }});
                   }});
}

void Sdk::forget(const void* listener) { listeners_.erase(listener); }

void Sdk::update(double now) {
    now_ = now;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->due > now + 1e-9) {
            ++it;
            continue;
        }
        Pending p = std::move(*it);
        it = loads_.erase(it);
        // Initialization is judged at completion: a Load at 1.0 due at 1.5 can still fill if
        // Initialize comes at 1.2.
        bool filled = settings_.fill && initialized_;
        LoadError error = initialized_ ? LoadError::NO_FILL : LoadError::INITIALIZE_FAILED;
        if (filled) loaded_[p.placementId] = true;
        // Copied out before p is moved into the closure.
        std::pair<const void*, std::uint64_t> who{p.listener, p.generation};
        events_.push_back({who, [p = std::move(p), filled, error] {
                               if (filled) {
                                   p.listener->OnAdLoaded(p.placementId);
                               } else {
                                   p.listener->OnAdFailedToLoad(p.placementId, error,
                                                                error == LoadError::NO_FILL
                                                                    ? "no advertisement to fill " + p.placementId
                                                                    : "the SDK is not initialised");
                               }
                           }});
    }
}

void Sdk::deliver() {
    if (events_.empty()) return;  // most frames: nothing to hand out, nothing to allocate
    std::deque<Event>& now = delivering_;
    now.swap(events_);
    for (auto& [who, e] : now) {
        if (!e) continue;
        if (who.first) {
            auto it = listeners_.find(who.first);
            // Checked right before each call, so a listener forgotten by an earlier event of the
            // same batch gets none of the rest.
            if (it == listeners_.end() || it->second != who.second) continue;  // its owner is gone
        }
        e();
    }
    now.clear();
}

}  // namespace placement

}  // namespace engine
