// Reading a file with a library that may crash, loop or allocate without end on a damaged
// file: the work runs in a child process with a time limit and a memory limit, and only its
// result comes back. A fault in a library then costs the read, never the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tables/table_source.h"

namespace zq {

// The limits of a child-process read of a file of a given size: 5 s plus 1 s per MB (at most
// 10 minutes), and 768 MB plus 32 times the file of memory beyond what the program already uses.
struct IsolatedLimits {
  int timeoutMs = 5000;
  std::uint64_t memoryBytes = 768ull << 20;
  static IsolatedLimits ForFile(const std::string& path);
};

// What the work in the child reports as it goes: the part done (0..1).
using ChildProgress = std::function<void(double fraction)>;

// Runs `work` in a child process. True when it finished within the limits and returned true;
// `table` then holds what it read. Otherwise `error` says why (kReadCancelled when `progress`
// answered false: the user cancelled).
bool ReadTableIsolated(const std::function<bool(Table& table, std::string& error, const ChildProgress& report)>& work,
                       const IsolatedLimits& limits, const ReadProgress& progress, Table& table, std::string& error);

// The table in a flat byte form, and back. Deserializing never allocates more than the bytes
// can hold.
std::string SerializeTable(const Table& table);
bool DeserializeTable(std::string_view bytes, Table& table);

}  // namespace zq
