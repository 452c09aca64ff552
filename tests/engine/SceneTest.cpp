/*
 * Checks how scene JSON becomes live objects, and how loading, cloning, templates, base scenes and
 * patches treat fields and references. The Describe functions tie JSON keys to members, and the
 * tests write scenes or templates through the harness, load them and compare the resulting
 * components. Bad scenes must raise a SceneError that tells where the trouble is and leaves the
 * current scene standing. Some state is static and outlives a single test: the build list,
 * Service::Instance and the BuildCounted counters, so tests that use the list or the counters
 * reset them.
 */
#include <gtest/gtest.h>

#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

enum class Mood { Calm, Angry, Happy };
// The comma expression exists for its side effect: the names are registered during static
// initialisation, before a test loads a scene. They stand in the order of the enumerators, so
// "Angry" becomes Mood::Angry.
const bool kMoodNames = (EnumNames::Register<Mood>({"Calm", "Angry", "Happy"}), true);

struct Wave {
    int count = 0;
    float delay = 0;
    // Lets Wave be read as a nested object inside a list. A key left out keeps the member's
    // initial value, so {"count": 1} has a delay of 0.
    static void Describe(Fields<Wave>& f) { f.Field("count", &Wave::count).Field("delay", &Wave::delay); }
};

// A behaviour with one field of every kind the loader supports.
class Sample : public Behaviour {
  public:
    int Number = 0;
    float Ratio = 0;
    bool Flag = false;
    std::string Label;
    Vec2 Offset;
    Vec3 Anchor;
    Color Tint;
    Mood mood = Mood::Calm;
    std::vector<int> Numbers;
    std::vector<Wave> Waves;
    // Written in JSON as an object path such as "Desk/Slot 1", and turned into a pointer by the
    // loader.
    Ref<GameObject> Target;
    // Also written as an object's path, but it resolves to the Sample component on that object.
    Ref<Sample> Peer;
    // A null in the JSON list keeps its place as an empty reference, so later indexes do not
    // shift.
    std::vector<Ref<GameObject>> Slots;
    // Records left by Ring and Say. Neither this nor lastArg is listed in Describe, so a scene
    // cannot set them.
    int calls = 0;
    std::string lastArg;
    void Ring() { ++calls; }
    void Say(std::string s) { lastArg = s; }
    // The strings are the exact keys that scenes, templates and patches use, and a key not listed
    // here is refused as an unknown field. A new member must be added here before JSON can set it.
    // Methods listed here can be called by name through SendMessage.
    static void Describe(Fields<Sample>& f) {
        f.Field("Number", &Sample::Number)
            .Field("Ratio", &Sample::Ratio)
            .Field("Flag", &Sample::Flag)
            .Field("Label", &Sample::Label)
            .Field("Offset", &Sample::Offset)
            .Field("Anchor", &Sample::Anchor)
            .Field("Tint", &Sample::Tint)
            .Field("mood", &Sample::mood)
            .Field("Numbers", &Sample::Numbers)
            .Field("Waves", &Sample::Waves)
            .Field("Target", &Sample::Target)
            .Field("Peer", &Sample::Peer)
            .Field("Slots", &Sample::Slots)
            .Method("Ring", &Sample::Ring)
            .Method("Say", &Sample::Say);
    }
};
CLAIMDESK_COMPONENT(Sample);

// Keeps itself across scene loads; a second copy removes itself, as long-lived services do.
class Service : public Behaviour {
  public:
    static inline Service* Instance = nullptr;
    void Awake() override {
        // The newcomer must return before the lines below, or it would take over Instance and also
        // survive scene loads.
        if (Instance && Instance != this) {
            GameObject::Destroy(&gameObject());
            return;
        }
        Instance = this;
        GameObject::DontDestroyOnLoad(&gameObject());
    }
    void OnDestroy() override {
        // A duplicate that removes itself passes through here too. The check keeps it from
        // clearing the pointer to the surviving instance.
        if (Instance == this) Instance = nullptr;
    }
};
CLAIMDESK_COMPONENT(Service);

