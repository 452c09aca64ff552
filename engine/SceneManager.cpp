// Section index: state | scene list and loading | building objects from JSON | objects | cloning |
// activation | destroy | frame phases | routines.
#include "SceneManager.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>

#include "Assets.h"
#include "DataFolder.h"
#include "Engine.h"
#include "Layers.h"
#include "Log.h"
#include "Prefab.h"
#include "Registry.h"
#include "Time.h"

namespace engine {

// Engine-private access to object internals, for the loader and the destroy path.
struct SceneInternals {
    // The derived state is refreshed in the same step, because Activate and the phases read
    // activeInHierarchy and not this flag alone.
    static void SetActiveSelf(GameObject& o, bool v) {
        o.activeSelf_ = v;
        o.RefreshActiveInHierarchy();
    }
    static void MarkTree(GameObject& o);
    // The hook runs before the flag is set, so inside it the behaviour does not yet count as being
    // destroyed.
    static void MarkComponent(Behaviour& b) {
        b.OnMarkedForDestroy();
        b.destroying_ = true;
    }
    static void FinishDestroy(GameObject& o);
    static void FinishDestroy(Behaviour& b);
    static void FreeObject(GameObject* o);
    static void FreeComponent(Behaviour* b);
};

// ---- state ----

// Behaviours that take part in one frame phase, in the order the phase visits them: by their
// object's creation, then by attach order. Kept up to date on attach, registration and free, so a
// phase visits only the behaviours that have something to do in it instead of scanning the scene.
class PhaseList {
  public:
    explicit PhaseList(uint8_t bit) : bit_(bit) {}
    PhaseList(const PhaseList&) = delete;
    PhaseList& operator=(const PhaseList&) = delete;

    // The bit in listed_ mirrors membership, so Insert and Remove can turn away duplicates and
    // absent behaviours without a search. Each list therefore needs a bit of its own.
    bool Has(const Behaviour* b) const { return (b->listed_ & bit_) != 0; }

    // Puts b at its sorted place. listObject_ and attachSeq_ must be set before the call and stay
    // unchanged while b is listed, since Remove finds the entry again by them.
    void Insert(Behaviour* b) {
        if (Has(b)) return;
        b->listed_ |= bit_;
        auto it = Find(b->listObject_, b->attachSeq_);
        size_t at = static_cast<size_t>(it - entries_.begin());
        // If b was removed earlier, its hole may still be here under the same keys. The new entry
        // goes in front of that hole, so a later search meets the live entry first.
        entries_.insert(it, {b->listObject_, b->attachSeq_, b});
        // A running pass keeps its place on the entry it is at.
        for (size_t* c : cursors_)
            if (at <= *c) ++*c;
    }

    void Remove(Behaviour* b) {
        if (!Has(b)) return;
        b->listed_ &= static_cast<uint8_t>(~bit_);
        auto it = Find(b->listObject_, b->attachSeq_);
        if (it != entries_.end() && it->b == b) {
            // A hole keeps running passes' indexes valid; it is swept before the next pass.
            it->b = nullptr;
            holes_ = true;
        }
    }

    // Calls fn for the entries whose objects existed when the pass began and that were attached
    // before the pass reached their object (what a walk over the objects at that moment would see).
    template <class Fn>
    void Pass(int64_t lastObject, const uint64_t& attachCounter, Fn fn) {
        // Sweeping shifts indexes, so it waits until no pass is running; a nested pass steps over
        // the holes instead.
        if (cursors_.empty() && holes_) Sweep();
        size_t i = 0;
        // Insert moves i through this pointer. With i at 3, an insert at index 1 makes it 4, where
        // the same entry now sits, so nothing is visited twice.
        cursors_.push_back(&i);
        int64_t object = 0;
        uint64_t reached = 0;
        for (; i < entries_.size(); ++i) {
            // Copied, because fn may insert entries and so move the vector's storage.
            const Entry e = entries_[i];
            if (e.object > lastObject) break;  // sorted: the rest were created during the pass
            if (!e.b) continue;
            if (e.object != object) {
                object = e.object;
                // The counter is read afresh as each object is reached. If it stands at 12 here, a
                // component that gets number 12 during this object's calls is left for the next
                // pass.
                reached = attachCounter;
            }
            if (e.seq >= reached) continue;
            fn(e.b);
        }
        cursors_.erase(std::find(cursors_.begin(), cursors_.end(), &i));
    }

  private:
    struct Entry {
        int64_t object;
        uint64_t seq;
        Behaviour* b;
    };
    // Finds the first entry not below the key. The object decides and seq breaks ties, so (5, 9)
    // comes before (6, 2).
    std::vector<Entry>::iterator Find(int64_t object, uint64_t seq) {
        return std::lower_bound(entries_.begin(), entries_.end(), std::pair{object, seq},
                                [](const Entry& e, const std::pair<int64_t, uint64_t>& k) {
                                    return e.object < k.first || (e.object == k.first && e.seq < k.second);
                                });
    }
    void Sweep() {
        std::erase_if(entries_, [](const Entry& e) { return e.b == nullptr; });
        holes_ = false;
    }

