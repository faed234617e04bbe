#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace eng {

// The hash kept copies of a picture's part key by: the texture, the version of its pixels and
// the numbers that say which part and how it is drawn.
inline size_t PartHash(const void* texture, uint64_t version, std::initializer_list<int> part) {
    size_t h = std::hash<const void*>()(texture) ^ (std::hash<uint64_t>()(version) * 31);
    for (int v : part) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

}  // namespace eng