// Desk refers to "Other", which is listed after it, and to its own children, so references can
// only be resolved once the objects they name exist. Slot 2 has a two-number position below a
// turned and scaled parent, which the world pose check relies on.
const char* kFullScene = R"({"name": "Full", "objects": [
  {"name": "Desk", "tag": "Finish", "layer": "UI", "position": [1, 2, 3], "angle": 30, "scale": [2, 2],
   "components": [{"type": "Sample", "Number": 7, "Ratio": 0.25, "Flag": true, "Label": "失物",
                   "Offset": [1, -1], "Anchor": {"x": 1, "y": 2, "z": 3}, "Tint": "#ff800080", "mood": "Angry",
                   "Numbers": [1, 2, 3], "Waves": [{"count": 3, "delay": 0.5}, {"count": 1}],
                   "Target": "Desk/Slot 1", "Peer": "Other", "Slots": ["Desk/Slot 1", "Desk/Slot 2", null]}],
   "children": [{"name": "Slot 1"}, {"name": "Slot 2", "position": [1, 0]}]},
  {"name": "Other", "components": [{"type": "Sample", "Number": 1}]}
]})";

}  // namespace

TEST(SceneLoad, FieldsOfEveryKindAreBound) {
    Harness h;
    h.LoadScene(kFullScene);
    GameObject* desk = h.Find("Desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->tag, "Finish");
    // The layer is written by name in the scene and held as a number on the object.
    EXPECT_EQ(desk->layer, Layers::NameToLayer("UI"));
    EXPECT_EQ(desk->transform().localPosition, Vec3(1, 2, 3));
    auto* s = desk->GetComponent<Sample>();
    EXPECT_EQ(s->Number, 7);
    EXPECT_FLOAT_EQ(s->Ratio, 0.25f);
    EXPECT_TRUE(s->Flag);
    EXPECT_EQ(s->Label, "失物");
    EXPECT_EQ(s->Offset, Vec2(1, -1));
    EXPECT_EQ(s->Anchor, Vec3(1, 2, 3));
    // Colours are read as red, green, blue, alpha: in #ff800080 the second pair, hex 80, is green,
    // which is 128 of 255.
    EXPECT_NEAR(s->Tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->Numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(s->Waves.size(), 2u);
    EXPECT_EQ(s->Waves[0].count, 3);
    // The second wave gives only a count, so its delay stays at the default.
    EXPECT_FLOAT_EQ(s->Waves[1].delay, 0);
    EXPECT_EQ(s->Target.get(), desk->FindChild("Slot 1"));
    EXPECT_EQ(s->Peer.get(), h.Find("Other")->GetComponent<Sample>());
    ASSERT_EQ(s->Slots.size(), 3u);
    EXPECT_EQ(s->Slots[1].get(), desk->FindChild("Slot 2"));
    // The null entry counts towards the size of three but refers to nothing.
    EXPECT_FALSE(s->Slots[2]);
    // World pose goes through the parent's scale and angle.
    Vec3 slot2 = desk->FindChild("Slot 2")->transform().position();
    // Slot 2 sits at (1, 0) locally. Scaled by 2 and turned by 30 degrees that is about (1.73, 1),
    // and adding Desk's (1, 2) gives about (2.73, 3).
    EXPECT_NEAR(slot2.x, 1 + 2 * std::cos(30 * kDeg2Rad), 1e-5);
    EXPECT_NEAR(slot2.y, 2 + 2 * std::sin(30 * kDeg2Rad), 1e-5);
}

TEST(SceneLoad, MessagesByNameReachDescribedMethods) {
    Harness h;
    h.LoadScene(kFullScene);
    GameObject* desk = h.Find("Desk");
    // The result tells whether some method took the message. An unknown name gives false rather
    // than an error.
    EXPECT_TRUE(desk->SendMessage("Ring"));
    EXPECT_TRUE(desk->SendMessage("Say", "hello"));
    EXPECT_FALSE(desk->SendMessage("NoSuchMethod"));
    EXPECT_EQ(desk->GetComponent<Sample>()->calls, 1);
    EXPECT_EQ(desk->GetComponent<Sample>()->lastArg, "hello");
}

TEST(SceneLoad, CloneCopiesFieldsAndRemapsInternalReferences) {
    Harness h;
    h.LoadScene(kFullScene);
    GameObject* desk = h.Find("Desk");
    // The position given here replaces Desk's own (1, 2, 3) for the copy's root, while the
    // children come along below it.
    GameObject* copy = GameObject::Instantiate(desk, Vec3{5, 5, 0});
    ASSERT_NE(copy, nullptr);
    auto* s = copy->GetComponent<Sample>();
    EXPECT_EQ(s->Number, 7);
    EXPECT_EQ(s->Waves.size(), 2u);
    // Were references copied as they are, the clone would point at the original's Slot 1, and
    // changing one desk would affect the other.
    EXPECT_EQ(s->Target.get(), copy->FindChild("Slot 1")) << "inside the clone: points into the clone";
    EXPECT_EQ(s->Slots[1].get(), copy->FindChild("Slot 2"));
    EXPECT_EQ(s->Peer.get(), h.Find("Other")->GetComponent<Sample>()) << "outside the clone: unchanged";
    EXPECT_EQ(copy->transform().position(), Vec3(5, 5, 0));
    EXPECT_EQ(copy->transform().childCount(), 2);
}

// Two kinds of path meet in one object. "Lid" comes from the template and is found among the
// instance's own children, while "Small" comes from the scene's override and is found in the
// scene. Overrides are grouped by component type and replace only the fields they name.
TEST(SceneLoad, TemplatesInstantiateWithOverrides) {
    Harness h;
    h.WriteTemplate("Crate",
                    R"({"name": "Crate", "components": [{"type": "Sample", "Number": 2, "Target": "Lid"}],
                                 "children": [{"name": "Lid"}]})");
    h.LoadScene(R"({"name": "T", "objects": [
      {"template": "Crate", "name": "Big Crate", "position": [3, 0], "fields": {"Sample": {"Number": 9, "Peer": "Small"}}},
      {"name": "Small", "components": [{"type": "Sample"}]}]})");
    auto* big = h.Find("Big Crate")->GetComponent<Sample>();
    EXPECT_EQ(big->Number, 9);
    EXPECT_EQ(big->Target.get(), h.Find("Big Crate")->FindChild("Lid"));
    EXPECT_EQ(big->Peer.get(), h.Find("Small")->GetComponent<Sample>());
    GameObject* spawned = GameObject::Instantiate("Crate", Vec3{-1, 0, 0});
    ASSERT_NE(spawned, nullptr);
    // The 9 belonged to the scene's entry for Big Crate. The template still holds 2, so a direct
    // instance gets that.
    EXPECT_EQ(spawned->GetComponent<Sample>()->Number, 2);
    EXPECT_EQ(spawned->GetComponent<Sample>()->Target.get(), spawned->FindChild("Lid"));
}