    uint8_t bit_;
    std::vector<Entry> entries_;
    std::vector<size_t*> cursors_;  // indexes of the passes running now (nested passes are allowed)
    bool holes_ = false;
};

namespace {

// A queued destroy. Once life has expired the object is freed and obj must not be touched. A
// delayed destroy has its due time on the scaled clock in at; -1 means the next flush carries it
// out.
struct PendingDestroy {
    Object* obj;
    std::weak_ptr<char> life;
    double at;
};

// h is the outermost routine; its sub-routines are reached through child in the promise. The slot
// owns that frame, so h must be destroyed before the slot is erased. dead stops further stepping
// while the frame itself may still be executing.
struct RoutineSlot {
    RoutineId id;
    Behaviour* owner;
    std::weak_ptr<char> ownerLife;
    Routine::Handle h;
    bool dead = false;
};

// Separate bits, because the lists share the one byte listed_ in a behaviour.
enum ListBits : uint8_t { kListStart = 1, kListFixed = 2, kListUpdate = 4, kListLate = 8, kListInvokes = 16 };

struct State {
    // Declared before the objects so they outlive them: behaviours leave the lists as they are freed.
    PhaseList starts{kListStart}, fixedUpdates{kListFixed}, updates{kListUpdate}, lateUpdates{kListLate},
        invokes{kListInvokes};
    // Starts at 1, as an attachSeq_ of 0 means that no number has been given yet.
    uint64_t nextAttach = 1;
    bool startable = true;  // see RunStarts
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> objects;
    std::vector<PendingDestroy> destroys;
    std::vector<RoutineSlot> routines;
    RoutineId nextRoutine = 1;
    // Id of the routine being resumed, or 0 between resumes. While it is set, stopped routines are
    // marked dead but their frames are kept.
    RoutineId running = 0;
    std::vector<std::string> buildList;
    std::string active;
    // The name or number last passed to Load; a second request before the load happens replaces
    // the first.
    std::optional<std::string> pending;
    std::vector<std::function<void(const std::string&)>> loadedHooks;
    std::unordered_map<std::string, Json> templateCache;
    std::string templateDir, sceneDir;
    int64_t nextCreation = 1;
};

State& S() {
    static State s;
    return s;
}

// A folder set by the caller must end with a separator, because file names are appended to it
// directly.
std::string TemplateDir() {
    return S().templateDir.empty() ? Assets::Path("templates/") : S().templateDir;
}
std::string SceneDir() {
    return S().sceneDir.empty() ? Assets::Path("scenes/") : S().sceneDir;
}

bool IsNumber(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// templateCache is keyed by template name alone, so entries read from the former folder have to
// go.
void SceneManager::SetTemplateDir(std::string dir) {
    S().templateDir = std::move(dir);
    S().templateCache.clear();
    Prefab::ClearCache();
}
void SceneManager::SetSceneDir(std::string dir) {
    S().sceneDir = std::move(dir);
}

// ---- scene list and loading ----

void SceneManager::SetBuildList(std::vector<std::string> names) {
    S().buildList = std::move(names);
}
const std::vector<std::string>& SceneManager::BuildList() {
    return S().buildList;
}
// Only notes the request; RunEndOfFrame carries it out. The number travels as text and is looked
// up in the build list when the load happens.
void SceneManager::Load(int number) {
    S().pending = std::to_string(number);
}
void SceneManager::Load(const std::string& name) {
    S().pending = name;
}
// Reports whether a load is waiting; it does not start one.
bool SceneManager::LoadPending() {
    return S().pending.has_value();
}
const std::string& SceneManager::ActiveSceneName() {
    return S().active;
}
void SceneManager::OnSceneLoaded(std::function<void(const std::string&)> fn) {
    S().loadedHooks.push_back(std::move(fn));
}

// Counts from 0 and gives -1 when the active scene is not in the build list.
int SceneManager::ActiveSceneNumber() {
    auto& b = S().buildList;
    auto it = std::find(b.begin(), b.end(), S().active);
    return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

namespace {

// Digits pick a build list entry and other text passes through as a scene name. With the list
// menu, desk the text "1" gives desk and "2" throws. A scene whose name is all digits can
// therefore be reached only by its position in the list.
std::string ResolveSceneName(const std::string& nameOrNumber) {
    if (IsNumber(nameOrNumber)) {
        // Digits only, so a failed parse can only be a number too large for any build list.
        size_t n = 0;
        auto [end, ec] = std::from_chars(nameOrNumber.data(), nameOrNumber.data() + nameOrNumber.size(), n);
        if (ec != std::errc() || end != nameOrNumber.data() + nameOrNumber.size() ||
            n >= S().buildList.size())
            throw SceneError("no scene number " + nameOrNumber + " in the build list");
        return S().buildList[n];
    }
    return nameOrNumber;
}

// label is the short path for messages, path the real one. A missing file and broken JSON both
// come out as SceneError, so callers have one type to catch.
Json ParseFile(const std::string& path, const std::string& label) {
    auto text = ReadFile(path);
    if (!text) throw SceneError(label + ": file not found (" + path + ")");
    try {
        return Json::parse(*text);
    } catch (const Json::exception& e) {
        // A number too large for any type is an out_of_range error, not a parse_error.
        throw SceneError(label + ": not valid JSON: " + e.what());
    }
}

// ---- building objects from JSON ----

// Builds object trees of one file; components are bound after the whole file exists, so that
// references can point anywhere inside it.
class Builder {
  public:
    // What BindAll needs to fill one component later. data is a copy, because the parsed file may
    // be gone by then. file, objectPath and resolve belong to the file that wrote the data, so a
    // template's own fields and an instance's overrides each resolve and report in their own
    // terms.
    struct PendingBind {
        Behaviour* b;
        const ComponentType* type;
        Json data;
        std::string file;
        std::string objectPath;
        std::function<GameObject*(const std::string&)> resolve;
    };

    // Holds the objects until Commit or the caller takes them. If building throws, they are freed
    // together with the builder.
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<PendingBind> binds;

    // Builds one object with its subtree and returns it, still outside the scene. With a template
    // key the object comes from that template's file and is then adjusted; otherwise the object,
    // its components and its children are made in that order. resolve is only stored for the binds
    // and not called here.
    GameObject* BuildObject(const Json& desc, GameObject* parent, const std::string& file,
                            const std::string& parentPath,
                            const std::function<GameObject*(const std::string&)>& resolve, int depth) {
        // depth grows by one for each child level and each template, so a template that contains
        // itself ends here instead of recursing without end.
        if (depth > 64) throw SceneError(file + ": objects nested too deeply (a template that uses itself?)");
        if (!desc.is_object())
            throw SceneError(file + ": object under '" + parentPath + "' is not a JSON object");
        if (desc.contains("name") && !desc["name"].is_string())
            throw SceneError(file + ": object under '" + parentPath + "': \"name\" must be a string");
        std::string name = desc.value("name", std::string());
        GameObject* obj = nullptr;
        std::string path;
        if (desc.contains("template")) {
            if (!desc["template"].is_string())
                throw SceneError(file + ": \"template\" must be a template name");
            std::string tname = desc["template"].get<std::string>();
            std::string err;
            auto tj = SceneManager::LoadTemplateJson(tname, err);
            if (!tj)
                throw SceneError(file + ": object '" + (parentPath.empty() ? name : parentPath + "/" + name) +
                                 "': " + err);
            // Bound after the whole file is built, so the root must outlive this call.
            auto root = std::make_shared<GameObject*>(nullptr);
            // The template gets its own file label, resolver and empty parent path, so paths
            // inside it start below its own root wherever the instance is placed.
            std::string tfile = "templates/" + tname + ".json";
            auto tresolve = [root](const std::string& p) -> GameObject* {
                return *root ? (*root)->FindChild(p) : nullptr;
            };
            *root = BuildObject(*tj, parent, tfile, "", tresolve, depth + 1);
            obj = *root;
            if (!name.empty()) obj->name = name;
            path = parentPath.empty() ? obj->name : parentPath + "/" + obj->name;
            // Applied after the template's own keys: what the instance gives wins, and the rest
            // keeps the template's values.
            ApplyObjectKeys(desc, *obj, file, path, true);
            if (desc.contains("fields")) {
                const Json& fields = desc["fields"];
                if (!fields.is_object())
                    throw SceneError(file + ": object '" + path + "': \"fields\" must be an object");
                for (auto it = fields.begin(); it != fields.end(); ++it) {
                    Behaviour* target = nullptr;
                    // If several components have this type name, the last one is taken.
                    for (auto& c : obj->components())
                        if (c->type() && c->type()->name == it.key()) target = c.get();
                    if (!target)
                        throw SceneError(file + ": object '" + path + "': no component '" + it.key() +
                                         "' to override");
                    // Queued behind the template's own binds. BindAll works in order, so these
                    // values are written later and win.
                    binds.push_back({target, target->type(), it.value(), file, path, resolve});
                }
            }
            return obj;
        }
        auto own = std::make_unique<GameObject>(name.empty() ? "GameObject" : name);
        obj = own.get();
        // Owned before the checks below can throw. A parent is stored ahead of its children, which
        // later gives it the lower creation index.
        owned.push_back(std::move(own));
        path = parentPath.empty() ? obj->name : parentPath + "/" + obj->name;
        if (parent) {
            obj->transform().SetParent(&parent->transform(), false);
        }
        ApplyObjectKeys(desc, *obj, file, path, false);
        if (desc.contains("components")) {
            const Json& comps = desc["components"];
            if (!comps.is_array())
                throw SceneError(file + ": object '" + path + "': \"components\" must be an array");
            for (const Json& c : comps) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    throw SceneError(file + ": object '" + path + "': every component needs a \"type\" name");
                std::string type = c["type"].get<std::string>();
                const ComponentType* t = ComponentRegistry::Find(type);
                if (!t)
                    throw SceneError(file + ": object '" + path + "': unknown component type '" + type + "'");
                auto b = t->create();
                Behaviour* raw = b.get();
                obj->Attach(std::move(b), t);
                binds.push_back({raw, t, c, file, path, resolve});
            }
        }
        if (desc.contains("children")) {
            const Json& kids = desc["children"];
            if (!kids.is_array())
                throw SceneError(file + ": object '" + path + "': \"children\" must be an array");
            for (const Json& k : kids) BuildObject(k, obj, file, path, resolve, depth + 1);
        }
        return obj;
    }

    // Checks all keys first, so an unknown one is reported before the object changes. A key that
    // is absent leaves its value alone, which template instances and patches rely on. Keys such as
    // components are only checked for here, not acted on.
    static void ApplyObjectKeys(const Json& desc, GameObject& obj, const std::string& file,
                                const std::string& path, bool templateInstance) {
        static const char* kKeys[] = {"name",  "tag",        "layer",    "active",   "position", "angle",
                                      "scale", "components", "children", "template", "fields",   "comment"};
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            if (std::find_if(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kKeys))
                throw SceneError(file + ": object '" + path + "': unknown key \"" + it.key() + "\"");
            if (templateInstance && (it.key() == "components" || it.key() == "children"))
                throw SceneError(file + ": object '" + path +
                                 "': a template instance takes \"fields\", not \"" + it.key() + "\"");
        }
        auto fail = [&](const std::string& key, const std::string& what) {
            throw SceneError(file + ": object '" + path + "': field '" + key + "': " + what);
        };
        std::string err;
        BindContext ctx;
        if (desc.contains("tag")) {
            if (!desc["tag"].is_string()) fail("tag", "expected a string");
            obj.tag = desc["tag"].get<std::string>();
        }
        if (desc.contains("layer")) {
            const Json& l = desc["layer"];
            // -1 stands for no layer, so the range check below covers names, numbers and values of
            // the wrong kind alike.
            int layer = -1;
            if (l.is_string())
                layer = Layers::NameToLayer(l.get<std::string>());
            else if (!NumberAs(l, layer))
                layer = -1;
            if (layer < 0 || layer >= Layers::kMax) fail("layer", "unknown layer " + l.dump());
            obj.layer = layer;
        }
        if (desc.contains("active")) {
            if (!desc["active"].is_boolean()) fail("active", "expected true or false");
            SceneInternals::SetActiveSelf(obj, desc["active"].get<bool>());
        }
        if (desc.contains("position") &&
            !FieldCodec<Vec3>::Read(desc["position"], obj.transform().localPosition, ctx, err))
            fail("position", err);
        if (desc.contains("angle") &&
            !FieldCodec<float>::Read(desc["angle"], obj.transform().localAngle, ctx, err))
            fail("angle", err);
        if (desc.contains("scale")) {
            // Starts as ones, so a scale of two numbers such as [2, 3] becomes 2, 3, 1.
            float f[3] = {1, 1, 1};
            if (!ReadFloats(desc["scale"], f, 2, 3, err)) fail("scale", err);
            obj.transform().localScale = {f[0], f[1], f[2]};
        }
    }

    // Fills the components in the order they were queued; when two binds set the same field, the
    // later one wins. Run it after the last BuildObject, as references are resolved here, and
    // before Commit, so that Awake finds its fields set. The first bad field throws and leaves the
    // rest unbound.
    void BindAll() {
        for (auto& p : binds) {
            BindContext ctx;
            ctx.file = p.file;
            ctx.objectPath = p.objectPath;
            ctx.resolve = p.resolve;
            std::string err;
            if (!ReadFields(*p.type->info, p.type->cast(p.b), p.data, ctx, err))
                throw SceneError(p.file + ": object '" + p.objectPath + "': component '" + p.type->name +
                                 "': field '" + ctx.field + "': " + err);
        }
    }

    // Hands the built objects to the scene in creation order.
    void Commit() {
        // Register numbers the objects, so this order is also the one in which the phases visit
        // them.
        for (auto& o : owned) {
            GameObject* raw = o.get();
            S().owned.push_back(std::move(o));
            SceneManager::Register(raw);
        }
        owned.clear();
    }
};

// For a path such as desk/lamp/bulb the first root named desk is taken and its FindChild gets
// lamp/bulb; a second root of that name is not tried. The result is null if no root matches. The
// returned function keeps its own copy of roots.
std::function<GameObject*(const std::string&)> SceneResolver(const std::vector<GameObject*>& roots) {
    return [roots](const std::string& path) -> GameObject* {
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (GameObject* r : roots)
            if (r->name == first)
                return slash == std::string::npos ? r : r->FindChild(path.substr(slash + 1));
        return nullptr;
    };
}

struct BuiltScene {
    Builder builder;
    std::vector<GameObject*> roots;
};

// A scene may stand on a base scene: the base's objects load first, then the scene's own
// "objects", then its "patch" entries change objects of either. A variant of a scene (the
// tutorial desk) so stays a short file that follows every change of its base.
class SceneComposer {
  public:
    explicit SceneComposer(BuiltScene& out)
        : out_(out), roots_(std::make_shared<std::vector<GameObject*>>()) {}

    // Calls itself for the base scene with the same builder and root list. The base's objects are
    // therefore created first and its binds come earlier, so later patches override them. Field
    // values are not read until Finish.
    void Build(const std::string& name, int depth) {
        std::string file = "scenes/" + name + ".json";
        if (depth > 8)
            throw SceneError(file + ": base scenes nested too deeply (a scene that is its own base?)");
        Json j = ParseFile(SceneDir() + name + ".json", file);
        if (!j.is_object()) throw SceneError(file + ": expected {\"name\": ..., \"objects\": [...]}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name" && it.key() != "objects" && it.key() != "base" && it.key() != "patch" &&
                it.key() != "comment")
                throw SceneError(file + ": unknown key \"" + it.key() + "\"");
        bool hasBase = j.contains("base");
        if (hasBase) {
            if (!j["base"].is_string() || j["base"].get<std::string>().empty())
                throw SceneError(file + ": \"base\" must be a scene name");
            try {
                Build(ResolveSceneName(j["base"].get<std::string>()), depth + 1);
            } catch (const SceneError& e) {
                // Named once, from the scene that was asked for.
                if (depth > 0) throw;
                throw SceneError(file + ": base scene '" + j["base"].get<std::string>() + "': " + e.what());
            }
        }
        // Without a base, objects is required; with one it may be left out. If present it must be
        // an array in both cases.
        if (j.contains("objects") ? !j["objects"].is_array() : !hasBase)
            throw SceneError(file + ": expected {\"name\": ..., \"objects\": [...]}");
        auto resolve = Resolver();
        if (j.contains("objects"))
            for (const Json& o : j["objects"])
                roots_->push_back(out_.builder.BuildObject(o, nullptr, file, "", resolve, 0));
        if (j.contains("patch")) {
            if (!j["patch"].is_array()) throw SceneError(file + ": \"patch\" must be an array");
            for (const Json& p : j["patch"]) Patch(p, file);
        }
    }

    void Finish() {
        out_.builder.BindAll();
        out_.roots = *roots_;
    }

  private:
    std::function<GameObject*(const std::string&)> Resolver() const {
        // Shares the list and not a snapshot of it. Paths are resolved in Finish, so a field in
        // the base file can name a root that the scene on top of it adds.
        auto roots = roots_;
        return [roots](const std::string& p) { return SceneResolver(*roots)(p); };
    }

    // {"object": path, "component": type, "fields": {...}, "children": [...], object keys...}
    void Patch(const Json& p, const std::string& file) {
        if (!p.is_object() || !p.contains("object") || !p["object"].is_string())
            throw SceneError(file + ": every patch entry needs an \"object\" path");
        const std::string path = p["object"].get<std::string>();
        GameObject* obj = SceneResolver(*roots_)(path);
        if (!obj) throw SceneError(file + ": object '" + path + "': patch target not found");
        // The keys that belong to the patch entry itself are held back, so ApplyObjectKeys can
        // judge the remaining ones as plain object keys.
        Json keys = Json::object();
        for (auto it = p.begin(); it != p.end(); ++it)
            if (it.key() != "object" && it.key() != "component" && it.key() != "fields" &&
                it.key() != "children")
                keys[it.key()] = it.value();
        Builder::ApplyObjectKeys(keys, *obj, file, path, false);
        auto resolve = Resolver();
        if (p.contains("component")) {
            if (!p["component"].is_string())
                throw SceneError(file + ": object '" + path + "': \"component\" must be a type name");
            std::string type = p["component"].get<std::string>();
            const ComponentType* t = ComponentRegistry::Find(type);
            if (!t) throw SceneError(file + ": object '" + path + "': unknown component type '" + type + "'");
            // Without fields an empty object is bound, so a patch can add a component and set
            // nothing in it.
            Json fields = p.value("fields", Json::object());
            if (!fields.is_object())
                throw SceneError(file + ": object '" + path + "': \"fields\" must be an object");
            Behaviour* target = nullptr;
            for (auto& c : obj->components())
                if (c->type() == t) target = c.get();
            if (!target) {  // a component the base does not have is added
                auto b = t->create();
                target = b.get();
                obj->Attach(std::move(b), t);
            }
            // Queued after the base's binds, so these values replace the ones set there.
            out_.builder.binds.push_back({target, t, fields, file, path, resolve});
        } else if (p.contains("fields")) {
            throw SceneError(file + ": object '" + path + "': \"fields\" needs a \"component\"");
        }
        if (p.contains("children")) {
            if (!p["children"].is_array())
                throw SceneError(file + ": object '" + path + "': \"children\" must be an array");
            for (const Json& k : p["children"]) out_.builder.BuildObject(k, obj, file, path, resolve, 1);
        }
    }

    BuiltScene& out_;
    std::shared_ptr<std::vector<GameObject*>> roots_;
};

void BuildScene(const std::string& name, BuiltScene& out) {
    SceneComposer c(out);
    c.Build(name, 0);
    c.Finish();
}

}  // namespace

// Returns a copy of the parsed template, from the cache if it was read before. On failure the
// result is empty and err holds the reason. Failures are not cached, so the next call tries the
// file again.
std::optional<Json> SceneManager::LoadTemplateJson(const std::string& name, std::string& err) {
    auto& cache = S().templateCache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    if (name.empty() || name.find("..") != std::string::npos)
        return err = "bad template name '" + name + "'", std::nullopt;
    try {
        Json j = ParseFile(TemplateDir() + name + ".json", "templates/" + name + ".json");
        cache[name] = j;
        return j;
    } catch (const SceneError& e) {
        err = e.what();
        return std::nullopt;
    }
}

namespace {
// The start scene as Validate built it, kept for the LoadNow that follows at start-up so the
// scene is not built twice. Never awoken, so dropping it unused has no effect on the game.
struct CheckedScene {
    std::string name;  // with the folders it was read from, which tests change between scenes
    std::unique_ptr<BuiltScene> built;
};
std::string CheckedKey(const std::string& name) {
    return SceneDir() + "\n" + TemplateDir() + "\n" + name;
}
CheckedScene& Checked() {
    static CheckedScene c;
    return c;
}
}  // namespace

// Builds and binds the scene without registering or waking anything, and throws SceneError if that
// fails. A good result stays in Checked for LoadNow.
void SceneManager::Validate(const std::string& sceneName) {
    auto built = std::make_unique<BuiltScene>();
    std::string name = ResolveSceneName(sceneName);
    // Dropped before the build, so a failed check leaves no kept scene behind.
    Checked().built.reset();
    BuildScene(name, *built);
    Checked() = {CheckedKey(name), std::move(built)};
}

// The new scene is built and bound while the old one still stands. Then the old roots are
// destroyed, the new objects registered and woken, and last the hooks told, when the active
// objects are already awake.
void SceneManager::LoadNow(const std::string& nameOrNumber) {
    std::string name = ResolveSceneName(nameOrNumber);
    // Moved out, so a kept scene is used once at most; it is dropped if its key does not match.
    std::unique_ptr<BuiltScene> kept = std::move(Checked().built);
    if (!kept || Checked().name != CheckedKey(name)) {
        kept = std::make_unique<BuiltScene>();
        BuildScene(name, *kept);  // throws before anything changes
    }
    BuiltScene& built = *kept;

    Engine::NotifySceneUnloading();
    // Everything but the survivors goes now, before the new scene wakes.
    std::vector<GameObject*> doomed;
    // Only roots are asked, so a child stays or goes with its root. They are collected first
    // because Destroy calls hooks, which may change the object list.
    for (GameObject* o : S().objects)
        if (!o->transform().parent() && !o->survivesSceneLoad()) doomed.push_back(o);
    for (GameObject* o : doomed) Destroy(o, 0);
    FlushImmediateDestroys();

    S().active = name;
    // Registers the whole scene before the first Awake, so an Awake can already find the scene's
    // other objects.
    built.builder.Commit();
    for (GameObject* r : built.roots)
        if (r->activeInHierarchy()) Activate(*r);
    for (auto& hook : S().loadedHooks) hook(name);
}

// ---- objects ----

void SceneManager::Register(GameObject* obj) {
    // Must come before Enlist, which puts nothing in the lists for an object without an index.
    obj->creationIndex_ = S().nextCreation++;
    S().objects.push_back(obj);
    for (auto& c : obj->components_) {
        Enlist(c.get());
        // Calls scheduled before the object was registered were turned away by ListInvokes, so
        // they are listed now.
        if (!c->invokes_.empty()) ListInvokes(c.get());
    }
}

// Gives b its attach number on the first call and adds it to the lists its type has hooks for. On
// an unregistered object only the number is given; Register calls again later and the number
// stays. A repeated call adds no second entry, as Insert skips what is listed.
void SceneManager::Enlist(Behaviour* b) {
    auto& st = S();
    if (!b->attachSeq_) b->attachSeq_ = st.nextAttach++;
    // Objects still being built join when they register.
    if (b->owner_->creationIndex_ <= 0) return;
    b->listObject_ = b->owner_->creationIndex_;
    // Without a type there is no record of the hooks b has, so all of them are assumed.
    uint8_t hooks = b->type_ ? b->type_->hooks : static_cast<uint8_t>(kAllHooks);
    if (!b->started_) {
        st.starts.Insert(b);
        st.startable = true;
    }
    if (hooks & kHookFixedUpdate) st.fixedUpdates.Insert(b);
    if (hooks & kHookUpdate) st.updates.Insert(b);
    if (hooks & kHookLateUpdate) st.lateUpdates.Insert(b);
}

// listObject_ is a sort key of the list, so a behaviour that Enlist has not placed yet is left
// out; Register makes up for it.
void SceneManager::ListInvokes(Behaviour* b) {
    if (b->owner_ && b->owner_->creationIndex_ > 0 && b->listObject_ > 0) S().invokes.Insert(b);
}

// Has to happen before b is freed, because the lists hold plain pointers.
void SceneManager::Unlist(Behaviour* b) {
    auto& st = S();
    for (PhaseList* l : {&st.starts, &st.fixedUpdates, &st.updates, &st.lateUpdates, &st.invokes})
        l->Remove(b);
}

GameObject* SceneManager::CreateObject(const std::string& name, Transform* parent) {
    auto own = std::make_unique<GameObject>(name);
    GameObject* raw = own.get();
    S().owned.push_back(std::move(own));
    if (parent) raw->transform().SetParent(parent, false);
    Register(raw);
    return raw;
}

const std::vector<GameObject*>& SceneManager::Objects() {
    return S().objects;
}

// A fresh list on each call, so the caller may create, destroy or reparent objects while walking
// it.
std::vector<GameObject*> SceneManager::Roots() {
    std::vector<GameObject*> out;
    for (GameObject* o : S().objects)
        if (!o->transform().parent() && !o->IsDestroying()) out.push_back(o);
    return out;
}

namespace {
// Parent and place before the object joins the scene, so Awake sees where it is.
void Place(GameObject& root, Transform* parent, bool keepWorld, const std::optional<Placement>& at) {
    // The parent comes first, so that a given placement has the last word over what parenting did
    // to the position and angle.
    if (parent) root.transform().SetParent(parent, keepWorld);
    if (at) {
        root.transform().SetPosition(at->position);
        root.transform().SetAngle(at->angle);
    }
}
}  // namespace

// Builds a template into the running scene and returns its root, or null after logging the reason.
// Until Commit the objects belong to the local builder, so an error frees them and the scene is
// not touched.
GameObject* SceneManager::InstantiateTemplate(const std::string& templateName, Transform* parent,
                                              const std::optional<Placement>& at) {
    std::string err;
    auto tj = LoadTemplateJson(templateName, err);
    if (!tj) {
        Log::Error("Instantiate: " + err);
        return nullptr;
    }
    Builder b;
    GameObject* root = nullptr;
    // Captured by reference: root is still null while BuildObject runs, but it is set by the time
    // BindAll resolves paths.
    auto resolve = [&root](const std::string& p) -> GameObject* {
        return root ? root->FindChild(p) : nullptr;
    };
    try {
        // Built without the parent, which Place adds once binding has succeeded, so a failure
        // leaves no half-built child under it.
        root = b.BuildObject(*tj, nullptr, "templates/" + templateName + ".json", "", resolve, 0);
        b.BindAll();
    } catch (const SceneError& e) {
        Log::Error(std::string("Instantiate: ") + e.what());
        return nullptr;
    }
    Place(*root, parent, false, at);
    b.Commit();
    if (root->activeInHierarchy()) Activate(*root);
    return root;
}

// Builds and binds as InstantiateTemplate does, but neither registers nor activates, so the phases
// do not visit these objects. They are appended to owner, which must outlive any use of the
// returned pointer. On failure the result is null, err is set and owner is unchanged.
GameObject* SceneManager::BuildDetached(const std::string& templateName,
                                        std::vector<std::unique_ptr<GameObject>>& owner, std::string& err) {
    auto tj = LoadTemplateJson(templateName, err);
    if (!tj) return nullptr;
    Builder b;
    GameObject* root = nullptr;
    auto resolve = [&root](const std::string& p) -> GameObject* {
        return root ? root->FindChild(p) : nullptr;
    };
    try {
        root = b.BuildObject(*tj, nullptr, "templates/" + templateName + ".json", "", resolve, 0);
        b.BindAll();
    } catch (const SceneError& e) {
        err = e.what();
        return nullptr;
    }
    for (auto& o : b.owned) owner.push_back(std::move(o));
    return root;
}

// ---- cloning ----

namespace {
// Built unregistered, so nothing wakes (Attach wakes components of registered active objects) before
// every field of the copy is in place.
GameObject* CloneTree(const GameObject& src, GameObject* parent, CloneMap& map,
                      std::vector<std::pair<const Behaviour*, Behaviour*>>& comps,
                      std::vector<std::unique_ptr<GameObject>>& owned) {
    owned.push_back(std::make_unique<GameObject>(src.name));
    GameObject* copy = owned.back().get();
    if (parent) copy->transform().SetParent(&parent->transform(), false);
    copy->tag = src.tag;
    copy->layer = src.layer;
    if (!src.activeSelf()) SceneInternals::SetActiveSelf(*copy, false);
    copy->transform().localPosition = src.transform().localPosition;
    copy->transform().localAngle = src.transform().localAngle;
    copy->transform().localScale = src.transform().localScale;
    // map leads from originals to copies and comps pairs their components. Clone uses both only
    // when the whole tree exists, because a field may refer to something that is copied later.
    map.map[&src] = copy;
    for (auto& c : src.components()) {
        // Parts that are being destroyed are left out of the copy, components here and children
        // below.
        if (c->IsDestroying()) continue;
        if (!c->type()) {
            Log::Warning("Instantiate: component of '" + src.Path() +
                         "' is not registered and is not copied");
            continue;
        }
        auto nb = c->type()->create();
        Behaviour* raw = nb.get();
        comps.emplace_back(c.get(), raw);
        map.map[c.get()] = raw;
        copy->Attach(std::move(nb), c->type());
    }
    for (GameObject* child : src.transform().children())
        if (!child->IsDestroying()) CloneTree(*child, copy, map, comps, owned);
    return copy;
}

}  // namespace

// Copies the tree with empty components first, then the fields. The copy's root starts without a
// parent even if the original has one; only the parent argument decides where it goes.
GameObject* SceneManager::Clone(const GameObject& original, Transform* parent,
                                const std::optional<Placement>& at) {
    CloneMap map;
    std::vector<std::pair<const Behaviour*, Behaviour*>> comps;
    std::vector<std::unique_ptr<GameObject>> owned;
    GameObject* copy = CloneTree(original, nullptr, map, comps, owned);
    for (auto& [s, d] : comps) {
        // Written directly, so no OnEnable or OnDisable runs on the unfinished copy; Activate
        // reads the flag later.
        d->enabled_ = s->enabled();
        CopyFields(*s->type()->info, s->type()->ccast(s), d->type()->cast(d), map);
    }
    // Fields, parent and place first, then the scene: Awake sees the copy as a loaded object would.
    Place(*copy, parent, true, at);
    for (auto& o : owned) {
        GameObject* raw = o.get();
        S().owned.push_back(std::move(o));
        Register(raw);
    }
    if (copy->activeInHierarchy()) Activate(*copy);
    return copy;
}

// ---- activation ----

void SceneManager::Activate(GameObject& root) {
    // An active object under an inactive parent is not woken here; its turn comes when Activate
    // reaches it through that parent.
    if (!root.activeInHierarchy() || root.IsDestroying()) return;
    // Uses an index and reads the size each time, because Awake and OnEnable may attach components
    // to this object.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Behaviour* b = root.components_[i].get();
        if (b->IsDestroying()) continue;
        if (!b->awoken_) {
            // Set before the call, so an Activate triggered from within Awake does not wake b a
            // second time.
            b->awoken_ = true;
            S().startable = true;
            b->Awake();
        }
        // Awake may have switched the object off or destroyed it. Then the remaining components
        // and the children are left as they are.
        if (!root.activeInHierarchy() || root.IsDestroying()) return;
        // enabledCalled_ records an OnEnable that has had no OnDisable yet, which keeps the two
        // calls paired.
        if (b->enabled_ && !b->enabledCalled_ && !b->IsDestroying()) {
            b->enabledCalled_ = true;
            b->OnEnable();
        }
        if (!root.activeInHierarchy() || root.IsDestroying()) return;
    }
    // Copied, since the hooks of one child may add, remove or reparent others.
    auto kids = root.transform_.children_;
    for (GameObject* c : kids)
        if (c->activeSelf_) Activate(*c);
}

// Calls OnDisable where OnEnable had run, then does the same for the children. The object's
// routines end for good and do not go on at the next Activate, whereas scheduled invokes stay
// listed.
void SceneManager::Deactivate(GameObject& root) {
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Behaviour* b = root.components_[i].get();
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
    }
    StopRoutinesOfObject(&root);
    auto kids = root.transform_.children_;
    // A child whose own flag is off was not active before, so there is nothing to undo in it.
    for (GameObject* c : kids)
        if (c->activeSelf_) Deactivate(*c);
}

