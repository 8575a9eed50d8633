// Replacing a file of the box whole, so that a crash leaves the old content
// or the new one, never a half-written file.
#pragma once

#include <string_view>

// Writes a whole file under the box so that it is replaced atomically: the
// old content or the new one survives a crash, never a half-written file.
// A symbolic link is followed and the file it points to is replaced; the
// old file's mode and owner are kept. False (old file and links untouched)
// when the file is not writable, is no regular file, a link on the way or the
// file's status cannot be read, its owner cannot be kept, or the write fails.
// Temporary files that an interrupted earlier save of the same file left next
// to it (".NAME.XXXXXX") are removed first.
bool file_replace(std::string_view box_path, std::string_view content);
