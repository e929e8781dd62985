// Stand-ins for the two advertising SDKs the game speaks to, and the one in-game player
// that shows their advertisements: a full-screen house advertisement of our own. No
// network is reached. Loads complete after a delay in game time, or fail when filling is
// off. While an advertisement is shown the game is suspended, as on a phone where the
// advertisement is a screen of its own: no frames run and no game time passes. The SDKs'
// events reach the game on its own thread at the start of the next frame, in the order the
// real SDKs send them (a reward before the close).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Pool.h"

namespace engine {

class Engine;

// --- the shared player ------------------------------------------------------------------

struct AdSettings {
    double loadDelay = 0.5;  // seconds of game time until a load completes
    bool fill = true;        // false: every load fails with "no fill"
};

class AdPlayer {
public:
    enum class Kind { Interstitial, Rewarded };
    struct Showing {
        std::string network;    // which SDK asked for it
        std::string placement;  // ad unit or placement id
        Kind kind;
        double countdown;       // real seconds left before it may be closed
        std::function<void(bool completed)> done;
    };

    bool showing() const { return current_ != nullptr; }
    const Showing* current() const { return current_.get(); }
    // Starts a show; false if one is already on screen.
    bool start(Showing s);
    // The platform's real clock while the advertisement is on screen.
    void tick(double realSeconds);
    bool closable() const { return current_ && current_->countdown <= 0; }
    // Watched to the end (the close control after the countdown).
    void finish();
    // Left early; a rewarded advertisement then earns nothing.
    void skip();
    int shows() const { return shows_; }

private:
    void end(bool completed);
    std::unique_ptr<Showing> current_;
    int shows_ = 0;
};

// --- the Google ad network's SDK ----------------------------------------------------------

namespace google {

struct AdRequest {};

struct Reward {
    std::string type;
    double amount;
};

struct LoadAdError {
    std::string message;
};

// Subscribing hands over a handler; each handler is tied to a token that its owner keeps,
// so a handler whose owner is gone is never called.
template <class... A>
class Event {
public:
    void subscribe(std::weak_ptr<void> token, std::function<void(A...)> f) { handlers_.push_back({token, f}); }
    void raise(A... args) {
        auto handlers = handlers_;
        for (auto& [token, f] : handlers)
            if (!token.expired()) f(args...);
    }
    std::size_t count() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    // From the pool: an advertisement made for a new scene takes the memory of the last one's.
    using Handler = std::pair<std::weak_ptr<void>, std::function<void(A...)>>;
    std::vector<Handler, PoolAllocator<Handler>> handlers_;
};

class Sdk;

// What both kinds of advertisement share: the unit they are for and their load.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    Event<> OnAdLoaded;
    Event<LoadAdError> OnAdFailedToLoad;
    void LoadAd(const AdRequest&);
    bool IsLoaded() const { return loaded_; }
    const std::string& adUnitId() const { return adUnitId_; }

protected:
    FullScreenAd(Sdk& sdk, std::string adUnitId) : sdk_(&sdk), adUnitId_(std::move(adUnitId)) {}
    friend class Sdk;
    // As made for `adUnitId`: not loaded, no handlers.
    virtual void renew(const std::string& adUnitId) {
        adUnitId_.assign(adUnitId);
        loaded_ = false;
        OnAdLoaded.clear();
        OnAdFailedToLoad.clear();
    }
    Sdk* sdk_;
    std::string adUnitId_;
    bool loaded_ = false;
};

class RewardedAd : public FullScreenAd {
public:
    RewardedAd(Sdk& sdk, std::string adUnitId) : FullScreenAd(sdk, std::move(adUnitId)) {}
    Event<Reward> OnUserEarnedReward;
    Event<> OnAdClosed;
    void Show();

private:
    void renew(const std::string& adUnitId) override {
        FullScreenAd::renew(adUnitId);
        OnUserEarnedReward.clear();
        OnAdClosed.clear();
    }
};

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(Sdk& sdk, std::string adUnitId) : FullScreenAd(sdk, std::move(adUnitId)) {}
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    void Show();

private:
    void renew(const std::string& adUnitId) override {
        FullScreenAd::renew(adUnitId);
        OnAdOpening.clear();
        OnAdClosed.clear();
    }
};

