#pragma once
// Sheet columns of a record type: each record lists its fields once,
//   static void DescribeColumns(Columns<ItemConfig>& c) { c.Column("Id", &ItemConfig::Id); }
// and that list drives reading sheet cells (FillData) and the JSON dump of the sync tool.
// The conversions table lives in CellCodec below: integers, decimals, booleans, strings (plain or
// absent-able), enumerations by member name, Vec3 "(x,y,z)", HTML colours, ';'-separated lists of
// numbers, strings and enumerations, and asset references by name (any engine asset type).
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"

namespace game {

// A cell whose text does not convert to its field's type. Stops the whole list.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What one FillData run shares between cells: lines for the log (enumeration list element names).
struct CellContext {
    std::vector<std::string> log;
};

namespace cells {
// Standard text-to-number conversions: surrounding white space allowed, nothing else.
int64_t ParseInteger(std::string_view text, int64_t min, int64_t max);
double ParseDecimal(std::string_view text);
bool ParseBoolean(std::string_view text);
engine::Vec3 ParseVector3(std::string_view text);
// "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name ("red", "white", ...).
engine::Color ParseHtmlColor(std::string_view text);
// Splits at the list separator ';'; keepEmpty false drops empty pieces.
std::vector<std::string> SplitList(std::string_view text, bool keepEmpty);
// Member names of an enumeration in value order, so cells can name members. Names registered with
// engine::EnumNames for scene data are used too; this adds the type's name for the log.
void RegisterEnumNames(const std::type_info& type, std::string typeName, std::vector<std::string> names);
int EnumValue(const std::type_info& type, std::string_view text);
nlohmann::ordered_json EnumJson(const std::type_info& type, int value);
std::string TypeName(const std::type_info& type);
}  // namespace cells

template <class V>
struct CellCodec;

template <class V>
requires(std::is_integral_v<V> && !std::is_same_v<V, bool>) struct CellCodec<V> {
    static void Read(std::string_view text, V& v, CellContext&) {
        v = static_cast<V>(cells::ParseInteger(text, static_cast<int64_t>(std::numeric_limits<V>::min()),
                                               static_cast<int64_t>(std::numeric_limits<V>::max())));
    }
    static nlohmann::ordered_json Json(const V& v) { return v; }
};

template <>
struct CellCodec<bool> {
    static void Read(std::string_view text, bool& v, CellContext&) { v = cells::ParseBoolean(text); }
    static nlohmann::ordered_json Json(const bool& v) { return v; }
};

template <class V>
requires(std::is_floating_point_v<V>) struct CellCodec<V> {
    static void Read(std::string_view text, V& v, CellContext&) {
        v = static_cast<V>(cells::ParseDecimal(text));
    }
    static nlohmann::ordered_json Json(const V& v) { return v; }
};

template <>
struct CellCodec<std::string> {
    static void Read(std::string_view text, std::string& v, CellContext&) { v = std::string(text); }
    static nlohmann::ordered_json Json(const std::string& v) { return v; }
};

// Text fields of the content records: absent (null) until a non-empty cell fills them.
template <>
struct CellCodec<std::optional<std::string>> {
    static void Read(std::string_view text, std::optional<std::string>& v, CellContext&) {
        v = std::string(text);
    }
    static nlohmann::ordered_json Json(const std::optional<std::string>& v) {
        return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
    }
};

template <class E>
requires(std::is_enum_v<E>) struct CellCodec<E> {
    static void Read(std::string_view text, E& v, CellContext&) {
        v = static_cast<E>(cells::EnumValue(typeid(E), text));
    }
    static nlohmann::ordered_json Json(const E& v) { return cells::EnumJson(typeid(E), static_cast<int>(v)); }
};

template <>
struct CellCodec<engine::Vec3> {
    static void Read(std::string_view text, engine::Vec3& v, CellContext&) { v = cells::ParseVector3(text); }
    static nlohmann::ordered_json Json(const engine::Vec3& v) {
        return nlohmann::ordered_json::array({v.x, v.y, v.z});
    }
};

template <>
struct CellCodec<engine::Color> {
    static void Read(std::string_view text, engine::Color& v, CellContext&) {
        v = cells::ParseHtmlColor(text);
    }
    static nlohmann::ordered_json Json(const engine::Color& v) {
        return nlohmann::ordered_json::array({v.r, v.g, v.b, v.a});
    }
};

// An asset by name through the engine's registry of that kind; a name it does not hold gives null.
template <engine::AssetType A>
struct CellCodec<A*> {
    static void Read(std::string_view text, A*& v, CellContext&) {
        const std::string name(text);
        if constexpr (requires { A::Exists(name); }) {
            if (!A::Exists(name)) return void(v = nullptr);
        }
        v = A::Find(name);
    }
    static nlohmann::ordered_json Json(A* const& v) {
        return v ? nlohmann::ordered_json(std::string(v->Name())) : nlohmann::ordered_json(nullptr);
    }
};

// Lists: split at ';'. Numbers and enumerations keep every piece (an empty one is an error);
// strings and asset names drop empty pieces.
template <class V>
struct CellCodec<std::vector<V>> {
    static void Read(std::string_view text, std::vector<V>& v, CellContext& ctx) {
        constexpr bool dropEmpty = std::is_same_v<V, std::string> || std::is_pointer_v<V>;
        if constexpr (std::is_enum_v<V>) ctx.log.push_back(cells::TypeName(typeid(V)));
        std::vector<V> out;
        for (const std::string& piece : cells::SplitList(text, !dropEmpty)) {
            V e{};
            CellCodec<V>::Read(piece, e, ctx);
            out.push_back(std::move(e));
        }
        v = std::move(out);
    }
    static nlohmann::ordered_json Json(const std::vector<V>& v) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (const auto& e : v) a.push_back(CellCodec<V>::Json(e));
        return a;
    }
};

template <class E>
requires(std::is_enum_v<E>) void RegisterEnumNames(std::string typeName, std::vector<std::string> names) {
    cells::RegisterEnumNames(typeid(E), std::move(typeName), std::move(names));
}

template <class T>
class Columns {
  public:
    struct Entry {
        std::string name;
        std::string typeName;
        // Throws ConversionError when the text does not fit the field's type.
        std::function<void(T&, std::string_view, CellContext&)> read;
        std::function<nlohmann::ordered_json(const T&)> json;
    };

    template <class V>
    Columns& Column(const char* name, V T::*member) {
        entries_.push_back({name, cells::TypeName(typeid(V)),
                            [member](T& r, std::string_view text, CellContext& ctx) {
                                CellCodec<V>::Read(text, r.*member, ctx);
                            },
                            [member](const T& r) { return CellCodec<V>::Json(r.*member); }});
        return *this;
    }

    // The field of exactly that name; nullptr when the record has none.
    const Entry* Find(std::string_view name) const {
        for (const Entry& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

template <class T>
const Columns<T>& ColumnsOf() {
    static const Columns<T> columns = [] {
        Columns<T> c;
        T::DescribeColumns(c);
        return c;
    }();
    return columns;
}

// One record as a JSON object, fields in declaration order.
template <class T>
nlohmann::ordered_json RecordJson(const T& record) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& e : ColumnsOf<T>().Entries()) j[e.name] = e.json(record);
    return j;
}

}  // namespace game
