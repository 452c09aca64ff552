#pragma once
// The autoplay bot: it looks at the scene (perception readers) and plays only through injected
// pointer events, as a person at the screen would. Driven from the engine's end of frame, so the
// events it queues apply at the start of the next frame.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {
class AuctionGrid;
struct GameData;
class Human;
class Item;
}  // namespace game

namespace app {

namespace perception {
struct DeskView;
struct ItemView;
struct TutorialView;
struct VisitorView;
struct PuzzleView;
struct PuzzleItem;
}  // namespace perception

// Counts per object for as long as each object lives: a new object that takes a freed one's address
// starts from nothing.
class ObjectMemo {
  public:
    int& operator[](const engine::Object* o);
    bool Has(const engine::Object* o) const;
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        std::weak_ptr<char> life;
        int count = 0;
    };
    std::map<const void*, Entry> entries_;
};

class Bot {
  public:
    static Bot& Get();
    // Starts playing from the scene showing now: a new campaign on this difficulty (0..3).
    void Start(int difficulty);
    void Stop();
    bool Active() const { return active_; }
    int difficulty() const { return difficulty_; }
    // Looks and queues the next frame's events. Called once a frame by the engine hook.
    void Tick();
    // Lines describing what the bot did, for a debugging run (kept only when verbose).
    bool verbose = false;
    // Plays like someone new to the desk: a second's pause after each move, money tapped only when it
    // has lain a while, and one belt item in three left where it is.
    bool newcomer = false;
    // Set while a recording plays back: the recorded clicks must not start a second source of input.
    bool locked = false;