class Sdk {
public:
    Sdk(AdPlayer& player, const AdSettings& settings) : player_(player), settings_(settings) {}
    void Initialize(std::function<void()> onComplete);
    std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
    int initializations() const { return initializations_; }

    // The engine's side: time passes, events go out on the game thread.
    void update(double now);
    void post(std::function<void()> event) { events_.push_back(std::move(event)); }
    void deliver();

private:
    friend class FullScreenAd;
    friend class RewardedAd;
    friend class InterstitialAd;
    void startLoad(std::function<void(bool filled)> complete);
    template <class Ad>
    std::shared_ptr<Ad> made(std::vector<std::shared_ptr<Ad>>& all, const std::string& adUnitId);
    // Every advertisement made: one that only this list holds any more (its client let it
    // go, no load or show keeps it) is made anew in place for the next request, as a real
    // client keeps its ad objects, so a new scene's advertisements are no new heap objects.
    std::vector<std::shared_ptr<RewardedAd>> rewarded_;
    std::vector<std::shared_ptr<InterstitialAd>> interstitials_;
    AdPlayer& player_;
    const AdSettings& settings_;
    struct Pending {
        double due;
        std::function<void(bool)> complete;
    };
    std::vector<Pending> loads_, due_;
    // Events to hand out, and those being handed out (kept, so that delivering reuses them).
    std::deque<std::function<void()>> events_, delivering_;
    double now_ = 0;
    int initializations_ = 0;
};

}  // namespace google

// --- the placement network's SDK ----------------------------------------------------------

namespace placement {

enum class InitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class LoadError { UNKNOWN, INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class ShowError { NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, INVALID_ARGUMENT, NO_CONNECTION, ALREADY_SHOWING,
                       INTERNAL_ERROR };
enum class ShowCompletionState { SKIPPED, COMPLETED, UNKNOWN };

const char* name(InitializationError e);
const char* name(LoadError e);
const char* name(ShowError e);

class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class Sdk {
public:
    Sdk(AdPlayer& player, const AdSettings& settings) : player_(player), settings_(settings) {}

    void Initialize(const std::string& gameId, bool testMode, bool perPlacement, InitializationListener* listener);
    void Initialize(const std::string& gameId, bool testMode);
    bool IsReady(const std::string& placementId) const;
    void ShowBanner(const std::string& placementId);
    void Load(const std::string& placementId, LoadListener* listener);
    void Show(const std::string& placementId, ShowListener* listener);

    bool initialized() const { return initialized_; }
    const std::string& bannerShown() const { return banner_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // A listener that goes away (its component is removed) is never called again. Each
    // listener interface is its own address, so each is forgotten by itself.
    void forget(InitializationListener* l) { forget(static_cast<const void*>(l)); }
    void forget(LoadListener* l) { forget(static_cast<const void*>(l)); }
    void forget(ShowListener* l) { forget(static_cast<const void*>(l)); }

    void update(double now);
    void deliver();

private:
    // Events carry their listener and the generation it was registered with, so a new
    // listener at a forgotten one's address gets none of the old events.
    void post(const void* listener, std::function<void()> event);
    std::uint64_t enlist(const void* listener);
    void forget(const void* listener);
    std::map<const void*, std::uint64_t> listeners_;
    std::uint64_t generation_ = 0;
    AdPlayer& player_;
    const AdSettings& settings_;
    bool initialized_ = false;
    double initializedAt_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    std::string banner_;
    std::map<std::string, bool> loaded_;
    struct Pending {
        double due;
        std::string placementId;
        LoadListener* listener;
        std::uint64_t generation;
    };
    std::vector<Pending> loads_;
    using Event = std::pair<std::pair<const void*, std::uint64_t>, std::function<void()>>;
    // Events to hand out, and those being handed out (kept, so that delivering reuses them).
    std::deque<Event> events_, delivering_;
    double now_ = 0;
};

}  // namespace placement

// Everything advertising, owned by the engine.
class Ads {
public:
    Ads() : google(player, settings), placement(player, settings) {}
    AdSettings settings;
    AdPlayer player;
    google::Sdk google;
    placement::Sdk placement;

    // Start of a frame: loads that are due complete; the events wait for the game thread.
    void update(double now) {
        google.update(now);
        placement.update(now);
        google.deliver();
        placement.deliver();
    }
};

}  // namespace engine
