// The ways a file of an assets tree is damaged for the damaged-tree test: cut in half, zeroed,
// overwritten with noise, a picture's header claiming 20000 x 20000, and nesting without end where
// the format nests (JSON, property lists, XML).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace damagetree {

enum class Damage { Truncated, Zeroed, Garbage, HugeDimensions, DeepNesting };

const char* nameOf(Damage damage);
// The damages that make sense for `path` (by its extension).
std::vector<Damage> damagesFor(const std::string& path);
// `bytes` damaged in that way; `seed` keeps the noise the same from run to run.
std::vector<uint8_t> damaged(const std::vector<uint8_t>& bytes, Damage damage, const std::string& path, uint32_t seed);

}  // namespace damagetree
