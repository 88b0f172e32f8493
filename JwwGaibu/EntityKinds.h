// The entity kinds of the container, listed once: every list of the kinds
// (clearing, reservations, the dump, checks) walks this table, so a new
// kind is one more row here.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "JwwGaibu/JwwGaibu.h"

namespace jww {

// One kind: its code in the entity index, its name in the dump, and the
// container's count and array of it.
template <class Rec>
struct EntityKind {
    using Record = Rec;
    int32_t code;
    std::string_view name;
    int32_t TJGdata::*count;
    std::vector<Rec> TJGdata::*array;
};

// In the order of their codes, 1-15.
inline constexpr auto kEntityKinds = std::make_tuple(
    EntityKind<TJwwEntLine>{JwwKind::Line, "line", &TJGdata::EntLineN,
                            &TJGdata::EntLine},
    EntityKind<TJwwEntCircle>{JwwKind::Circle, "circle", &TJGdata::EntCircN,
                              &TJGdata::EntCirc},
    EntityKind<TJwwEntArc>{JwwKind::Arc, "arc", &TJGdata::EntArcN,
                           &TJGdata::EntArc},
    EntityKind<TJwwEntText>{JwwKind::Text, "text", &TJGdata::EntTextN,
                            &TJGdata::EntText},
    EntityKind<TJwwEntPnt>{JwwKind::Pnt, "point", &TJGdata::EntPntN,
                           &TJGdata::EntPnt},
    EntityKind<TJwwEntMark>{JwwKind::Mark, "mark", &TJGdata::EntMarkN,
                            &TJGdata::EntMark},
    EntityKind<TJwwEntDim>{JwwKind::Dim, "dim", &TJGdata::EntDimN,
                           &TJGdata::EntDim},
    EntityKind<TJwwEntBlk>{JwwKind::Blk, "block", &TJGdata::EntBlkN,
                           &TJGdata::EntBlk},
    EntityKind<TJwwEntSld2>{JwwKind::Sld2, "sl2", &TJGdata::EntSld2N,
                            &TJGdata::EntSld2},
    EntityKind<TJwwEntSld3>{JwwKind::Sld3, "sl3", &TJGdata::EntSld3N,
                            &TJGdata::EntSld3},
    EntityKind<TJwwEntSld4>{JwwKind::Sld4, "sl4", &TJGdata::EntSld4N,
                            &TJGdata::EntSld4},
    EntityKind<TJwwEntSldC>{JwwKind::SldC, "sc", &TJGdata::EntSldCN,
                            &TJGdata::EntSldC},
    EntityKind<TJwwEntSldC>{JwwKind::SldE, "se", &TJGdata::EntSldEN,
                            &TJGdata::EntSldE},
    EntityKind<TJwwEntSldD>{JwwKind::SldO, "so", &TJGdata::EntSldON,
                            &TJGdata::EntSldO},
    EntityKind<TJwwEntSldD>{JwwKind::SldG, "sg", &TJGdata::EntSldGN,
                            &TJGdata::EntSldG});

inline constexpr int32_t kKindCount =
    static_cast<int32_t>(std::tuple_size_v<decltype(kEntityKinds)>);

// Calls f with every kind of the table, in the order of their codes.
template <class F>
constexpr void ForEachKind(F&& f) {
    std::apply([&f](const auto&... kind) { (f(kind), ...); }, kEntityKinds);
}

// Calls f with the kind whose code is `code`; false if there is none.
template <class F>
constexpr bool WithKind(int32_t code, F&& f) {
    bool found = false;
    ForEachKind([&](const auto& kind) {
        if (kind.code != code) return;
        found = true;
        f(kind);
    });
    return found;
}

static_assert([] {
    int32_t next = 1;
    bool inOrder = true;
    ForEachKind([&](const auto& kind) { inOrder &= kind.code == next++; });
    return inOrder;
}());

}  // namespace jww
