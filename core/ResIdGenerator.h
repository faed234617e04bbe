#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The registry's id generator: how the entry names of a list become id names. The build runs
// the same rules in cmake/GenerateIds.cmake; tests hold the two together.

// The id name of an entry name: upper case, every blank replaced by "_".
std::string ConvertResName(std::string_view entryName);

// The id names of one list, in list order. An empty entry name logs
// "ResRef._collectResNum failed, name is empty" and is left out.
std::vector<std::string> CollectResIdNames(std::span<const std::string> entryNames);
