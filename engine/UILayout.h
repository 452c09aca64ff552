#pragma once
// Automatic layout of UI rectangles: rows and columns of children, sizes from what the children
// prefer (texts measure themselves), and fitters that size a rectangle to its content.
// Layout runs once a frame after LateUpdate for every canvas; ForceRebuildLayoutImmediate runs it at
// once (before reading sizes in the same frame).
#include "UI.h"

namespace engine {

// Overrides what a rectangle reports to the layout group above it. Negative values mean "not set".
class LayoutElement : public Behaviour {
  public:
    bool ignoreLayout = false;  // the parent's group leaves this child where it is
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;  // share of the spare room
    static void Describe(Fields<LayoutElement>& f);
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(Fields<Padding>& f);
};

// Children in a column (Vertical) or a row (Horizontal), first child at the top / left.
class LayoutGroup : public Behaviour {
  public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;   // the group sets children's widths
    bool childControlHeight = true;  // the group sets children's heights
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    static void Describe(Fields<LayoutGroup>& f);
    virtual bool vertical() const = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    static void Describe(Fields<VerticalLayoutGroup>& f);
    bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    static void Describe(Fields<HorizontalLayoutGroup>& f);
    bool vertical() const override { return false; }
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle from its content: a layout group's children, or its text.
class ContentSizeFitter : public Behaviour {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    static void Describe(Fields<ContentSizeFitter>& f);
};

// Sizes a rectangle reports to layout on one axis (0 x, 1 y), canvas units.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};
LayoutSizes GetLayoutSizes(RectTransform& rt, int axis);

class LayoutRebuilder {
  public:
    // Lays out the layout tree that contains rect (from the topmost group or fitter above it) now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Lays out every canvas (the engine calls this once a frame).
    static void RebuildAll();
};

}  // namespace engine
