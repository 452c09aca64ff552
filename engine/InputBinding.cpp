/*
 * Turns a compiled binding and the current input state into one reading, and builds composite
 * bindings from their described parts. BuildComposite checks the type, mode, modifier order and
 * part names up front and resolves each part's path, so ReadBinding only meets part names and
 * modes it knows. ReadBinding applies the filter made by FilterFor, reads plain controls or named
 * parts, and combines them by composite kind. Merge reduces several controls to one reading. A
 * reading's path points at a string inside the binding, so the binding must outlive it.
 */
#include "InputBinding.h"

#include <algorithm>
#include <cmath>

#include "InputActionAsset.h"
#include "internal/CompiledBinding.h"

namespace engine::input_detail {

namespace {

// Accepts a device with or without angle brackets and in any case: "<Keyboard>" and "KEYBOARD"
// both give "keyboard", the form LayoutFamily compares with. The size test comes first because
// front() and back() are undefined on an empty string.
std::string LayoutOf(const std::string& device) {
    std::string d = device;
    if (d.size() >= 2 && d.front() == '<' && d.back() == '>') d = d.substr(1, d.size() - 2);
    return Lower(d);
}

}  // namespace

// A null asset leaves the filter at its defaults. Otherwise the filter holds pointers obtained
// from the asset, not copies, so it must not be kept beyond the asset's life.
Filter FilterFor(const InputActionAsset* asset) {
    Filter f;
    if (!asset) return f;
    f.mask = &asset->bindingMask();
    if (asset->devices()) {
        f.devices = &*asset->devices();
        // Devices are reduced to families, so listing "<XInputController>" admits the controls of
        // every gamepad layout.
        for (const auto& d : *asset->devices()) f.families.push_back(LayoutFamily(LayoutOf(d)));
    }
    return f;
}

namespace {

// A binding without groups belongs to every scheme and passes any mask. Otherwise one group equal
// to the mask, ignoring case, is enough: {"Gamepad", "Touch"} passes the mask "touch".
bool GroupsMatch(const std::vector<std::string>& groups, const Filter& f) {
    if (!f.mask || f.mask->empty() || groups.empty()) return true;
    return std::any_of(groups.begin(), groups.end(),
                       [&](const std::string& g) { return SameText(g, *f.mask); });
}

// A null device list means no restriction, while a list that is present but empty admits nothing,
// because families is then empty too.
bool DeviceAllowed(const Control& c, const Filter& f) {
    if (!f.devices) return true;
    return std::find(f.families.begin(), f.families.end(), c.family) != f.families.end();
}

// Keeps the strongest reading, and the earliest press among all of them (modifier order).
void Merge(Reading& best, const Reading& r) {
    uint64_t order = r.order;
    // The null path test lets the first reading in even at magnitude 0, so a binding at rest still
    // reports a path. On equal magnitudes the earlier reading stays.
    if (!best.path || r.mag > best.mag) {
        uint64_t keep = best.order;
        best = r;
        best.order = keep;
    }
    // Order 0 means no press, so it must not take part in the minimum. Orders 7 and 4 give 4;
    // orders 0 and 4 also give 4.
    if (order) best.order = best.order ? std::min(best.order, order) : order;
}

// The path stays null only when no control passes the filter, which lets callers tell "filtered
// out" from "at rest".
Reading ReadControls(const std::vector<Control>& controls, const InputState& st, const Filter& f) {
    Reading best;
    for (const Control& c : controls) {
        if (!DeviceAllowed(c, f)) continue;
        Reading r = ReadControl(c, st);
        Merge(best, r);
    }
    return best;
}

Reading ReadPart(const CompiledBinding& b, const char* part, const InputState& st, const Filter& f) {
    Reading best;
    for (const PartBinding& p : b.parts) {
        // A part's own groups replace those of the composite, and a part without groups inherits
        // them. Several entries may share one part name, such as "up" on both w and upArrow; they
        // are merged.
        if (p.part != part || !GroupsMatch(p.groups.empty() ? b.groups : p.groups, f)) continue;
        Reading r = ReadControls(p.controls, st, f);
        if (!r.path) continue;
        Merge(best, r);
    }
    return best;
}

}  // namespace

Reading ReadBinding(const CompiledBinding& b, const InputState& st, const Filter& f) {
    float press = InputActionSettings::defaultButtonPressPoint;
    if (b.kind == CompositeKind::None)
        return GroupsMatch(b.groups, f) ? ReadControls(b.controls, st, f) : Reading{};
    Reading out;
    // The composite's type name serves as the path until a part drives it, so a composite has a
    // path even at rest.
    out.path = &b.path;
    switch (b.kind) {
        case CompositeKind::None:
            break;
        case CompositeKind::OneModifier:
        case CompositeKind::TwoModifiers: {
            Reading bind = ReadPart(b, "binding", st, f);
            std::vector<Reading> mods;
            if (b.kind == CompositeKind::OneModifier)
                mods.push_back(ReadPart(b, "modifier", st, f));
            else
                mods = {ReadPart(b, "modifier1", st, f), ReadPart(b, "modifier2", st, f)};
            bool ok = bind.path != nullptr;
            for (const Reading& m : mods) {
                // Every modifier must reach the press point. With the key at order 5, a modifier
                // at order 3 passes and one at order 8 fails. A modifier with order 0, such as a
                // trigger, has no press time to compare and passes.
                if (m.mag < press) ok = false;
                // A modifier pressed after the key does not turn "0" into "Shift+0".
                else if (b.ordered && bind.button && bind.order && m.order > bind.order)
                    ok = false;
            }
            if (!ok) break;
            out = bind;
            break;
        }
        case CompositeKind::Vector2D: {
            const char* names[] = {"up", "down", "left", "right"};
            float m[4];
            const std::string* driver = nullptr;
            float driverMag = 0;
            for (int i = 0; i < 4; ++i) {
                Reading r = ReadPart(b, names[i], st, f);
                // Analog mode keeps the raw strength; the two digital modes turn each part into 0
                // or 1 at the press point.
                m[i] = b.mode == 2 ? r.mag : (r.mag >= press ? 1.0f : 0.0f);
                if (r.path && r.mag > driverMag) {
                    driverMag = r.mag;
                    driver = r.path;
                }
            }
            // Opposite parts cancel. Up and right held give (1, 1), which mode 0 scales to about
            // (0.71, 0.71) so that diagonals are no longer than straight directions.
            Vec2 v{m[3] - m[2], m[0] - m[1]};
            if (b.mode == 0) v = v.Normalized();
            out.value = Vector(v);
            if (driver) out.path = driver;
            break;
        }
        case CompositeKind::Axis1D: {
            Reading neg = ReadPart(b, "negative", st, f), pos = ReadPart(b, "positive", st, f);
            out.value = Number(pos.mag - neg.mag);
            // The stronger side names the path, and a tie goes to the positive side.
            const Reading& d = pos.mag >= neg.mag ? pos : neg;
            if (d.path) out.path = d.path;
            break;
        }
    }
    out.mag = out.value.Magnitude();
    return out;
}

// ---- composites ----

namespace {

// Names are lower case because lookups compare them with Lower() output. A kind with no required
// parts may be partial: a 2DVector with only left and right is valid.
struct CompositeType {
    const char* name;
    CompositeKind kind;
    std::vector<const char*> parts;
    std::vector<const char*> required;
};

const CompositeType* FindComposite(const std::string& type) {
    static const CompositeType kTypes[] = {
        {"onemodifier", CompositeKind::OneModifier, {"modifier", "binding"}, {"modifier", "binding"}},
        {"buttonwithonemodifier",
         CompositeKind::OneModifier,
         {"modifier", "binding"},
         {"modifier", "binding"}},
        {"twomodifiers",
         CompositeKind::TwoModifiers,
         {"modifier1", "modifier2", "binding"},
         {"modifier1", "modifier2", "binding"}},
        {"2dvector", CompositeKind::Vector2D, {"up", "down", "left", "right"}, {}},
        {"dpad", CompositeKind::Vector2D, {"up", "down", "left", "right"}, {}},
        {"1daxis", CompositeKind::Axis1D, {"negative", "positive"}, {}}};
    std::string t = Lower(type);
    for (const auto& c : kTypes)
        if (t == c.name) return &c;
    return nullptr;
}

// The result is the mode number that ReadBinding tests for 2D vectors. An empty mode selects
// DigitalNormalized.
int ParseMode(const std::string& mode) {
    std::string m = Lower(mode);
    if (m.empty() || m == "digitalnormalized" || m == "0") return 0;
    if (m == "digital" || m == "1") return 1;
    if (m == "analog" || m == "2") return 2;
    throw InputActionError("unknown 2D vector mode \"" + mode + "\" (DigitalNormalized, Digital or Analog)");
}

}  // namespace

std::unique_ptr<CompiledBinding> BuildComposite(const std::string& type, const std::vector<PartSpec>& parts,
                                                std::vector<std::string> groups, const std::string& mode,
                                                const std::string& order) {
    const CompositeType* t = FindComposite(type);
    if (!t)
        throw InputActionError("unknown composite \"" + type +
                               "\" (OneModifier, TwoModifiers, 2DVector, Dpad or 1DAxis)");
    auto b = std::make_unique<CompiledBinding>();
    b->kind = t->kind;
    b->path = type;
    b->groups = std::move(groups);
    if (t->kind == CompositeKind::Vector2D)
        b->mode = ParseMode(mode);
    else if (!mode.empty())
        throw InputActionError("composite \"" + type + "\" has no mode");
    if (!order.empty()) {
        if (t->kind != CompositeKind::OneModifier && t->kind != CompositeKind::TwoModifiers)
            throw InputActionError("composite \"" + type + "\" has no modifiersOrder");
        std::string o = Lower(order);
        if (o == "ordered" || o == "default")
            b->ordered = true;
        else if (o == "unordered")
            b->ordered = false;
        else
            throw InputActionError("unknown modifiersOrder \"" + order + "\" (Ordered or Unordered)");
    }
    for (const PartSpec& p : parts) {
        std::string part = Lower(p.part);
        if (std::none_of(t->parts.begin(), t->parts.end(), [&](const char* n) { return part == n; })) {
            std::string allowed;
            for (const char* n : t->parts) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
            throw InputActionError("composite \"" + type + "\" has no part \"" + p.part + "\" (" + allowed +
                                   ")");
        }
        PartBinding pb;
        pb.part = part;
        // ResolvePath throws on a bad path, which drops the half-built composite.
        pb.controls = ResolvePath(p.path);
        pb.groups = p.groups;
        b->parts.push_back(std::move(pb));
    }
    // Kinds without required parts would pass the loop below with no parts at all, so this is
    // tested separately.
    if (b->parts.empty()) throw InputActionError("composite \"" + type + "\" has no parts");
    for (const char* req : t->required)
        if (std::none_of(b->parts.begin(), b->parts.end(),
                         [&](const PartBinding& p) { return p.part == req; }))
            throw InputActionError("composite \"" + type + "\" lacks its \"" + req + "\" part");
    return b;
}

}  // namespace engine::input_detail
