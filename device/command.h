// Running the box's commands and reading its settings files.
// Every command text that holds a text from outside passes it through
// shell_quote; programs that take texts as arguments are run without a shell.
// Children are started with posix_spawn and always reaped.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The locale a child runs in. Commands whose output the program parses run
// with LC_ALL=C in their own environment, so that a box whose tools print
// translated texts still gives the words and numbers the parsers look for;
// the program's own locale and environment stay as they are.
enum class ChildLocale { inherited, c };

// How many commands and programs have been run and waited for so far. The
// program stands still while one runs; the shell compares counts to tell
// whether handling an input ran one.
unsigned long children_run();

// The text as one word for the POSIX shell: 'it'\''s' form.
std::string shell_quote(std::string_view text);

// Standard output of `sh -c command`, at most capacity - 1 bytes. The pipe is
// closed once that much is held, so a command that prints on ends (SIGPIPE);
// the command is always waited for.
// Captures are texts: they end at a NUL byte of the output.
std::string command_output(const std::string& command, std::size_t capacity,
                           ChildLocale locale = ChildLocale::inherited);

// The first line of the command's output, newline included, at most
// size - 1 characters. False (and `line` empty) when the command printed
// nothing. The pipe is closed after the line, so an endless writer ends.
bool command_first_line(const std::string& command, std::string& line, std::size_t size,
                        ChildLocale locale = ChildLocale::inherited);

// 0 when the command's exit code is 0, non-zero otherwise: the shell's exit
// code, 128 + n when signal n ended it, -1 when the shell could not be started.
int command_status(const std::string& command);

// Standard output of the program run without a shell, at most capacity - 1
// bytes, the pipe closed as for command_output. argv[0] is `path`; `args` are the arguments after
// it. A program that cannot be executed gives "". Standard input and error are inherited.
std::string program_output(const std::string& path, const std::vector<std::string>& args,
                           std::size_t capacity, ChildLocale locale = ChildLocale::inherited);

// Runs the program without a shell (argv as for program_output), standard
// streams inherited, and returns its exit code; 1 when it cannot be
// executed, 128 + n when signal n ended it.
int program_status(const std::string& path, const std::vector<std::string>& args);

// The box's string tool /usr/bin/c_str in its modes "dec" and "enc".
std::string c_str_decode(std::string_view text, std::size_t capacity = 1024);
std::string c_str_encode(std::string_view text, std::size_t capacity = 1024);

// The settings store is the process environment: a load sets one variable
// per usable KEY=value line; a lookup reads the variable.
bool settings_load(std::string_view box_path);
std::string settings_get(const char* key, std::size_t size);

// Appends KEY="value" and a newline; the value is written unchanged.
void setting_line_write(std::FILE* file, const char* key, std::string_view value);

// Writes a whole file under the box so that it is replaced atomically: the
// old content or the new one survives a crash, never a half-written file.
// A symbolic link is followed and the file it points to is replaced; the
// old file's mode and owner are kept. False (old file and links untouched)
// when the file is not writable, is no regular file, a link on the way or the
// file's status cannot be read, its owner cannot be kept, or the write fails.
// Temporary files that an interrupted earlier save of the same file left next
// to it (".NAME.XXXXXX") are removed first.
bool file_replace(std::string_view box_path, std::string_view content);

// The brackets that make the read-only root writable around a write.
void rootfs_unlock();
void rootfs_lock();
void rootfs_remount_rw();
void rootfs_remount_ro();
