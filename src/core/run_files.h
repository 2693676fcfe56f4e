// Files this run made and owns: the two temporary files of the run, worksheet backups and
// other scratch files. Each is kept open for the run with the identity (device and inode) of
// the file this run made, so that deleting them at exit never deletes a file that someone else
// has put at one of those names since (an inode held open is not reused).
#pragma once

#include <string>
#include <string_view>

namespace zq {

// Creates a new file (never over an existing name or through a link, permissions 0600) and
// keeps it open for the run. False with errno's reason when it cannot be created.
bool CreateOwnedRunFile(const std::string& path);

// Records the file now at `path` as made by this run (for a file a module made itself; call
// again after replacing it). Nothing is recorded when no regular file is there.
void KeepRunFile(const std::string& path);

// Whether the file at `path` is still the one this run made.
bool OwnsRunFile(const std::string& path);

// Deletes the file at `path` when it is still the one this run made; forgets it either way.
// True when it was deleted.
bool DeleteOwnedRunFile(const std::string& path);

// Replaces the contents of an owned file in place (the same file, so it stays owned). False
// when the file is not this run's or the write fails.
bool RewriteOwnedRunFile(const std::string& path, std::string_view bytes);

}  // namespace zq
