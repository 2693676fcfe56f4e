// Reading a file with a library that may crash or loop on a damaged file: the work runs in a
// child process with a time limit, and only its result comes back.
#pragma once

#include <functional>
#include <string>

#include "tables/table_source.h"

namespace zq {

// Runs `work` in a child process. True when it finished within `timeoutMs` and returned
// true; `table` then holds what it read. Otherwise `error` says why.
bool ReadTableIsolated(const std::function<bool(Table& table, std::string& error)>& work, int timeoutMs,
                       Table& table, std::string& error);

// The table in a flat byte form, and back.
std::string SerializeTable(const Table& table);
bool DeserializeTable(const std::string& bytes, Table& table);

}  // namespace zq
