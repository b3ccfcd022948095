// The enclosure services elements of an enclosure (enclosures[].ses), shared by the enclosure list and
// the diagnostic pages.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim_api.h"
#include "wire/blocks/SesPages.h"

namespace sim {

struct SesType {
    uint8_t type;
    std::vector<std::array<uint8_t, 4>> elements;
};

// The element types in header order: "ses" when given, else the default set; slot types without
// "elements" take one element per slot from the drives in it (OK, or code 5 when empty).
std::vector<SesType> sesTypes(const Json& ctrl, const Json& enclosure);

} // namespace sim
