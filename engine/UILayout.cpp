// Layout in two passes per rebuild: widths first (bottom-up sizes, then top-down placement), then
// heights, so a wrapped text knows its width before it reports its height.
#include "UILayout.h"

#include <algorithm>
#include <unordered_map>

#include "Registry.h"

namespace engine {

CLAIMDESK_COMPONENT(LayoutElement);
CLAIMDESK_COMPONENT(VerticalLayoutGroup);
CLAIMDESK_COMPONENT(HorizontalLayoutGroup);
CLAIMDESK_COMPONENT(ContentSizeFitter);

namespace {
// The comma expression gives the constant a value while the registration runs with the static
// initialisers. The names stand in enumerator order.
const bool kEnumNames = (EnumNames::Register<FitMode>({"Unconstrained", "MinSize", "PreferredSize"}), true);

// Null for a missing component and for a disabled one, so callers treat a switched-off group or
// fitter as absent.
template <class T>
T* Enabled(const GameObject& o) {
    T* c = o.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

bool IsController(const GameObject& o) {
    return Enabled<LayoutGroup>(o) || Enabled<ContentSizeFitter>(o);
}

// Sizes computed in the current pass; cleared between the width and the height pass.
std::unordered_map<const RectTransform*, LayoutSizes> g_cache[2];
int g_depth = 0;  // rebuild nesting; the cache is only trusted inside a rebuild

// The children a group arranges, in the order children() gives them, which becomes their order on
// screen. Those filtered out take neither room nor spacing, and measuring and arranging both use
// this list, so they agree on who counts.
std::vector<RectTransform*> LayoutChildren(const RectTransform& rt) {
    std::vector<RectTransform*> out;
    for (GameObject* c : rt.transform().children()) {
        if (!c->activeInHierarchy() || c->IsDestroying()) continue;
        auto* crt = c->GetComponent<RectTransform>();
        if (!crt) continue;
        if (auto* le = Enabled<LayoutElement>(*c); le && le->ignoreLayout) continue;
        out.push_back(crt);
    }
    return out;
}

float RectSize(const RectTransform& rt, int axis) {
    Rect r = rt.rect();
    return axis == 0 ? r.w : r.h;
}

bool Controls(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.childControlWidth : g.childControlHeight;
}
bool Expands(const LayoutGroup& g, int axis) {
    return axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
}

// A child the group does not control reports its present size as both minimum and preferred, with
// no flexible share. A controlled child is measured through GetLayoutSizes, and force expand
// raises its flexible share to at least 1.
LayoutSizes ChildSizes(const LayoutGroup& g, RectTransform& child, int axis) {
    if (!Controls(g, axis)) {
        float s = RectSize(child, axis);
        return {s, s, 0};
    }
    LayoutSizes z = GetLayoutSizes(child, axis);
    if (Expands(g, axis)) z.flexible = std::max(z.flexible, 1.0f);
    return z;
}

// Measures from the bottom up: a group asks its children, which may ask theirs through
// GetLayoutSizes. Without a group an enabled Text supplies the preferred size, and failing that
// the first enabled graphic that has one. LayoutElement overrides come last.
LayoutSizes ComputeSizes(RectTransform& rt, int axis) {
    LayoutSizes out;
    GameObject& o = rt.gameObject();
    if (auto* g = Enabled<LayoutGroup>(o)) {
        // True when the measured axis is the one the group stacks along: y for a vertical group, x
        // for a horizontal one. Sizes add up along it and take the maximum across it.
        bool main = (axis == 1) == g->vertical();
        float pad = axis == 0 ? g->padding.left + g->padding.right : g->padding.top + g->padding.bottom;
        auto kids = LayoutChildren(rt);
        for (RectTransform* k : kids) {
            LayoutSizes s = ChildSizes(*g, *k, axis);
            if (main) {
                out.min += s.min, out.preferred += s.preferred, out.flexible += s.flexible;
            } else {
                out.min = std::max(out.min, s.min), out.preferred = std::max(out.preferred, s.preferred);
                out.flexible = std::max(out.flexible, s.flexible);
            }
        }
        // Three children with spacing 10 add 20. The count test also keeps the unsigned
        // subtraction from wrapping when the group is empty.
        float gaps = main && kids.size() > 1 ? g->spacing * (kids.size() - 1) : 0;
        out.min += pad + gaps;
        out.preferred += pad + gaps;
    } else if (auto* t = Enabled<Text>(o)) {
        // Width: one line; height: wrapped at the width the width pass gave it.
        Vec2 p = axis == 0 ? t->PreferredSizeAt(0) : t->PreferredSize();
        out.preferred = axis == 0 ? p.x : p.y;
    } else {
        for (Graphic* gr : o.GetComponents<Graphic>()) {
            if (!gr->enabled()) continue;
            Vec2 p = gr->LayoutPreferredSize();
            float v = axis == 0 ? p.x : p.y;
            // A negative size means this graphic has no preference, so the search goes on; zero is
            // accepted as an answer.
            if (v >= 0) {
                out.preferred = v;
                break;
            }
        }
    }
    if (auto* le = Enabled<LayoutElement>(o)) {
        float mn = axis == 0 ? le->minWidth : le->minHeight;
        float pr = axis == 0 ? le->preferredWidth : le->preferredHeight;
        float fl = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        // A set value replaces the measured one outright, padding included, so a preferredWidth of
        // 200 on a group means 200 in total.
        if (mn >= 0) out.min = mn;
        if (pr >= 0) out.preferred = pr;
        if (fl >= 0) out.flexible = fl;
    }
    // An override may put the minimum above the preferred size. Arrange interpolates from minimum
    // to preferred and needs them in this order.
    out.preferred = std::max(out.preferred, out.min);
    return out;
}

// Puts a child at pos (from the parent's left or top edge) with the given size on one axis.
void Place(RectTransform& child, int axis, float pos, float size, bool setSize) {
    if (axis == 0) {
        // The size has to be read before the anchors collapse to one point, since a stretched
        // child's rectangle depends on them.
        if (!setSize) size = RectSize(child, 0);
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        // anchoredPosition places the pivot, not the edge: pos 10, size 100 and pivot 0.5 give 60.
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        if (!setSize) size = RectSize(child, 1);
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        // pos counts down from the top while anchored y grows upwards: pos 10, size 40 and pivot
        // 0.5 give -30.
        child.anchoredPosition.y = -pos - size * (1 - child.pivot.y);
    }
}

// Relies on TextAnchor running row by row from the upper left, three to a row. Index 5 is the
// right column of the middle row and gives 1 on x and 0.5 on y.
float AlignFraction(TextAnchor a, int axis) {
    int i = static_cast<int>(a);
    return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}

void Arrange(LayoutGroup& g, RectTransform& rt, int axis) {
    auto kids = LayoutChildren(rt);
    // Also protects the unsigned kids.size() - 1 below.
    if (kids.empty()) return;
    float total = RectSize(rt, axis);
    float padStart = axis == 0 ? g.padding.left : g.padding.top;
    float padEnd = axis == 0 ? g.padding.right : g.padding.bottom;
    float avail = std::max(0.0f, total - padStart - padEnd);
    float align = AlignFraction(g.childAlignment, axis);
    bool controls = Controls(g, axis);
    std::vector<LayoutSizes> sz;
    for (RectTransform* k : kids) sz.push_back(ChildSizes(g, *k, axis));

    if ((axis == 1) == g.vertical()) {
        float gaps = g.spacing * (kids.size() - 1);
        float room = avail - gaps;
        float sumMin = 0, sumPref = 0, sumFlex = 0;
        for (auto& s : sz) sumMin += s.min, sumPref += s.preferred, sumFlex += s.flexible;
        std::vector<float> size(kids.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            if (room >= sumPref) {
                // Spare room is split by flexible share: 60 spare with shares 1 and 2 adds 20 and
                // 40. Without any shares the children keep their preferred size and the alignment
                // places the rest.
                size[i] = sz[i].preferred + (sumFlex > 0 ? (room - sumPref) * sz[i].flexible / sumFlex : 0);
            } else if (room > sumMin && sumPref > sumMin) {
                // Short of room: every child gives up the same share of its preferred-over-minimum.
                float t = (room - sumMin) / (sumPref - sumMin);
                // With room 150, minimums totalling 100 and preferred sizes totalling 200, t is
                // 0.5, so a child ranging from 20 to 60 gets 40.
                size[i] = sz[i].min + (sz[i].preferred - sz[i].min) * t;
            } else {
                // Children are not squeezed below their minimum; they run past the end edge
                // instead.
                size[i] = sz[i].min;
            }
        }
        float used = gaps;
        for (float s : size) used += s;
        // The floor at zero keeps overflowing children starting at the padding instead of being
        // pushed out before it.
        float pos = padStart + std::max(0.0f, avail - used) * align;
        for (size_t i = 0; i < kids.size(); ++i) {
            Place(*kids[i], axis, pos, size[i], controls);
            pos += (controls ? size[i] : RectSize(*kids[i], axis)) + g.spacing;
        }
    } else {
        for (size_t i = 0; i < kids.size(); ++i) {
            // Across the stacking axis each child is sized on its own: a flexible one fills the
            // available room, others take their preferred size up to that room, and the minimum
            // wins over both.
            float size =
                controls ? std::max(sz[i].min, std::min(avail, sz[i].flexible > 0 ? avail : sz[i].preferred))
                         : RectSize(*kids[i], axis);
            Place(*kids[i], axis, padStart + (avail - size) * align, size, controls);
        }
    }
}

// Top-down: a fitter sizes its rectangle, a group places its children, then the children follow.
void SetLayout(RectTransform& rt, int axis) {
    GameObject& o = rt.gameObject();
    if (!o.activeInHierarchy()) return;
    if (auto* f = Enabled<ContentSizeFitter>(o)) {
        FitMode m = axis == 0 ? f->horizontalFit : f->verticalFit;
        if (m != FitMode::Unconstrained) {
            // The fitter sizes the rectangle before Arrange runs, because the group then lays its
            // children out inside the new size.
            LayoutSizes s = GetLayoutSizes(rt, axis);
            rt.SetSizeOnAxis(axis, m == FitMode::MinSize ? s.min : s.preferred);
        }
    }
    if (auto* g = Enabled<LayoutGroup>(o)) Arrange(*g, rt, axis);
    for (GameObject* c : o.transform().children())
        if (auto* crt = c->GetComponent<RectTransform>()) SetLayout(*crt, axis);
}

void Rebuild(RectTransform& root) {
    ++g_depth;
    for (int axis = 0; axis < 2; ++axis) {
        // Cached sizes may depend on rectangles the previous pass has changed, so each pass starts
        // empty. The last clear, after the loop, keeps RectTransform pointers from staying in the
        // maps once the rebuild is over.
        g_cache[0].clear(), g_cache[1].clear();
        SetLayout(root, axis);
    }
    g_cache[0].clear(), g_cache[1].clear();
    --g_depth;
}

// Lets RebuildAll skip a canvas with nothing to lay out. Testing activeSelf is enough on the way
// down, because the caller has checked that the canvas itself is active in the hierarchy.
bool HasControllerBelow(const GameObject& o) {
    if (IsController(o)) return true;
    for (GameObject* c : o.transform().children())
        if (c->activeSelf() && HasControllerBelow(*c)) return true;
    return false;
}
}  // namespace

void LayoutElement::Describe(Fields<LayoutElement>& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void Padding::Describe(Fields<Padding>& f) {
    f.Field("left", &Padding::left)
        .Field("right", &Padding::right)
        .Field("top", &Padding::top)
        .Field("bottom", &Padding::bottom);
}

void LayoutGroup::Describe(Fields<LayoutGroup>& f) {
    f.Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("childControlWidth", &LayoutGroup::childControlWidth)
        .Field("childControlHeight", &LayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}
void VerticalLayoutGroup::Describe(Fields<VerticalLayoutGroup>& f) {
    f.Base<LayoutGroup>();
}
void HorizontalLayoutGroup::Describe(Fields<HorizontalLayoutGroup>& f) {
    f.Base<LayoutGroup>();
}

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& f) {
    f.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

// Within a pass a rectangle is measured once and then answered from the cache, although its group,
// its fitter and its ancestors may all ask. Outside a rebuild the size is computed afresh, since
// nothing would clear a stale entry.
LayoutSizes GetLayoutSizes(RectTransform& rt, int axis) {
    axis = axis ? 1 : 0;
    if (g_depth > 0)
        if (auto it = g_cache[axis].find(&rt); it != g_cache[axis].end()) return it->second;
    LayoutSizes s = ComputeSizes(rt, axis);
    // ComputeSizes recurses into this function and adds entries to the same map, so the result is
    // stored with a new lookup rather than through an iterator held across the call.
    if (g_depth > 0) g_cache[axis][&rt] = s;
    return s;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    // From the topmost controller above, so the parents' sizes account for this one's new size.
    RectTransform* root = rect;
    // The climb ends at the first parent that is not an enabled group or fitter, so a group above
    // such a parent is not rebuilt by this call.
    for (Transform* p = rect->transform().parent(); p; p = p->parent()) {
        auto* prt = p->gameObject().GetComponent<RectTransform>();
        if (!prt || !IsController(p->gameObject())) break;
        root = prt;
    }
    Rebuild(*root);
}

void LayoutRebuilder::RebuildAll() {
    // Loops over a copy, so a change to the canvas list during a rebuild does not disturb the
    // loop. Nested canvases are skipped here because SetLayout reaches them through their root's
    // children.
    for (Canvas* c : std::vector<Canvas*>(Canvas::All())) {
        if (!c->isRootCanvas() || !c->gameObject().activeInHierarchy()) continue;
        if (!HasControllerBelow(c->gameObject())) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) {
            Rebuild(*rt);
        } else {
            // A canvas authored without its own rectangle: its children are the layout roots.
            for (GameObject* child : std::vector<GameObject*>(c->transform().children()))
                if (auto* crt = child->GetComponent<RectTransform>()) Rebuild(*crt);
        }
    }
}

}  // namespace engine