  private:
    using Frame = std::vector<engine::InputEvent>;
    // A step of a longer errand that reads the scene as it goes (the camera moves under it): called once
    // a frame while nothing is planned, true when it is done. It may plan frames or add steps.
    using Step = std::function<bool()>;
    // The phases of a frame: a new scene forgets the old one's plans, an idle bot plans, the next
    // planned frame's events are queued.
    void EnterScene(const std::string& scene);
    void PlanWhileIdle();
    void PlayNextFrame();
    void Think();
    void ThinkMenu();
    void ThinkDesk();
    // The tutorial, step by step: what its bubble asks, as a player would do it; stuck, the skip button.
    void ThinkTutorial();
    bool TutorialAction(int step, const perception::DeskView& d, const perception::TutorialView& t);
    bool TurnAnItem(const perception::DeskView& d);
    bool AskForNumber(const perception::DeskView& d);
    bool DialNumber(const perception::DeskView& d, const std::string& number);
    bool PutInBag(const perception::DeskView& d, const perception::TutorialView& t);
    // ---- the town: the map and the shops (BotTown.cpp) ----
    void ThinkMap();
    void ThinkShop();
    // The map place selling the next desk extension the bot can afford today, or empty.
    std::string ExtensionShop() const;
    // The map place worth a visit this evening (a tool that pays for itself, collected items to sell),
    // or empty; `why` says what for.
    std::string ShopToVisit(std::string& why) const;
    // The debt's panels, once the balance covers the debt: the ending the campaign allows.
    bool PayDebt();
    bool GoHomeOnMap();
    // In the shop: the tool most worth its price on a shelf, the collected items to the basket.
    bool BuyTool();
    bool SellCollected();
    // Presses a listing's price buttons until it asks `price`; false when no press was needed.
    bool PriceListing(game::AuctionGrid& grid, float price);
    // The shops' catalogues as far as the bot has seen them (the desk and the shop hold all three).
    void LearnCatalogue();
    struct KnownTool {
        int id = 0, shop = 0, oldId = -1;
        float price = 0, waitDay = 0;
        std::string effect;  // the ability it carries ("" none, "extension" a bigger desk)
        float amount = 0;    // the ability's value
    };
    std::vector<KnownTool> catalogue_;
    // What the bot left the map with each evening: the next evening's balance less it is a day's earning.
    int leftDay_ = -1;
    float leftMoney_ = 0;
    std::vector<float> earnings_;      // the last evenings' day earnings, newest last
    float houseMoney_ = 0, debt_ = 0;  // as the map last showed them (0: not seen yet)
    // What the next desk extension needs kept back while it is on sale (the map works it out).
    float ExtensionSaving() const;
    float saving_ = 0;
    float DayEarning() const;
    // What a tool is worth a day to this campaign (money), and whether it pays for itself before the
    // debt is likely paid.
    float WorthPerDay(const KnownTool& t) const;
    bool PaysForItself(const KnownTool& t, float money, float debt) const;
    bool DebtWithinReach(float money) const;
    // The record the map or the shop holds; the anger level it carries into the next day, 0 to 1; the
    // tip chance (percent) a tip tool can still add.
    const game::GameData* TownRecord() const;
    float CarriedAnger() const;
    float TipHeadroom() const;
    float tipChance_ = -1;  // the desk's tip chance before any tool (-1: not seen yet)
    // ---- end of the town ----
    // Gestures: each appends frames to the plan.
    void Wait(int frames);
    void Click(engine::Vec2 p);
    void DoubleClick(engine::Vec2 p);
    void Drag(engine::Vec2 from, engine::Vec2 to);
    // Presses at `from` and moves through each point in turn, without letting go.
    void Carry(engine::Vec2 from, const std::vector<engine::Vec2>& through);
    void Release();
    void Note(const std::string& what);
    // The desk's counts for the log; the end of the day once the journal is open.
    void NoteDesk(const perception::DeskView& d);
    void EndDay();
    // Desk behaviours in the order the desk is looked at, each true when it planned something.
    bool SlideHome();
    bool ClosePopUp();
    bool ListenToSpeaker();
    bool Spray(const perception::DeskView& d);
    bool TapPayment(const perception::DeskView& d);
    bool Serve(const perception::DeskView& d);
    bool FeedVisitors(const perception::DeskView& d);
    bool TakeOffBelt(const perception::DeskView& d);
    bool Dial(const perception::DeskView& d);
    bool OpenJournal();
    // A full desk: a cheaper desk item goes back on the belt for this belt item, if one makes room.
    bool MakeRoomFor(const perception::DeskView& d, const perception::ItemView& v);
    const perception::ItemView* GiveUpFor(const perception::DeskView& d, const perception::ItemView& v) const;
    // Keeps the nozzle on the visitor being sprayed; false once he is dealt with.
    bool FollowSpray();
    // A clear spot on the desk for this item (screen px), or nothing when the desk is full.
    std::optional<engine::Vec2> DeskSpot(const perception::DeskView& d, const perception::ItemView& v) const;
    std::optional<engine::Vec2> BeltSpot(const perception::DeskView& d, const perception::ItemView& v) const;
    // Whether a loose item must stay: someone waiting or a number left on a note wants it.
    bool Kept(const perception::DeskView& d, int itemId) const;
    bool Tried(const engine::Object* target, int limit);
    // The extended desk. The camera's x, its home and right edge; the camera is away from home.
    float CameraX() const;
    float HomeX() const;
    float RightEdgeX() const;
    bool Away() const;
    // Holds the arrow key towards x until the camera gets there; carrying, the pointer twitches so the
    // carried thing keeps up.
    Step PanTo(float x, bool carrying);
    // Space: the camera jumps home.
    void GoHome(bool carrying);
    void HoldKey(engine::KeyCode k);
    // Pointer moves from where the plan leaves the pointer to `to`, without pressing or letting go.
    void MoveTo(engine::Vec2 to);
    // Where the plan leaves the pointer.
    engine::Vec2 PlannedPointer() const;
    // Carries a belt item out onto the extension, looking for room screen by screen.
    void TakeToExtension(const perception::ItemView& v);
    Step FindRoomHere(game::Item* item, engine::Vec2 size, engine::Vec3 origin);
    // No room anywhere on the extension: home, and the carried item back to where it was taken.
    void CarryBack(engine::Vec3 origin);
    // Fetches a wanted item from the extension and hands it to the customer at the counter.
    void FetchFromExtension(const perception::ItemView& v, game::Human* customer);
    // Its steps once the camera is there: pick the item up and go home, then hand it over.
    bool PickUpFetched(const engine::Ref<game::Item>& item, const engine::Ref<game::Human>& who);
    bool HandOverFetched(const engine::Ref<game::Item>& item, const engine::Ref<game::Human>& who);