// ---- destroy ----

void SceneInternals::MarkTree(GameObject& o) {
    // The object is flagged first, so a Destroy of it from a hook returns at once. Its components
    // are flagged only after all their hooks have run, so each hook still sees its siblings
    // unmarked.
    o.ForEachInTree([](GameObject& g) {
        if (g.IsDestroying()) return;
        g.destroying_ = true;
        for (auto& c : g.components())
            if (!c->IsDestroying()) c->OnMarkedForDestroy();
        for (auto& c : g.components()) c->destroying_ = true;
    });
}

// With a delay the object is only queued and stays fully alive until RunEndOfFrame finds it due.
// Without one it is marked now, which takes it out of the phases, and the next flush calls its
// last hooks and frees it. Null and already marked objects are ignored.
void SceneManager::Destroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroying()) return;
    if (delay > 0) {
        S().destroys.push_back({obj, obj->LifeToken(), Time::time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        SceneInternals::MarkTree(*go);
    } else if (auto* b = dynamic_cast<Behaviour*>(obj)) {
        SceneInternals::MarkComponent(*b);
    }
    S().destroys.push_back({obj, obj->LifeToken(), -1});
}

void SceneInternals::FinishDestroy(GameObject& o) {
    // Children finish before their parent. The list is a copy, because their hooks may change the
    // original.
    auto kids = o.transform().children();
    for (GameObject* c : kids) SceneInternals::FinishDestroy(*c);
    for (auto& c : o.components()) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    // A second loop, so each component has had its OnDisable before the first OnDestroy runs.
    // Components that never woke get no OnDestroy.
    for (auto& c : o.components())
        if (c->awoken()) c->OnDestroy();
    SceneManager::StopRoutinesOfObject(&o);
}

void SceneInternals::FinishDestroy(Behaviour& b) {
    if (b.enabledCalled_) {
        b.enabledCalled_ = false;
        b.OnDisable();
    }
    if (b.awoken()) b.OnDestroy();
    SceneManager::StopRoutinesOf(&b);
}

// components_ owns b, so erasing the entry frees it; the pointer is invalid afterwards.
void SceneInternals::FreeComponent(Behaviour* b) {
    auto& comps = b->owner_->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [b](auto& u) { return u.get() == b; }),
                comps.end());
}

