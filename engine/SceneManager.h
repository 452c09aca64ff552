#pragma once
// Owns every live object, runs the behaviour phases of the frame, and loads scenes and templates.
// Scene files: assets/scenes/<Name>.json = {"name": ..., "objects": [object...]}.
// A scene may stand on another: {"base": "Name", "objects": [...], "patch": [patch...]} loads the
// base's objects, then its own, then applies each patch to an object of either:
//   {"object": "Path/To", "component": "Type", "fields": {...}, "children": [...], "active"?, ...}
// (a component the object lacks is added; fields override the base's values).
// Template files: assets/templates/<Name>.json = one object.
// An object: {"name", "tag", "layer", "active", "position": [x,y,z], "angle", "scale": [x,y],
//             "components": [{"type": "SpriteRenderer", <field>: <value>...}], "children": [...]}
// or a template instance: {"template": "Name", "name"?, "position"?, ..., "fields": {"Type": {...}}}.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fields.h"
#include "Math.h"
#include "Routine.h"

namespace engine {

class GameObject;
class Behaviour;
class Transform;

// A bad scene or template: the message names the file, the object path and the field.
class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where a new copy goes (world position and z angle), applied before it wakes.
struct Placement {
    Vec3 position;
    float angle = 0;
};

class SceneManager {
  public:
    // Scene numbers map to names in this order (scene 0 first).
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& BuildList();

    // Loads at once (start-up, tests). Throws SceneError when the file is bad; on error nothing changes.
    static void LoadNow(const std::string& nameOrNumber);
    // Loads at the end of the current frame; a later call in the same frame wins.
    static void Load(int number);
    static void Load(const std::string& name);
    static bool LoadPending();
    static const std::string& ActiveSceneName();
    static int ActiveSceneNumber();  // -1 when the active scene is not in the build list
    // Called after every scene load (e.g. physics and input reset).
    static void OnSceneLoaded(std::function<void(const std::string&)> fn);

    // Checks a scene file and every template it uses; throws SceneError on the first problem.
    static void Validate(const std::string& sceneName);

    // --- objects ---
    static GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Built and bound whole, parented and placed, then registered and woken: Awake sees authored fields
    // and the final place, as for objects loaded with a scene.
    static GameObject* InstantiateTemplate(const std::string& templateName, Transform* parent,
                                           const std::optional<Placement>& at = std::nullopt);
    static GameObject* Clone(const GameObject& original, Transform* parent,
                             const std::optional<Placement>& at = std::nullopt);
    // Every live object in creation order (roots and children).
    static const std::vector<GameObject*>& Objects();
    static std::vector<GameObject*> Roots();
    static void Destroy(Object* obj, float delay);
    // Destroys everything now, survivors too (tests and shutdown).
    static void Clear();

    // --- frame phases, called by the engine loop in this order ---
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunInvokesAndRoutines();
    static void RunLateUpdate();
    static void RunEndOfFrame();  // end-of-frame routines, due destroys, a pending scene load

    // --- routines ---
    static RoutineId StartRoutine(Behaviour* owner, Routine routine);
    static void StopRoutine(RoutineId id);
    static void StopRoutinesOf(const Behaviour* owner);
    static void StopRoutinesOfObject(const GameObject* obj);
    static bool IsRoutineRunning(RoutineId id);

    // Engine internals: activation after an object tree was built or re-activated.
    static void Activate(GameObject& root);
    static void Deactivate(GameObject& root);
    static void Register(GameObject* obj);
    // Phase lists: a behaviour joins them when attached to a registered object (or when its object
    // registers), leaves them when freed; ListInvokes puts it on the invoke list once it has calls.
    static void Enlist(Behaviour* b);
    static void Unlist(Behaviour* b);
    static void ListInvokes(Behaviour* b);
    // Something may now be ready to Start (an object became active, a behaviour was enabled or woke);
    // until then the start phase has nothing to look at.
    static void NoteStartable();
    static void SetTemplateDir(std::string dir);
    static void SetSceneDir(std::string dir);
    static std::optional<Json> LoadTemplateJson(const std::string& name, std::string& err);
    // Builds a template's objects without putting them in the scene or waking them (prototypes).
    // Returns the root and fills owner with the objects; nullptr with err set on a bad template.
    static GameObject* BuildDetached(const std::string& templateName,
                                     std::vector<std::unique_ptr<GameObject>>& owner, std::string& err);

  private:
    static void FlushImmediateDestroys();
    static void StepRoutinesCleanup();
};

}  // namespace engine
