#pragma once
// Casts of components to what they are, remembered per dynamic type. GetComponent and the UI's tree
// walks ask every component of an object whether it is a T many times a frame; dynamic_cast answers by
// walking the class tree and comparing type names, while the answer depends only on the component's
// dynamic type. Main thread only, as the scene itself is.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

// A fixed open-addressed table from a dynamic type to a small value, filled on first sight of each
// type. Zero-initialised static storage: no set-up, nothing to free. When it is full, the caller
// computes the answer itself.
template <class V, size_t N = 256>
class TypeMemo {
    static_assert((N & (N - 1)) == 0, "N must be a power of two");

  public:
    // The value for `type`, computing it with `compute()` the first time.
    template <class Compute>
    V Get(const std::type_info* type, Compute compute) {
        const size_t mask = N - 1;
        size_t i =
            static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        for (size_t probe = 0; probe < N / 2; ++probe, i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.type == type) return s.value;
            if (!s.type) {
                s.value = compute();
                s.type = type;
                return s.value;
            }
        }
        return compute();
    }

  private:
    struct Slot {
        const std::type_info* type;
        V value;
    };
    Slot slots_[N];
};

inline constexpr std::ptrdiff_t kNotThisType = PTRDIFF_MIN;

// b as a T (nullptr when it is not one), exactly as dynamic_cast<T*>(b) answers. B is polymorphic.
template <class T, class B>
T* ComponentCast(B* b) {
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, B>) {
        return b;
    } else {
        if (!b) return nullptr;
        // Within one dynamic type the T part always sits at the same distance from the B part.
        static TypeMemo<std::ptrdiff_t> memo;
        const std::ptrdiff_t offset = memo.Get(&typeid(*b), [b] {
            T* t = dynamic_cast<T*>(b);
            return t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(b) : kNotThisType;
        });
        if (offset == kNotThisType) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_cv_t<B>*>(b)) + offset);
    }
}

}  // namespace engine::detail