void SceneInternals::FreeObject(GameObject* o) {
    auto& st = S();
    // A copy, because each freed child erases itself from this object's own list.
    auto kids = o->transform().children();
    for (GameObject* c : kids) SceneInternals::FreeObject(c);
    if (GameObject* p = o->transform_.parent_) {
        auto& sib = p->transform_.children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        o->transform_.parent_ = nullptr;
        o->RefreshActiveInHierarchy();
    }
    st.objects.erase(std::remove(st.objects.begin(), st.objects.end(), o), st.objects.end());
    // owned holds the object's lifetime, so it goes last, after the parent's and the scene's plain
    // pointers to it are gone.
    auto it = std::find_if(st.owned.begin(), st.owned.end(), [o](auto& u) { return u.get() == o; });
    if (it != st.owned.end()) st.owned.erase(it);
}

void SceneManager::Clear() {
    Checked().built.reset();
    // Takes all roots, including those that survive scene loads, unlike LoadNow.
    auto roots = Roots();
    for (GameObject* r : roots) Destroy(r, 0);
    S().destroys.erase(
        std::remove_if(S().destroys.begin(), S().destroys.end(), [](auto& d) { return d.at >= 0; }),
        S().destroys.end());
    RunEndOfFrame();
    for (auto& r : S().routines)
        if (r.h) r.h.destroy();
    S().routines.clear();
    S().destroys.clear();
    S().pending.reset();
    S().active.clear();
}