TEST(SceneLoad, SceneChangeKeepsOnlySurvivorsAndOneServiceCopy) {
    Harness h;
    // Load(1) below picks by position in this list, counted from zero, so it means "Second".
    SceneManager::SetBuildList({"First", "Second"});
    h.WriteScene("First", R"({"name": "First", "objects": [
      {"name": "Services", "components": [{"type": "Service"}]}, {"name": "Local"}]})");
    h.WriteScene("Second", R"({"name": "Second", "objects": [
      {"name": "Services", "components": [{"type": "Service"}]}, {"name": "Other"}]})");
    SceneManager::LoadNow("First");
    // Kept to compare with later: the same object must still be the instance after the scene
    // change.
    Service* first = Service::Instance;
    ASSERT_NE(first, nullptr);
    SceneManager::Load(1);
    EXPECT_NE(h.Find("Local"), nullptr) << "a load takes effect at the end of the frame";
    h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_EQ(SceneManager::ActiveSceneNumber(), 1);
    EXPECT_EQ(h.Find("Local"), nullptr);
    EXPECT_NE(h.Find("Other"), nullptr);
    // Second brings its own Services object, whose Awake asks for its destruction. After this
    // further step only the survivor may be counted.
    h.Step();
    EXPECT_EQ(Service::Instance, first) << "the survivor stays the one instance";
    EXPECT_EQ(GameObject::FindObjectsOfType<Service>().size(), 1u);
    // The build list is static, so it is emptied to keep later tests from seeing these two names.
    SceneManager::SetBuildList({});
}

// Every start-up error names the file, the object path and the field.
struct BadCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique among the cases.
    const char* name;
    const char* json;
    // A piece of the error text that must appear somewhere in it, not the whole message.
    const char* expected;
};

class SceneErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneErrors, NameFileObjectAndField) {
    Harness h;
    // Bases for the cases of a scene that stands on another.
    h.WriteScene(
        "Desk", R"({"name": "Desk", "objects": [{"name": "Managers", "components": [{"type": "Sample"}]}]})");
    // A scene that names itself as its base, so following bases would never end without a depth
    // limit.
    h.WriteScene("Loop", R"({"name": "Loop", "base": "Loop"})");
    // Loaded first, so that the last check can tell whether a failed load touched the running
    // scene.
    h.LoadScene(R"({"name": "Good", "objects": [{"name": "Keep"}]})", "Good");
    try {
        h.LoadScene(GetParam().json, "Bad");
        // Reached only if the load raised nothing. FAIL ends the test there, and an exception of
        // another type is not caught below, so it fails the test as well.
        FAIL() << "expected a SceneError";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
        // The file asked for must be named even when the trouble comes from its base, as in the
        // missingBase case.
        EXPECT_NE(std::string(e.what()).find("scenes/Bad.json"), std::string::npos) << e.what();
    }
    // This holds only if the new scene is fully read and checked before the old one is taken down.
    EXPECT_NE(h.Find("Keep"), nullptr) << "a bad scene leaves the current one in place";
}

// Large numbers are chosen for what narrowing would do to them. 4294967297 is 2^32 + 1 and would
// wrap to 1, a valid mood, so the mistake would go unseen; 4294967296 would wrap to layer 0. -1e39
// fits a double but not a float, whose limit is about 3.4e38, and 2E666 is beyond even a double,
// so the parser itself refuses it. The last argument names each test after its case instead of by
// number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrors,
    ::testing::Values(
        BadCase{"malformed", R"({"name": "Bad", "objects": [)", "not valid JSON"},
        BadCase{"numberPastEveryType", R"({"name": "Bad", "angle": 2E666})", "not valid JSON"},
        BadCase{
            "unknownField",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Sample", "Numbr": 1}]}]}]})",
            "object 'A/B': component 'Sample': field 'Numbr': unknown field"},
        BadCase{"wrongType",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "Number": "seven"}]}]})",
                "field 'Number': expected an integer"},
        BadCase{"badReference",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "Target": "Nowhere"}]}]})",
                "field 'Target': reference \"Nowhere\" does not resolve"},
        BadCase{"unknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Sampel"}]}]})",
                "unknown component type 'Sampel'"},
        BadCase{"badEnum",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mood": "Grumpy"}]}]})",
                "field 'mood': unknown value \"Grumpy\""},
        BadCase{"unknownLayer", R"({"objects": [{"name": "A", "layer": "Nope"}]})", "field 'layer'"},
        // Found by the scene fuzz target: the name was read before its type was checked.
        BadCase{"nameNotText", R"({"objects": [{"name": false}]})", "\"name\" must be a string"},
        // Numbers beyond what the field holds are refused, never wrapped.
        BadCase{"intOutOfRange",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "Number": 99999999999}]}]})",
                "field 'Number': integer 99999999999 is out of range"},
        BadCase{"enumOutOfRange",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "mood": 4294967297}]}]})",
                "field 'mood': value 4294967297 is out of range"},
        BadCase{"floatOutOfRange",
                R"({"objects": [{"name": "A", "components": [{"type": "Sample", "Ratio": -1e39}]}]})",
                "field 'Ratio': number -1e+39 is out of range"},
        BadCase{"layerOutOfRange", R"({"objects": [{"name": "A", "layer": 4294967296}]})", "field 'layer'"},
        BadCase{"positionOutOfRange", R"({"objects": [{"name": "A", "position": [1e300, 0]}]})",
                "is out of range"},
        BadCase{"missingTemplate", R"({"objects": [{"template": "NoSuchTemplate"}]})", "NoSuchTemplate"},
        BadCase{"badPath", R"({"base": "Desk", "patch": [{"object": "Managers/Nope", "active": false}]})",
                "scenes/Bad.json: object 'Managers/Nope': patch target not found"},
        BadCase{
            "patchBadField",
            R"({"base": "Desk", "patch": [{"object": "Managers", "component": "Sample", "fields": {"Numbr": 1}}]})",
            "scenes/Bad.json: object 'Managers': component 'Sample': field 'Numbr': unknown field"},
        BadCase{
            "patchBadReference",
            R"({"base": "Desk", "patch": [{"object": "Managers", "component": "Sample", "fields": {"Target": "Gone"}}]})",
            "scenes/Bad.json: object 'Managers': component 'Sample': field 'Target'"},
        BadCase{"patchUnknownComponent",
                R"({"base": "Desk", "patch": [{"object": "Managers", "component": "Sampel"}]})",
                "unknown component type 'Sampel'"},
        BadCase{"unknownObjectKey", R"({"base": "Desk", "patch": [{"object": "Managers", "actve": false}]})",
                "object 'Managers': unknown key \"actve\""},
        BadCase{"noPath", R"({"base": "Desk", "patch": [{"active": false}]})", "needs an \"object\" path"},
        BadCase{"missingBase", R"({"base": "NoSuchScene"})",
                "base scene 'NoSuchScene': scenes/NoSuchScene.json: file not found"},
        BadCase{"baseLoop", R"({"base": "Loop"})", "nested too deeply"},
        BadCase{"misspeltKey", R"({"base": "Desk", "patches": []})",
                "scenes/Bad.json: unknown key \"patches\""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Sprites, MissingSpriteIsNamedAndDrawsAPlaceholder) {
    Harness h(320, 180, true);
    // Capturing starts before the load, so the message is caught whether it is logged while
    // loading or while drawing.
    LogCapture cap;
    h.LoadScene(R"({"objects": [{"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
                               {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "nothing/here"}]}]})");
    // The sprite does not make the load throw, unlike a bad reference or field: the scene loads
    // and the frame still runs.
    h.Step();
    EXPECT_TRUE(cap.Contains("missing sprite 'nothing/here'")) << cap.Joined();
}

