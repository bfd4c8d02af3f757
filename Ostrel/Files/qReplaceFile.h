#pragma once

// Replacing a file so that neither a failure nor a crash leaves it half written:
// the new content goes to a work file beside it, reaches the disk, and only then
// takes the file's name in one rename, which the folder then records on the disk.

#include <functional>
#include <string>

// Fills the work file (an existing empty file, by its native path); true when the
// content is complete.
using tWorkFileWriter = std::function<bool(const std::string& work)>;
// Gives the work file the target's name; true on success, errno set otherwise.
using tWorkFilePlacer = bool (*)(const std::string& work, const std::string& target);

// Replaces target (a native path) with what write puts into a unique work file
// "folder/.name<tag>XXXXXX". The work file takes the permissions of modeFrom when
// that exists (else the private ones it is made with), is flushed to the disk and
// put in place by place (a plain rename when null); the folder is flushed after.
// On any failure the work file goes, target stays as it was, and the result is
// false.
bool qReplaceFile(const std::string& target, const char* tag, const tWorkFileWriter& write,
                  const std::string& modeFrom, tWorkFilePlacer place = nullptr);

// Flushes a file's data to the disk; false when it cannot be opened or flushed.
bool qFlushFile(const std::string& path);
// Flushes the folder that holds path, so that a rename into it lasts.
void qFlushFolderOf(const std::string& path);