// ---- frame phases ----

namespace {
// One phase over a list: live (active, not being destroyed, enabled) behaviours only.
template <class Fn>
void RunPhase(PhaseList& list, Fn fn) {
    // The newest index at the start is the limit, so objects created by the calls wait for the
    // next pass.
    auto& st = S();
    list.Pass(st.nextCreation - 1, st.nextAttach, [&fn](Behaviour* b) {
        const GameObject* o = &b->gameObject();
        // Tested just before each call and not once for the phase, so a behaviour that an earlier
        // call disabled or destroyed is skipped in the same pass.
        if (o->IsDestroying() || !o->activeInHierarchy() || b->IsDestroying() || !b->enabled()) return;
        fn(b);
    });
}
}  // namespace

// Needed whenever a behaviour that RunStarts passed over may have become ready; otherwise
// RunStarts returns early and the behaviour gets no Start.
void SceneManager::NoteStartable() {
    S().startable = true;
}

void SceneManager::RunStarts() {
    // Most frames nothing became active, enabled or awake since the last pass, which then started
    // every behaviour it could: the list (mostly objects waiting inactive) need not be walked again.
    if (!S().startable) return;
    // Cleared before the pass, so a change made inside a Start sets it again and the next call
    // walks the list once more.
    S().startable = false;
    auto& list = S().starts;
    RunPhase(list, [&list](Behaviour* b) {
        // A behaviour that is not awake yet stays in the list for a later pass.
        if (!b->started_ && b->awoken_) {
            // The flag and the list are settled before the call, so nothing of b is touched after
            // Start returns.
            b->started_ = true;
            list.Remove(b);
            b->Start();
        }
    });
}