    // ---- puzzles (BotPuzzles.cpp) ----
    // The puzzle on screen, whatever its kind, played as a player would; left at once when the counter
    // cannot wait. False when none is open or the day is paused (a pop-up comes first).
    bool SolvePuzzle();
    // A customer waits for an item that is still dirty: it is cleaned first, or he pays nothing.
    bool CleanForCustomer(const perception::DeskView& d);
    // Nothing else to do on the desk: the puzzle that fits in the time there is, or none.
    bool OpenPuzzle(const perception::DeskView& d);
    // Why a puzzle on this item is left alone now, or empty when it can pay off.
    std::string PuzzleVerdict(const perception::DeskView& d, const perception::PuzzleItem& p);
    void OpenPuzzleOf(const perception::PuzzleItem& p, const std::string& why);
    bool CrackCode(const perception::PuzzleView& p);
    bool CutCables(const perception::PuzzleView& p);
    bool Fly(const perception::PuzzleView& p);
    bool Scrub(const perception::PuzzleView& p);
    bool PeelStickers(const perception::PuzzleView& p);
    bool ShakeWallet(const perception::PuzzleView& p);
    bool Sign(const perception::PuzzleView& p);
    // The secondary button: opens the puzzle of the item under the pointer, closes an open one.
    void RightClick(engine::Vec2 p);
    ObjectMemo puzzleTries_;   // per trigger: times its puzzle was opened
    ObjectMemo puzzleNoted_;   // per trigger: the last reason logged for leaving it alone
    int puzzleOpenedAt_ = -1;  // frame the open puzzle was opened by the bot
    // ---- end of puzzles ----

    bool active_ = false;
    int difficulty_ = 2;
    std::deque<Frame> plan_;
    engine::Vec2 pointer_{};
    ObjectMemo attempts_;  // per target object, for giving up on what does not work
    int64_t lastScene_ = -1;
    std::string sceneName_;
    bool clockSeen_ = false;               // the day's clock has run in this scene
    ObjectMemo givenUp_;                   // desk items put back on the belt to make room: never taken again
    ObjectMemo letGo_;                     // belt items nothing on the desk could make room for
    ObjectMemo dialled_;                   // notes whose number was keyed on the phone
    ObjectMemo firstSeen_;                 // a newcomer's payments: the frame each was first seen
    ObjectMemo waitingSince_;              // customers: the frame each was first seen waiting
    std::optional<engine::Vec3> canHome_;  // where the spray can stands, to put it back there
    struct Follow {
        engine::GameObject* target = nullptr;
        int framesLeft = 0;
    };
    std::optional<Follow> follow_;  // the can is held on a visitor
    std::deque<Step> errand_;
    engine::KeyCode heldKey_ = 0;  // an arrow key held down for the camera
    float roomAtX_ = 0;            // where the camera last found room on the extension (0: not yet)
    int extensionFullUntil_ = 0;   // frame until which the extension is taken as full
    int shopVisits_ = 0;           // shops entered since the last desk day
    int tutorialStep_ = -1;        // the tutorial step last seen, and the frame it was first seen
    int64_t stepSince_ = 0;
};

// The credits' "Watch the bot" button: starts the bot on the difficulty last chosen.
class WatchBot : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<WatchBot>& f) { f.Method("Watch", &WatchBot::Watch); }
    void Watch();
};

}  // namespace app
