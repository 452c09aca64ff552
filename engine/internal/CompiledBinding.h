#pragma once
// Bindings compiled for evaluation: plain and composite bindings, the asset's mask and device filter,
// and the reading a binding takes from an InputState.
#include <memory>
#include <string>
#include <vector>

#include "internal/InputControl.h"

namespace engine {

namespace input_detail {

enum class CompositeKind { None, OneModifier, TwoModifiers, Vector2D, Axis1D };

struct PartBinding {
    std::string part;
    std::vector<Control> controls;
    std::vector<std::string> groups;  // empty: the composite's
};

// A composite's part as described, before its path is resolved.
struct PartSpec {
    std::string part;
    std::string path;
    std::vector<std::string> groups;
};

// The binding group mask and device restriction of an asset, for one evaluation.
struct Filter {
    const std::string* mask = nullptr;  // binding group, or null
    const std::vector<std::string>* devices = nullptr;
    std::vector<Family> families;
};

}  // namespace input_detail

struct CompiledBinding {
    input_detail::CompositeKind kind = input_detail::CompositeKind::None;
    std::string path;  // plain: the path; composite: the type
    std::vector<input_detail::Control> controls;
    std::vector<std::string> groups;
    std::vector<input_detail::PartBinding> parts;
    int mode = 0;         // 2D vector: 0 digital normalized, 1 digital, 2 analog
    bool ordered = true;  // modifiers must go down before a button binding
    InputValue last;      // pass-through: the reading at the previous evaluation
};

namespace input_detail {

Filter FilterFor(const InputActionAsset* asset);  // no asset: nothing filtered
Reading ReadBinding(const CompiledBinding& b, const InputState& st, const Filter& f);
// Checks a composite's type, mode, order and parts; throws InputActionError naming what is wrong.
std::unique_ptr<CompiledBinding> BuildComposite(const std::string& type, const std::vector<PartSpec>& parts,
                                                std::vector<std::string> groups, const std::string& mode,
                                                const std::string& order);

}  // namespace input_detail

}  // namespace engine