TEST(Prefabs, PeekReadsFieldsWithoutCreatingAndCopiesAreLive) {
    Harness h;
    h.WriteTemplate("Crate",
                    R"({"name": "Crate", "components": [{"type": "Sample", "Number": 4, "Target": "Lid"}],
                                 "children": [{"name": "Lid"}]})");
    h.LoadScene(R"({"objects": [{"name": "Holder", "components": [{"type": "Sample"}]}]})");
    // Taken before the prefab is looked up, so that a prototype placed in the scene by Find or
    // Peek would show as a larger count.
    size_t before = SceneManager::Objects().size();
    Prefab* p = Prefab::Find("Crate");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Peek<Sample>()->Number, 4);
    EXPECT_EQ(SceneManager::Objects().size(), before) << "the prototype is not in the scene";
    GameObject* a = p->Instantiate({1, 2, 0});
    GameObject* b = p->Instantiate({3, 2, 0});
    // Each copy's reference leads to its own Lid, neither to the prototype's nor to the other
    // copy's.
    EXPECT_EQ(a->GetComponent<Sample>()->Target.get(), a->FindChild("Lid"));
    EXPECT_EQ(b->GetComponent<Sample>()->Target.get(), b->FindChild("Lid"));
    EXPECT_EQ(b->transform().position(), Vec3(3, 2, 0));
    // Opened only now, so that it holds just what the failed lookup below logs. An unknown prefab
    // gives null and a message, not an exception.
    LogCapture cap;
    EXPECT_EQ(Prefab::Find("Missing"), nullptr);
    EXPECT_TRUE(cap.Contains("Missing"));
}

