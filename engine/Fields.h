/*
 * Turns a type's Describe into a table of type-erased functions that read, write, copy and call
 * its members. TypeInfoOf builds that table once per type by handing a Fields builder to Describe;
 * Field stores lambdas around a member pointer, and each lambda forwards to the FieldCodec for the
 * member's type. Codecs for vectors and nested structs call further codecs, so whole trees of
 * values work through the same three operations. Errors travel back as a false result with text in
 * err.
 */
#pragma once
// Field binding: each type lists its authored fields and callable methods once,
//   static void Describe(Fields<Door>& f) { f.Field("Speed", &Door::Speed).Method("Open", &Door::Open); }
// and that one list drives scene loading, cloning and debug dumps.
// Supported field types: bool, integers, float, double, std::string, Vec2, Vec3, Color, enums (by
// number or by a registered name), std::vector of any of these, Ref<GameObject>, Ref<Component> (an
// object path inside the file; the component is found on it), asset pointers (by name) and nested
// structs that have their own Describe.
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Math.h"
#include "Object.h"

namespace engine {

class GameObject;
class Behaviour;
using Json = nlohmann::json;

// Where a value is being read: used to resolve paths and to name the place in errors.
struct BindContext {
    std::string file;
    std::string objectPath;
    // ReadFields sets this for each key it meets, so inside a nested struct it holds the inner
    // member's name.
    std::string field;
    // Resolves an object path written in the file; nullptr when nothing matches.
    std::function<GameObject*(const std::string&)> resolve;
};

// Source object -> its copy, for remapping references when a tree is cloned.
struct CloneMap {
    // Filled with one entry per copied object before references are remapped.
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* Map(T* p) const {
        // A pointer into the copied tree becomes its copy, null stays null, and a pointer to
        // something outside the tree is kept, so the clone shares that object with the original.
        // The cast relies on each copy having its source's type.
        if (!p) return nullptr;
        auto it = map.find(p);
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

// One member with its type erased. The void pointers must point to the very type whose TypeInfo
// holds this entry, because the stored functions cast them straight back to it.
struct FieldInfo {
    std::string name;
    // Returns false with err set when the value has the wrong type or a reference does not resolve.
    std::function<bool(void*, const Json&, BindContext&, std::string& err)> read;
    std::function<Json(const void*)> write;
    std::function<void(const void* src, void* dst, const CloneMap&)> copy;
};

struct MethodInfo {
    std::string name;
    // The argument arrives as text and is converted to the parameter's type by the lambda that
    // Fields::Method builds.
    std::function<void(void*, const std::string& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Field names are unique within a type because Fields replaces duplicates. The pointer refers
    // into the vector, so it stays valid once the TypeInfo is complete.
    const FieldInfo* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    // Methods are appended without replacing, so the first one described under a name is the one
    // found.
    const MethodInfo* FindMethod(const std::string& n) const {
        for (auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

// Names for an enum, so data can write "Dynamic" instead of 0.
class EnumNames {
  public:
    // A name's position is its enum value: with {"A", "B", "C"}, "C" reads as 2. The list
    // therefore has to follow an enum that counts up from 0 without gaps. Registering again
    // replaces the list.
    template <class E>
    static void Register(std::vector<std::string> names) {
        Table()[std::type_index(typeid(E))] = std::move(names);
    }
    // Null means that no names were registered, and the codec then works with numbers alone.
    // Entries of an unordered_map do not move when it grows, so the pointer outlives later
    // registrations.
    static const std::vector<std::string>* Of(std::type_index t) {
        auto it = Table().find(t);
        return it == Table().end() ? nullptr : &it->second;
    }

  private:
    static std::unordered_map<std::type_index, std::vector<std::string>>& Table();
};

// Declared early because the concept below has to name Fields before it is defined.
template <class T>
class Fields;
template <class T>
const TypeInfo& TypeInfoOf();

// A plain Describe inherited from a base takes Fields of that base and does not match here, so a
// derived type needs its own Describe, usually starting with Base.
template <class T>
concept Describable = requires(Fields<T>& f) {
    T::Describe(f);
};

// Asset types expose a lookup by name and their name.
template <class A>
concept AssetType = requires(const std::string& n, const A& a) {
    { A::Find(n) } -> std::convertible_to<A*>;
    { a.Name() } -> std::convertible_to<std::string>;
};

std::string JsonTypeName(const Json& v);

// The JSON number as V when it fits (an integer within V's range for integral V, a finite value within
// V's range otherwise); false for anything else, so no read wraps or overflows.
template <class V>
bool NumberAs(const Json& j, V& out) {
    if constexpr (std::is_integral_v<V>) {
        using Wide = std::conditional_t<std::is_signed_v<V>, long long, unsigned long long>;
        // The library stores a parsed integer without a minus sign as unsigned, so it is compared
        // as unsigned and cannot wrap. For an 8-bit unsigned V, 300 is above 255 and is refused.
        if (j.is_number_unsigned()) {
            const auto n = j.get<unsigned long long>();
            if (n > static_cast<unsigned long long>(std::numeric_limits<V>::max())) return false;
            return out = static_cast<V>(n), true;
        }
        if (!j.is_number_integer()) return false;
        const auto n = j.get<long long>();
        // Refused before the cast to Wide, where -1 would turn into the largest unsigned 64-bit
        // value and fit a 64-bit V.
        if (n < 0 && !std::is_signed_v<V>) return false;
        // Both sides are widened to the same signedness, so the comparison is exact: for a signed
        // 8-bit V, -129 is below -128 and fails.
        if (static_cast<Wide>(n) < static_cast<Wide>(std::numeric_limits<V>::lowest()) ||
            static_cast<Wide>(n) > static_cast<Wide>(std::numeric_limits<V>::max()))
            return false;
        return out = static_cast<V>(n), true;
    } else {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        if constexpr (std::is_same_v<V, float>) {
            return ToFloat(d, out);
        } else {
            if (!std::isfinite(d)) return false;
            return out = static_cast<V>(d), true;
        }
    }
}

// Left undefined on purpose of the language rule that an incomplete type cannot be used: a field
// whose type has no codec fails to compile.
template <class V>
struct FieldCodec;

template <class V>
requires(std::is_arithmetic_v<V>) struct FieldCodec<V> {
    static bool Read(const Json& j, V& v, BindContext&, std::string& err) {
        // bool comes first because it also counts as integral. A JSON 1 is not accepted for it.
        if constexpr (std::is_same_v<V, bool>) {
            if (!j.is_boolean()) return err = "expected true or false, got " + JsonTypeName(j), false;
            v = j.get<bool>();
        } else if constexpr (std::is_integral_v<V>) {
            // The type is tested apart from the range, so the error tells which was wrong. A
            // number written as 3.0 is a float in JSON and is refused here.
            if (!j.is_number_integer()) return err = "expected an integer, got " + JsonTypeName(j), false;
            if (!NumberAs(j, v)) return err = "integer " + j.dump() + " is out of range", false;
        } else {
            if (!j.is_number()) return err = "expected a number, got " + JsonTypeName(j), false;
            if (!NumberAs(j, v)) return err = "number " + j.dump() + " is out of range", false;
        }
        return true;
    }
    static Json Write(const V& v) { return v; }
    static void Copy(const V& s, V& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, BindContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a string, got " + JsonTypeName(j), false;
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v) { return v; }
    static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& err);

template <>
struct FieldCodec<Vec2> {
    static bool Read(const Json& j, Vec2& v, BindContext&, std::string& err) {
        // Read into a temporary, so v keeps its old value when the read fails.
        float f[2] = {0, 0};
        if (!ReadFloats(j, f, 2, 2, err)) return false;
        v = {f[0], f[1]};
        return true;
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void Copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
    static bool Read(const Json& j, Vec3& v, BindContext&, std::string& err) {
        // The third number may be left out and then becomes 0, whatever v held before: [1, 2]
        // gives (1, 2, 0).
        float f[3] = {0, 0, 0};
        if (!ReadFloats(j, f, 2, 3, err)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Rect> {
    static bool Read(const Json& j, Rect& v, BindContext&, std::string& err) {
        // The order is x, y, w, h, the same as Write produces.
        float f[4] = {0, 0, 0, 0};
        if (!ReadFloats(j, f, 4, 4, err)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.w, v.h}); }
    static void Copy(const Rect& s, Rect& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& v, BindContext&, std::string& err);
    // Writes four numbers even when the colour was read from a hex string; Read accepts both
    // forms.
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class E>
requires(std::is_enum_v<E>) struct FieldCodec<E> {
    static bool Read(const Json& j, E& v, BindContext&, std::string& err) {
        const auto* names = EnumNames::Of(typeid(E));
        // A number is taken as it stands, whether or not a name is registered for it.
        if (j.is_number_integer()) {
            int n = 0;
            if (!NumberAs(j, n)) return err = "value " + j.dump() + " is out of range", false;
            v = static_cast<E>(n);
            return true;
        }
        // The match is exact, including case, and the index found becomes the value. A string for
        // an enum without registered names falls through to the type error below.
        if (j.is_string() && names) {
            for (size_t i = 0; i < names->size(); ++i)
                if ((*names)[i] == j.get<std::string>()) return v = static_cast<E>(i), true;
            err = "unknown value \"" + j.get<std::string>() + "\"";
            return false;
        }
        err = "expected an enum value, got " + JsonTypeName(j);
        return false;
    }
    static Json Write(const E& v) {
        const auto* names = EnumNames::Of(typeid(E));
        int i = static_cast<int>(v);
        // Values outside the name list are written as numbers, which Read takes back unchanged.
        if (names && i >= 0 && i < static_cast<int>(names->size())) return (*names)[i];
        return i;
    }
    static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    // Fills a separate vector and moves it in only when every element was read, so a bad element
    // leaves v as it was. Each level puts its index in front of the error: [1, "x"] read as
    // integers gives "[1] expected an integer, got a string".
    static bool Read(const Json& j, std::vector<V>& v, BindContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected an array, got " + JsonTypeName(j), false;
        std::vector<V> out(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<V>::Read(j[i], out[i], ctx, err))
                return err = "[" + std::to_string(i) + "] " + err, false;
        v = std::move(out);
        return true;
    }
    static Json Write(const std::vector<V>& v) {
        // Starts as an explicit array, so an empty vector is written as [] and not as null.
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e));
        return a;
    }
    static void Copy(const std::vector<V>& s, std::vector<V>& d, const CloneMap& m) {
        // Elements are copied through their codec instead of by assigning the vector, so
        // references held inside it are remapped too.
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<V>::Copy(s[i], d[i], m);
    }
};

// Object and component references by path inside the file being loaded.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& v, BindContext& ctx, std::string& err);
    static Json Write(const Ref<T>& v);
    // This is where cloning redirects references: the target is looked up in m, and the copy
    // points to the cloned object when there is one.
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) { d = Ref<T>(m.Map(s.get())); }
};

template <AssetType A>
struct FieldCodec<A*> {
    static bool Read(const Json& j, A*& v, BindContext&, std::string& err) {
        // Both null and an empty name clear the pointer without a lookup.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return v = nullptr, true;
        if (!j.is_string()) return err = "expected an asset name, got " + JsonTypeName(j), false;
        v = A::Find(
            j.get<std::string>());  // a missing asset logs its own error and yields a placeholder or null
        return true;
    }
    static Json Write(A* const& v) { return v ? Json(std::string(v->Name())) : Json(nullptr); }
    // Assets are shared between an object and its clone, so the pointer is not remapped.
    static void Copy(A* const& s, A*& d, const CloneMap&) { d = s; }
};

template <class T>
const TypeInfo& TypeInfoOf();
// Reads the members of obj present in j, naming the first problem in err. Unknown names are errors.
bool ReadFields(const TypeInfo& info, void* obj, const Json& j, BindContext& ctx, std::string& err);
Json WriteFields(const TypeInfo& info, const void* obj);
// Both src and dst must be objects of the type that info describes.
void CopyFields(const TypeInfo& info, const void* src, void* dst, const CloneMap& m);

// Defined in the class: clang does not match out-of-line members of a constrained partial
// specialisation.
template <Describable S>
requires(!std::is_base_of_v<Object, S>) struct FieldCodec<S> {
    // Reads straight into v, so members absent from j keep their current values. Types derived
    // from Object are excluded by the constraint and are held through references instead.
    static bool Read(const Json& j, S& v, BindContext& ctx, std::string& err) {
        if (!j.is_object()) return err = "expected an object, got " + JsonTypeName(j), false;
        return ReadFields(TypeInfoOf<S>(), &v, j, ctx, err);
    }
    static Json Write(const S& v) { return WriteFields(TypeInfoOf<S>(), &v); }
    static void Copy(const S& s, S& d, const CloneMap& m) { CopyFields(TypeInfoOf<S>(), &s, &d, m); }
};

// The builder handed to Describe. It only refers to the TypeInfo being filled, and its calls
// return the builder itself so that they can be chained.
template <class T>
class Fields {
  public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class C, class V>
    Fields& Field(const char* name, V C::*member) {
        // The member may be declared in T or in a base of T; anything else is refused at compile
        // time.
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo fi;
        fi.name = name;
        // The lambda keeps just the member pointer and gets the object on each call. The codec is
        // picked from V at compile time.
        fi.read = [member](void* o, const Json& j, BindContext& ctx, std::string& err) {
            return FieldCodec<V>::Read(j, static_cast<T*>(o)->*member, ctx, err);
        };
        fi.write = [member](const void* o) {
            return FieldCodec<V>::Write(static_cast<const T*>(o)->*member);
        };
        fi.copy = [member](const void* s, void* d, const CloneMap& m) {
            FieldCodec<V>::Copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, m);
        };
        Replace(std::move(fi));
        return *this;
    }

    // Exposes a method to messages by name (animation events, buttons, host callbacks).
    template <class C>
    Fields& Method(const char* name, void (C::*m)()) {
        // The text argument is ignored for a method without parameters.
        info_.methods.push_back({name, [m](void* o, const std::string&) { (static_cast<T*>(o)->*m)(); }});
        return *this;
    }
    template <class C, class A>
    Fields& Method(const char* name, void (C::*m)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // Converts the text to the parameter's type without reporting errors. For bool only "true"
        // and "1" are true; for integers "2.9" gives 2, and text that does not start with a number
        // gives 0. Remaining types go through a double.
        info_.methods.push_back({name, [m](void* o, const std::string& s) {
                                     if constexpr (std::is_same_v<Arg, std::string>)
                                         (static_cast<T*>(o)->*m)(s);
                                     else if constexpr (std::is_same_v<Arg, bool>)
                                         (static_cast<T*>(o)->*m)(s == "true" || s == "1");
                                     else if constexpr (std::is_integral_v<Arg>)
                                         (static_cast<T*>(o)->*m)(static_cast<Arg>(std::atoll(s.c_str())));
                                     else
                                         (static_cast<T*>(o)->*m)(static_cast<Arg>(std::atof(s.c_str())));
                                 }});
        return *this;
    }

    // Takes over the fields and methods a base type describes.
    template <class B>
    Fields& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& b = TypeInfoOf<B>();
        // A base can sit at an offset inside T, so the untyped pointer is first turned into T* and
        // then into B*. Casting it straight to B* could point at the wrong bytes.
        auto up = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        auto cup = [](const void* p) -> const void* {
            return static_cast<const B*>(static_cast<const T*>(p));
        };
        // Each inherited field is wrapped so that it takes a T pointer and passes the adjusted B
        // pointer on to the original function.
        for (const FieldInfo& f : b.fields) {
            FieldInfo fi;
            fi.name = f.name;
            fi.read = [r = f.read, up](void* o, const Json& j, BindContext& c, std::string& e) {
                return r(up(o), j, c, e);
            };
            fi.write = [w = f.write, cup](const void* o) { return w(cup(o)); };
            fi.copy = [cp = f.copy, up, cup](const void* s, void* d, const CloneMap& m) {
                cp(cup(s), up(d), m);
            };
            // A field of the same name already described is overwritten, so calling Base first
            // lets the type's own Field calls win.
            Replace(std::move(fi));
        }
        for (const MethodInfo& mi : b.methods)
            info_.methods.push_back(
                {mi.name, [c = mi.call, up](void* o, const std::string& a) { c(up(o), a); }});
        return *this;
    }

  private:
    // Keeps field names unique. A replacement takes the place of the old entry, so the order of
    // the fields stays the same.
    void Replace(FieldInfo fi) {
        for (auto& f : info_.fields)
            if (f.name == fi.name) return void(f = std::move(fi));
        info_.fields.push_back(std::move(fi));
    }
    TypeInfo& info_;
};

// Describe runs once per type, on the first call, and later calls return the same table. A struct
// that holds a vector of itself still works, because Field only stores lambdas and the nested
// TypeInfoOf call happens when a value is read or written.
template <class T>
const TypeInfo& TypeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = typeid(T).name();
        // A type without a matching Describe gets a table with no fields or methods.
        if constexpr (Describable<T>) {
            Fields<T> f(i);
            T::Describe(f);
        }
        return i;
    }();
    return info;
}

}  // namespace engine
