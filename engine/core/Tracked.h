// Tracked<T, Notice>: a public field that tells its owner when it is given a different value, so
// systems learn what changed instead of comparing everything every frame.
//
// Reads convert implicitly to const T& (or use value(), or -> for a member; on a smart pointer
// -> reaches the object it points to). Assigning a whole value (also from another tracked field,
// or with += etc.) notices the owner when the value differs. Member writes such as
// `color.a = 0.5f` do not compile: assign a new value instead. Only the owner may make or copy a
// tracked field (when the owner itself is copied); elsewhere take the value (`Vector3 p = t->x`).
//
// Declare one with KORVANE_TRACKED(Owner, Type, name, Hook) inside the owner: assignment then
// calls owner->Hook().
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Korvane::Engine {

template <class T, class Notice> class Tracked;
template <class U> inline constexpr bool isTracked = false;
template <class T, class N> inline constexpr bool isTracked<Tracked<T, N>> = true;

template <class T, class Notice> class Tracked {
  public:
    Tracked& operator=(const T& v) {
        if (!(held == v)) {
            held = v;
            Notice::Changed(this);
        }
        return *this;
    }
    Tracked& operator=(const Tracked& other) { return *this = other.held; }
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U&&, T> && !std::is_same_v<std::decay_t<U>, T>>>
    Tracked& operator=(U&& v) {
        return *this = T(std::forward<U>(v));
    }

    operator const T&() const { return held; }
    const T& value() const { return held; }
    decltype(auto) operator->() const {
        if constexpr (requires(const T& t) { t.operator->(); })
            return (held);
        else
            return &held;
    }
    template <class U = T> auto operator*() const -> decltype(*std::declval<const U&>()) { return *held; }
    explicit operator bool() const
        requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, const T&>) {
        return bool(held);
    }

    friend bool operator==(const Tracked& a, const Tracked& b) { return a.held == b.held; }
    template <class U>
    requires(!isTracked<U>) friend auto operator==(const Tracked& a, const U& b)
        -> decltype(std::declval<const T&>() == b) {
        return a.held == b;
    }

    template <class U> auto operator+(const U& u) const -> decltype(std::declval<const T&>() + u) {
        return held + u;
    }
    template <class U> auto operator-(const U& u) const -> decltype(std::declval<const T&>() - u) {
        return held - u;
    }
    template <class U> auto operator*(const U& u) const -> decltype(std::declval<const T&>() * u) {
        return held * u;
    }
    template <class U> auto operator/(const U& u) const -> decltype(std::declval<const T&>() / u) {
        return held / u;
    }
    template <class U = T> auto operator-() const -> decltype(-std::declval<const U&>()) { return -held; }
    template <class U> Tracked& operator+=(const U& u) { return *this = T(held + u); }
    template <class U> Tracked& operator-=(const U& u) { return *this = T(held - u); }
    template <class U> Tracked& operator*=(const U& u) { return *this = T(held * u); }
    template <class U> Tracked& operator/=(const U& u) { return *this = T(held / u); }

  private:
    // Made and copied only inside the owner.
    friend typename Notice::Owner;
    Tracked() = default;
    Tracked(const T& v) : held(v) {}
    Tracked(const Tracked&) = default;

    T held{};
};

} // namespace Korvane::Engine

// The owner is found from the field's address; the owners are single-inheritance classes, where
// member offsets are fixed.
#define KORVANE_TRACKED(OwnerType, Type, field, Hook)                                                        \
    struct field##Notice {                                                                                   \
        using Owner = OwnerType;                                                                             \
        static void Changed(void* f) {                                                                       \
            _Pragma("GCC diagnostic push")                                                                   \
                _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") auto* owner =                       \
                    reinterpret_cast<OwnerType*>(static_cast<char*>(f) - offsetof(OwnerType, field));        \
            _Pragma("GCC diagnostic pop") owner->Hook();                                                     \
        }                                                                                                    \
    };                                                                                                       \
    ::Korvane::Engine::Tracked<Type, field##Notice> field