// A scene standing on a base: the base's objects, the scene's own, then the patches.
TEST(SceneBase, PatchesChangeAddAndExtendBaseObjects) {
    Harness h;
    h.WriteTemplate("Crate", R"({"name": "Crate", "components": [{"type": "Sample", "Number": 2}],
                                 "children": [{"name": "Lid", "components": [{"type": "Sample", "Number": 3}]}]})");
    h.WriteScene("Desk", R"({"name": "Desk", "objects": [
      {"name": "Managers", "components": [{"type": "Sample", "Number": 1, "Label": "desk"}]},
      {"template": "Crate", "name": "Box"},
      {"name": "Lamp", "active": true}]})");
    // The patches touch each part once: Managers gets new field values, Box/Lid is reached inside
    // a template instance, and Lamp is switched off, moved, given a component and given a child.
    // Extra and Managers refer to each other, so neither reference can be resolved until the
    // base's objects and the scene's own both exist.
    h.LoadScene(R"({"name": "Variant", "base": "Desk",
      "objects": [{"name": "Extra", "components": [{"type": "Sample", "Peer": "Managers"}]}],
      "patch": [
        {"object": "Managers", "component": "Sample", "fields": {"Number": 9, "Target": "Extra"}},
        {"object": "Box/Lid", "component": "Sample", "fields": {"Flag": true}},
        {"object": "Lamp", "active": false, "position": [4, 5, 0], "component": "Service",
         "children": [{"name": "Bulb", "components": [{"type": "Sample", "Peer": "Box"}]}]}]})",
                "Variant");
    auto* managers = h.Find("Managers")->GetComponent<Sample>();
    EXPECT_EQ(managers->Number, 9) << "the patch overrides the base's value";
    EXPECT_EQ(managers->Label, "desk") << "fields the patch leaves out keep the base's values";
    EXPECT_EQ(managers->Target.get(), h.Find("Extra")) << "a patch may point at the scene's own objects";
    EXPECT_EQ(h.Find("Extra")->GetComponent<Sample>()->Peer.get(), managers);
    auto* lid = h.Find("Box")->FindChild("Lid")->GetComponent<Sample>();
    EXPECT_TRUE(lid->Flag) << "objects inside a template instance can be patched";
    // Number keeps the 3 set in the template, since the patch names only Flag.
    EXPECT_EQ(lid->Number, 3);
    GameObject* lamp = nullptr;
    // Goes through the scene's object list, which holds Lamp even though the patch made it
    // inactive.
    for (GameObject* o : SceneManager::Objects())
        if (o->name == "Lamp") lamp = o;
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(lamp->transform().localPosition, Vec3(4, 5, 0));
    EXPECT_NE(lamp->GetComponent<Service>(), nullptr) << "a component the base lacks is added";
    GameObject* bulb = lamp->FindChild("Bulb");
    ASSERT_NE(bulb, nullptr);
    // The path "Box" in an added child is looked up in the whole scene, not below Lamp, and gives
    // the Sample on Box.
    EXPECT_EQ(bulb->GetComponent<Sample>()->Peer.get(), h.Find("Box")->GetComponent<Sample>());
    // The check must accept what the loader accepts, including references between scene, base and
    // patches.
    EXPECT_NO_THROW(SceneManager::Validate("Variant"));
}

namespace {
// Counts how often the loader makes one and how often one wakes.
class BuildCounted : public Behaviour {
  public:
    // Shared by all instances, so each part of the test sets them back to zero before it counts.
    static inline int made = 0, woken = 0;
    // Counts construction, which takes place even for a scene that is only checked. Awake is
    // counted apart, because only a scene that goes live may wake its objects.
    BuildCounted() { ++made; }
    void Awake() override { ++woken; }
};
CLAIMDESK_COMPONENT(BuildCounted);
}  // namespace

TEST(SceneLoad, TheCheckedStartSceneIsBuiltOnceAndOthersAreNotWoken) {
    Harness h;
    h.WriteScene(
        "Start",
        R"({"name": "Start", "objects": [{"name": "A", "components": [{"type": "BuildCounted"}]}]})");
    h.WriteScene(
        "Other",
        R"({"name": "Other", "objects": [{"name": "B", "components": [{"type": "BuildCounted"}]}]})");
    BuildCounted::made = BuildCounted::woken = 0;
    SceneManager::Validate("Start");
    SceneManager::LoadNow("Start");
    // Validate already built the scene, and LoadNow takes that one over. Building it a second time
    // would give 2.
    EXPECT_EQ(BuildCounted::made, 1) << "the checked scene is the one loaded";
    EXPECT_EQ(BuildCounted::woken, 1);
    ASSERT_NE(h.Find("A"), nullptr);

    // A scene checked but not the one loaded is dropped unawoken.
    BuildCounted::made = BuildCounted::woken = 0;
    SceneManager::Validate("Start");
    SceneManager::LoadNow("Other");
    // One was made by checking Start and one by loading Other. Only the latter woke, which is why
    // woken is 1.
    EXPECT_EQ(BuildCounted::made, 2);
    EXPECT_EQ(BuildCounted::woken, 1);
    EXPECT_EQ(h.Find("A"), nullptr);
    ASSERT_NE(h.Find("B"), nullptr);

    // The kept scene serves one load only: loading it again builds it afresh.
    BuildCounted::made = 0;
    SceneManager::Validate("Start");
    SceneManager::LoadNow("Start");
    SceneManager::LoadNow("Start");
    // The check builds one, the first load uses it up, and the second load builds another. A
    // result of 1 would mean that live objects were handed out twice, and 3 that the checked scene
    // was not used.
    EXPECT_EQ(BuildCounted::made, 2);
}