void SceneManager::RunFixedUpdate() {
    RunPhase(S().fixedUpdates, [](Behaviour* b) {
        // No update call comes before Start; RunUpdate and RunLateUpdate keep the same rule.
        if (b->started_) b->FixedUpdate();
    });
}

void SceneManager::RunUpdate() {
    RunPhase(S().updates, [](Behaviour* b) {
        if (b->started_) b->Update();
    });
}

void SceneManager::RunLateUpdate() {
    RunPhase(S().lateUpdates, [](Behaviour* b) {
        if (b->started_) b->LateUpdate();
    });
}

namespace {
// Tells whether the innermost routine may go on in this phase. End-of-frame waits are met only by
// the end-of-frame step, which ignores the frame number. Other waits need a frame above
// afterFrame: one stamped 10 is first considered in frame 11.
bool RoutineReady(Routine::Handle leaf, bool endOfFrame) {
    const Wait& w = leaf.promise().wait;
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    if (w.kind == WaitKind::EndOfFrame) return false;
    if (Time::frameCount <= w.afterFrame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            // The margin absorbs rounding: with until at 2.0, a time of 1.9999995 already counts
            // as reached.
            return Time::time + 1e-6 >= w.until;
        case WaitKind::RealSeconds:
            return Time::unscaledTime + 1e-6 >= w.until;
        case WaitKind::Until:
            // An empty predicate counts as met, since calling an empty std::function throws.
            return !w.pred || w.pred();
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

void StepRoutines(bool endOfFrame) {
    auto& rs = S().routines;
    // n is the count at the start. Routines started during the pass have already run to their
    // first wait in StartRoutine and are not stepped again now.
    for (size_t i = 0, n = rs.size(); i < n && i < rs.size(); ++i) {
        // Tested before the handle is used, so a routine whose owner has been freed is not
        // resumed.
        if (rs[i].dead || rs[i].ownerLife.expired()) {
            rs[i].dead = true;
            continue;
        }
        // Only the innermost routine is suspended on a wait; its callers are suspended on it. When
        // it ends, its FinalAwaiter passes control to the caller within the same resume.
        Routine::Handle leaf = rs[i].h;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (!RoutineReady(leaf, endOfFrame)) continue;
        RoutineId id = rs[i].id;
        Routine::Handle root = rs[i].h;
        // While this is set, the stop functions only mark slots, because a frame must not be
        // destroyed while it executes.
        S().running = id;
        leaf.resume();
        S().running = 0;
        // The vector may have grown; find the slot again by id.
        auto it = std::find_if(rs.begin(), rs.end(), [id](const RoutineSlot& r) { return r.id == id; });
        // The root's flag counts, as a finished sub-routine has only handed control back to its
        // caller.
        if (it != rs.end() && root.promise().done) it->dead = true;
    }
    // Dead slots: destroy their frames now that nothing is running inside them.
    for (auto& r : rs)
        if (r.dead && r.h) {
            r.h.destroy();
            r.h = {};
        }
    rs.erase(std::remove_if(rs.begin(), rs.end(), [](const RoutineSlot& r) { return r.dead; }), rs.end());
}

// Runs the scheduled calls that are due. A repeating entry is moved on by its rate and tried
// again, so it catches up after a long frame: due at 1.00 with rate 0.25, it runs three times at
// time 1.60 and is next due at 1.75. A negative rate marks a call that runs once.
void RunInvokes() {
    auto& st = S();
    // Invokes keep running on inactive and disabled behaviours, as scheduled calls do.
    st.invokes.Pass(st.nextCreation - 1, st.nextAttach, [&st](Behaviour* b) {
        if (b->gameObject().IsDestroying() || b->IsDestroying()) return;
        auto& inv = b->invokes();
        std::weak_ptr<char> life;  // taken only once something is due: a call may free b
        bool watching = false;
        // Entries added during the pass lie beyond en and wait for the next one; the second test
        // covers a list that has shrunk.
        for (size_t e = 0, en = inv.size(); e < en && e < inv.size(); ++e) {
            // Limits the catching up, so an entry with a tiny rate cannot hold the frame. At the
            // smallest step of 0.0001, 1000 rounds cover 0.1 of game time and the rest follows in
            // later passes.
            for (int guard = 0; guard < 1000; ++guard) {
                if (b->IsDestroying() || e >= inv.size()) break;
                auto& entry = inv[e];
                if (entry.cancelled || Time::time + 1e-6 < entry.due) break;
                if (!watching) {
                    life = b->LifeToken();
                    watching = true;
                }
                // Moved out rather than copied (a copy allocates); the call may add entries.
                std::function<void()> call = std::move(entry.call);
                // The entry is updated before the call, because the call may add entries and leave
                // this reference dangling.
                if (entry.rate < 0)
                    entry.cancelled = true;
                else
                    entry.due += std::max(entry.rate, 1e-4f);
                call();
                if (life.expired()) return;  // b was freed (a scene load): nothing of it to touch
                // Gives the function back for the next round, unless the entry is gone or holds a
                // call again.
                if (e < inv.size() && !inv[e].call) inv[e].call = std::move(call);
            }
        }
        std::erase_if(inv, [](auto& x) { return x.cancelled; });
        if (inv.empty()) st.invokes.Remove(b);
    });
}
}  // namespace

// Invokes come first, so an Until predicate sees what they changed in the same frame.
void SceneManager::RunInvokesAndRoutines() {
    RunInvokes();
    StepRoutines(false);
}

// Ends the frame: first the end-of-frame routines, then the destroys, and a waiting scene load
// last, when the routine step is over.
void SceneManager::RunEndOfFrame() {
    StepRoutines(true);
    auto& st = S();
    // Delayed destroys that came due become immediate ones.
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> rest;
    for (auto& d : st.destroys) {
        if (d.life.expired()) continue;
        (d.at >= 0 && Time::time + 1e-6 >= d.at ? due : rest).push_back(d);
    }
    // Stored back before the loop below, because Destroy appends to this same list.
    st.destroys = std::move(rest);
    for (auto& d : due)
        if (!d.life.expired()) Destroy(d.obj, 0);
    FlushImmediateDestroys();
    if (st.pending) {
        // Copied and cleared before the load, so a Load requested while the new scene wakes is
        // kept for the next end of frame.
        std::string next = *st.pending;
        st.pending.reset();
        try {
            LoadNow(next);
        } catch (const SceneError& e) {
            Log::Error(std::string("scene load failed, staying in '") + st.active + "': " + e.what());
        }
    }
}

// Works in two rounds. The OnDisable and OnDestroy hooks of all entries run before the first
// object is freed, so a hook can still reach others that go in the same flush.
void SceneManager::FlushImmediateDestroys() {
    auto& st = S();
    std::vector<PendingDestroy> now;
    std::vector<PendingDestroy> later;
    for (auto& d : st.destroys) {
        if (d.life.expired()) continue;
        (d.at < 0 ? now : later).push_back(d);
    }
    // Stored back before the hooks run, so a destroy they request is queued here and waits for a
    // later flush.
    st.destroys = std::move(later);
    for (auto& d : now) {
        if (d.life.expired()) continue;
        if (auto* go = dynamic_cast<GameObject*>(d.obj))
            SceneInternals::FinishDestroy(*go);
        else if (auto* b = dynamic_cast<Behaviour*>(d.obj))
            SceneInternals::FinishDestroy(*b);
    }
    for (auto& d : now) {
        // Freeing a parent also frees its children, so an entry for one of them may have expired
        // in this very loop.
        if (d.life.expired()) continue;
        if (auto* go = dynamic_cast<GameObject*>(d.obj))
            SceneInternals::FreeObject(go);
        else if (auto* b = dynamic_cast<Behaviour*>(d.obj))
            SceneInternals::FreeComponent(b);
    }
}

// ---- routines ----

RoutineId SceneManager::StartRoutine(Behaviour* owner, Routine routine) {
    // A refused routine returns 0 and its frame is freed with the argument. An accepted one runs
    // at once, up to its first wait.
    if (!owner || routine.Done()) return 0;
    if (!owner->gameObject().activeInHierarchy() || owner->IsDestroying()) {
        Log::Warning("StartRoutine: '" + owner->gameObject().name +
                     "' is inactive; the routine does not run");
        return 0;
    }
    auto& rs = S().routines;
    RoutineId id = S().nextRoutine++;
    Routine::Handle h = routine.Release();
    // Stored before the first resume, so the routine can be stopped by id or owner even from its
    // own first steps.
    rs.push_back({id, owner, owner->LifeToken(), h});
    // A routine may start another. outer then holds the id of the one still on the stack and is
    // put back afterwards.
    RoutineId outer = S().running;
    S().running = id;
    h.resume();
    S().running = outer;
    auto it = std::find_if(rs.begin(), rs.end(), [id](const RoutineSlot& r) { return r.id == id; });
    if (it != rs.end() && h.promise().done) {
        it->dead = true;
        // If another routine is still on the stack, the slot is only marked; erasing it would
        // shift the slots under the loop in StepRoutines.
        if (outer == 0) {
            h.destroy();
            it->h = {};
            rs.erase(it);
        }
    }
    return id;
}

// The mark takes effect at once. The frame is freed here only if no routine is running, because
// the one being stopped may be the caller itself. An unknown id changes nothing.
void SceneManager::StopRoutine(RoutineId id) {
    for (auto& r : S().routines)
        if (r.id == id) r.dead = true;
    if (S().running == 0) StepRoutinesCleanup();
}

// Compares the pointer without using it, so the owner need not be alive.
void SceneManager::StopRoutinesOf(const Behaviour* owner) {
    for (auto& r : S().routines)
        if (r.owner == owner) r.dead = true;
    if (S().running == 0) StepRoutinesCleanup();
}

// The life token is tested first, because gameObject() is called on the owner.
void SceneManager::StopRoutinesOfObject(const GameObject* obj) {
    for (auto& r : S().routines)
        if (!r.ownerLife.expired() && &r.owner->gameObject() == obj) r.dead = true;
    if (S().running == 0) StepRoutinesCleanup();
}

// False for a routine that was stopped but not yet freed, and for an id that has no slot.
bool SceneManager::IsRoutineRunning(RoutineId id) {
    for (auto& r : S().routines)
        if (r.id == id) return !r.dead;
    return false;
}

// Call it only while no routine is executing. A sub-routine awaited as a temporary lives in its
// caller's frame, so destroying the root ends it too.
void SceneManager::StepRoutinesCleanup() {
    auto& rs = S().routines;
    for (auto& r : rs)
        if (r.dead && r.h) {
            r.h.destroy();
            r.h = {};
        }
    rs.erase(std::remove_if(rs.begin(), rs.end(), [](const RoutineSlot& r) { return r.dead; }), rs.end());
}

}  // namespace engine
