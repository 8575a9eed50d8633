// Running the box's commands and programs.
// Every command text that holds a text from outside passes it through
// shell_quote (device/text.h); programs that take texts as arguments are
// run without a shell.
// Children are started with posix_spawn and always reaped.
#pragma once

#include <cstddef>
#include <string>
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
