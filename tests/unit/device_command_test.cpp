// Command primitives, the settings store and the atomic file replace, run
// against a simulated box and tools of the tests' own.
#include "device/box.h"
#include "device/command.h"
#include "device/file_replace.h"
#include "device/readonly_root.h"
#include "device/settings.h"
#include "device/string_tool.h"
#include "device/text.h"
#include "tests/support/sim_box.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/device_test_util.h"

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const char* const SH = "#!/bin/sh\n";

// A box tool printing its arguments one per line between brackets.
void args_tool(const SimBox& box, const std::string& path) {
    // "for a" without a list walks the positional parameters, so blanks and empty arguments stay
    // intact. The brackets make the borders of each argument visible in the output.
    box.tool(path, std::string(SH) + "for a; do printf '[%s]\\n' \"$a\"; done\n");
}

// The output args_tool must give for these arguments, for comparison as one string.
std::string bracketed(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args)
        s += "[" + a + "]\n";
    return s;
}

} // namespace

// An inner single quote closes the quoted text, adds an escaped quote and opens it again, so it's
// becomes 'it'\''s'. The empty text still needs a pair of quotes, or the argument would vanish
// from the command line.
TEST(Command, ShellQuoteTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", "''"},
        {"abc", "'abc'"},
        {"it's", "'it'\\''s'"},
        {"''", "''\\'''\\'''"},
        {"a b;$(x)`y`\"z\"", "'a b;$(x)`y`\"z\"'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell_quote(c.in), c.out) << c.in;
}

TEST(Command, QuotedTextsReachTheToolUnchangedAndRunNothing) {
    SimBox box;
    args_tool(box, "/usr/bin/args");
    // This path lies inside the box, so the check after the loop can tell whether some text was
    // run as a command that created it.
    std::string marker = box.path("/tmp/injected");
    for (const auto& text : hostile_texts(marker)) {
        std::string out =
            command_output(box::cmd_path("/usr/bin/args") + " " + shell_quote(text), 1024);
        EXPECT_EQ(out, bracketed({text})) << text;
    }
    EXPECT_FALSE(box.exists("/tmp/injected"));
}

TEST(Command, OutputIsCutAtCapacityMinusOne) {
    SimBox box;
    // The tool writes 5000 characters, far more than the capacity, and creates the finished file
    // only after that. The file therefore shows that cutting the output did not stop the tool
    // early.
    box.tool("/usr/bin/big", std::string(SH) + "head -c 5000 /dev/zero | tr '\\0' x; echo done >" +
                                 box.path("/tmp/finished") + "\n");
    std::string out = command_output(box::cmd_path("/usr/bin/big"), 1024);
    EXPECT_EQ(out, std::string(1023, 'x'));
    // The command ran to its end although its output was cut.
    EXPECT_EQ(box.read("/tmp/finished"), "done\n");

    // The capacity counts one place that is never filled: 4 holds all of abc, cuts abcd to abc,
    // and 1 leaves nothing.
    EXPECT_EQ(command_output("printf abc", 4), "abc");
    EXPECT_EQ(command_output("printf abcd", 4), "abc");
    EXPECT_EQ(command_output("printf abc", 1), "");
    EXPECT_EQ(program_output("/bin/sh", {"-c", "head -c 3000 /dev/zero | tr '\\0' y"}, 1024),
              std::string(1023, 'y'));
}

// A writer that never stops: each capture takes what fits, closes the pipe
// and waits for the writer, which ends by SIGPIPE (status 128 + 13).
TEST(Command, CapturesOfAnEndlessWriterStopAtTheirCapacity) {
    SimBox box;
    const std::string ended = box.path("/tmp/ended");
    box.tool("/usr/bin/c_str", std::string(SH) + "yes \"$1 $2\"\necho \"$?\" >" + ended + "\n");
    const std::string tool = box.path("/usr/bin/c_str");
    const std::string line = "dec abc\n";
    auto expected = [&](std::size_t capacity) {
        std::string all;
        while (all.size() < capacity)
            all += line;
        return all.substr(0, capacity - 1);
    };
    const struct {
        const char* what;
        std::function<std::string()> capture;
        std::size_t capacity;
    } cases[] = {
        {"command_output",
         [&] { return command_output(box::cmd_path("/usr/bin/c_str") + " dec abc", 1024); }, 1024},
        {"command_output, small",
         [&] { return command_output(box::cmd_path("/usr/bin/c_str") + " dec abc", 5); }, 5},
        {"program_output",
         [&] {
             return program_output(tool, {"dec", "abc"}, 100000);
         },
         100000},
        {"c_str_decode", [&] { return c_str_decode("abc", 1024); }, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box.remove("/tmp/ended");
        EXPECT_EQ(c.capture(), expected(c.capacity));
        EXPECT_EQ(box.read("/tmp/ended"), "141\n");
    }
    std::string first;
    ASSERT_TRUE(command_first_line(box::cmd_path("/usr/bin/c_str") + " dec abc", first, 64));
    EXPECT_EQ(first, line);
    EXPECT_EQ(box.read("/tmp/ended"), "141\n");
    EXPECT_TRUE(no_children_left());
}

TEST(Command, MissingSilentAndFailingCommands) {
    SimBox box;
    box.tool("/usr/bin/silent", std::string(SH) + "exit 0\n");
    box.tool("/usr/bin/fails", std::string(SH) + "echo partial; exit 3\n");
    std::string missing = box::cmd_path("/usr/bin/missing");
    // A value from before, to show that a call that reads no line also empties the string.
    std::string line = "stale";

    EXPECT_EQ(command_output(missing, 1024), "");
    EXPECT_FALSE(command_first_line(missing, line, 256));
    EXPECT_EQ(line, "");
    EXPECT_NE(command_status(missing), 0);

    EXPECT_EQ(command_output(box::cmd_path("/usr/bin/silent"), 1024), "");
    EXPECT_FALSE(command_first_line(box::cmd_path("/usr/bin/silent"), line, 256));
    EXPECT_EQ(command_status(box::cmd_path("/usr/bin/silent")), 0);

    // The output is returned even when the command fails, so callers that care about success need
    // the status call.
    EXPECT_EQ(command_output(box::cmd_path("/usr/bin/fails"), 1024), "partial\n");
    EXPECT_NE(command_status(box::cmd_path("/usr/bin/fails")), 0);

    EXPECT_EQ(program_output(box.path("/usr/bin/missing"), {"x"}, 1024), "");
    // A program that cannot be started gives status 1, the same number a started program may
    // return itself. An ordinary exit status comes through unchanged, as the 3 below.
    EXPECT_EQ(program_status(box.path("/usr/bin/missing"), {}), 1);
    EXPECT_EQ(program_status(box.path("/usr/bin/fails"), {}), 3);
    EXPECT_TRUE(no_children_left());
}

TEST(Command, SignalDeathIsFailure) {
    SimBox box;
    // $$ is the tool's own shell, so it kills itself between the two echoes and only the first one
    // is seen.
    box.tool("/usr/bin/killed", std::string(SH) + "echo before\nkill -KILL $$\necho after\n");
    EXPECT_NE(command_status(box::cmd_path("/usr/bin/killed")), 0);
    EXPECT_EQ(command_output(box::cmd_path("/usr/bin/killed"), 1024), "before\n");
    // Death by a signal is reported in the shell's manner as 128 plus the signal number, here 128
    // + 9 = 137.
    EXPECT_EQ(program_status(box.path("/usr/bin/killed"), {}), 128 + SIGKILL);
    EXPECT_TRUE(no_children_left());
}

TEST(Command, FirstLine) {
    SimBox box;
    std::string line;
    ASSERT_TRUE(command_first_line("printf 'one\\ntwo\\n'", line, 256));
    EXPECT_EQ(line, "one\n");
    ASSERT_TRUE(command_first_line("printf 'no newline'", line, 256));
    EXPECT_EQ(line, "no newline");
    // Size 5 leaves room for four characters, so the line is cut to abcd and its newline is lost.
    // A caller cannot rely on a newline at the end.
    ASSERT_TRUE(command_first_line("printf 'abcdefgh\\n'", line, 5));
    EXPECT_EQ(line, "abcd");
    // A blank first line counts as a line: the call succeeds and returns the bare newline, unlike
    // a command that prints nothing, which fails.
    ASSERT_TRUE(command_first_line("printf '\\nsecond\\n'", line, 256));
    EXPECT_EQ(line, "\n");
    // An endless writer does not hold the caller: the rest is not read.
    ASSERT_TRUE(command_first_line("yes endless", line, 64));
    EXPECT_EQ(line, "endless\n");
    EXPECT_TRUE(no_children_left());
}

TEST(Command, ProgramArgumentsArePassedWithoutAShell) {
    SimBox box;
    args_tool(box, "/usr/bin/args");
    std::string marker = box.path("/tmp/injected");
    auto texts = hostile_texts(marker);
    // All texts go in one call and without shell_quote, each as an argument of its own. Matching
    // the whole list also proves that none was split, joined or dropped.
    EXPECT_EQ(program_output(box.path("/usr/bin/args"), texts, 4096), bracketed(texts));
    EXPECT_EQ(program_status(box.path("/usr/bin/args"), texts), 0);
    EXPECT_FALSE(box.exists("/tmp/injected"));
}

TEST(Command, NoChildOrDescriptorLeftBehind) {
    SimBox box;
    // 100000 bytes are more than a default Linux pipe holds, so the tool cannot finish unless
    // someone reads on or the pipe is closed.
    box.tool("/usr/bin/big", std::string(SH) + "head -c 100000 /dev/zero\n");
    // The baseline is taken before the first command. Twenty rounds over cut, failing, endless,
    // missing and signalled commands turn a leak of one descriptor per round into a clear
    // difference.
    int before = open_fd_count();
    std::string line;
    for (int i = 0; i < 20; ++i) {
        command_output(box::cmd_path("/usr/bin/big"), 16);
        command_output("exit 1", 16);
        command_first_line("yes", line, 8);
        command_first_line(box::cmd_path("/usr/bin/missing"), line, 8);
        command_status("kill -TERM $$");
        program_output(box.path("/usr/bin/big"), {}, 16);
        program_output(box.path("/usr/bin/missing"), {}, 16);
        program_status(box.path("/usr/bin/missing"), {});
    }
    EXPECT_EQ(open_fd_count(), before);
    EXPECT_TRUE(no_children_left());
}

TEST(Command, ChildrenInheritNoDescriptorsButTheStandardOnes) {
    SimBox box;
    // A descriptor of the GTK process that a library opened without O_CLOEXEC.
    int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    // dup2 never copies the close-on-exec flag, so 50 would stay open across an exec unless the
    // command functions close it.
    ASSERT_EQ(dup2(fd, 50), 50);
    // The probe prints the number of each listed descriptor that is open in its own shell, so
    // empty output means that none of them was inherited.
    const char* probe = "for f in 3 4 5 6 7 8 9 50; do test -e /proc/$$/fd/$f && echo $f; done";
    EXPECT_EQ(command_output(probe, 1024), "");
    EXPECT_EQ(program_output("/bin/sh", {"-c", probe}, 1024), "");
    std::string line;
    // The probe prints nothing, and a command without output has no first line, hence the false.
    EXPECT_FALSE(command_first_line(probe, line, 256));
    close(50);
    close(fd);
}

TEST(Command, StringToolEncodeAndDecodeGoThroughTheBox) {
    SimBox box;
    std::string marker = box.path("/tmp/injected");
    for (const auto& text : hostile_texts(marker)) {
        std::string encoded = c_str_encode(text);
        // Decoding must give back exactly what was encoded, whatever the text holds.
        EXPECT_EQ(c_str_decode(encoded), text) << text;
        // Without backslashes there is nothing to decode: the text comes
        // back as it is, however it would look to a shell.
        if (text.find('\\') == std::string::npos) {
            EXPECT_EQ(c_str_decode(text), text) << text;
        }
    }
    EXPECT_FALSE(box.exists("/tmp/injected"));
    // The blank is written as a hexadecimal escape. This must remain the last call before the log
    // is read, because the check below looks at the final entry.
    EXPECT_EQ(c_str_encode("Ombrix Room"), "Ombrix\\x20Room");
    auto calls = box.calls();
    ASSERT_FALSE(calls.empty());
    // The text with its blank is one field of the log, so it reached the tool as a single
    // argument.
    EXPECT_EQ(calls[calls.size() - 1], (std::vector<std::string>{"c_str", "enc", "Ombrix Room"}));

    // Without the tool both directions give an empty string and not the input, even for plain text
    // that has nothing to encode or decode.
    box.remove("/usr/bin/c_str");
    EXPECT_EQ(c_str_encode("abc"), "");
    EXPECT_EQ(c_str_decode("abc"), "");
}

// ---- settings store ----

namespace {

struct Expect {
    const char* key;
    const char* value; // nullptr: not set
};

// Settings are kept in the process environment, so getenv reads them directly. A null value asks
// for a key that is not set, which differs from a key set to the empty string.
void expect_store(const std::vector<Expect>& expected) {
    for (const auto& e : expected) {
        const char* v = std::getenv(e.key);
        if (!e.value)
            EXPECT_EQ(v, nullptr) << e.key << " is set to [" << (v ? v : "") << "]";
        else if (!v)
            ADD_FAILURE() << e.key << " is not set";
        else
            EXPECT_EQ(std::string(v), e.value) << e.key;
    }
}

} // namespace

TEST(Settings, LineRules) {
    SimBox box;
    // Each line shows one rule. A quote pair is removed only when the same quote stands at both
    // ends, so BETA loses its quotes while ONEQ and MIXED keep theirs, and the carriage return in
    // CRLF hides the closing quote. The key ends at the first equals sign after any leading ones.
    // A bare DELTA= sets nothing, whereas a pair of empty quotes sets an empty value. Blanks are
    // kept, and a leading # does not make a comment.
    box.write("/etc/sysconfig/t", "ALPHA=1\n"
                                  "BETA='x y'\n"
                                  "GAMMA=\"z\"\n"
                                  "DELTA=\n"
                                  "#EPS=2\n"
                                  "SP = v \n"
                                  "EMPTYD=\"\"\n"
                                  "EMPTYS=''\n"
                                  "ONEQ=\"\n"
                                  "MIXED='a\"\n"
                                  "CRLF=\"q\"\r\n"
                                  "DOLLAR=$'Ombrix\\x20Room'\n"
                                  "DOLLAR2=$'\n"
                                  "DOLLAR3=$'abc\n"
                                  "==LEAD=x\n"
                                  "no equals sign\n"
                                  "IN=a=b\n"
                                  "LAST=end");
    ASSERT_TRUE(settings_load("/etc/sysconfig/t"));
    expect_store({
        {"ALPHA", "1"},
        {"BETA", "x y"},
        {"GAMMA", "z"},
        {"DELTA", nullptr},
        {"#EPS", "2"},
        {"SP ", " v "},
        {"EMPTYD", ""},
        {"EMPTYS", ""},
        {"ONEQ", "\""},
        {"MIXED", "'a\""},
        {"CRLF", "\"q\"\r"},
        {"DOLLAR", "Ombrix Room"},
        {"DOLLAR2", "$'"},
        {"DOLLAR3", "$'abc"},
        {"LEAD", "x"},
        {"IN", "a=b"},
        {"LAST", "end"},
    });
}

TEST(Settings, EmptyValueNeverClearsAKey) {
    SimBox box;
    setenv("KEEP", "old", 1);
    box.write("/etc/t", "KEEP=\n");
    ASSERT_TRUE(settings_load("/etc/t"));
    EXPECT_EQ(settings_get("KEEP", 64), "old");
}

TEST(Settings, LongLinesAreReadInPiecesOf1023) {
    SimBox box;
    // The first piece ends after 1023 characters, inside the a's; the rest of
    // the line is a piece of its own and sets TAIL.
    std::string line = "LONG=" + std::string(1018, 'a') + "TAIL=yes\n";
    // The 3000 b's contain no equals sign, so none of their pieces sets a key, and AFTER proves
    // that reading gets back in step at the following line.
    box.write("/etc/t", line + std::string(3000, 'b') + "\nAFTER=1\n");
    ASSERT_TRUE(settings_load("/etc/t"));
    // The temporary string behind the LONG value lives until this whole statement ends, so its
    // pointer stays valid during the call.
    expect_store({{"LONG", std::string(1018, 'a').c_str()}, {"TAIL", "yes"}, {"AFTER", "1"}});
}

TEST(Settings, NulBytesAndBinaryGarbage) {
    SimBox box;
    // The length must be given, as the literal would otherwise end at its first NUL: 9 + 4 + 5 =
    // 18 bytes for the three lines. A NUL ends the text of its line, so A is 1 without the junk,
    // and C, standing behind a NUL, is never set.
    std::string content("A=1\0junk\nB=2\n\0C=3\n", 18);
    // Garbage with equals signs, quotes and high bytes, no final newline.
    for (int i = 0; i < 4096; ++i)
        content += static_cast<char>((i * 7919 + 13) % 256);
    // The leading newline closes the garbage, so that Z starts on a line of its own.
    content += "\nZ=last";
    box.write("/etc/t", content);
    ASSERT_TRUE(settings_load("/etc/t"));
    expect_store({{"A", "1"}, {"B", "2"}, {"C", nullptr}, {"Z", "last"}});
}

TEST(Settings, MissingFileChangesNothing) {
    SimBox box;
    setenv("KEEP", "old", 1);
    EXPECT_FALSE(settings_load("/etc/none"));
    EXPECT_EQ(settings_get("KEEP", 64), "old");
    // An unset key reads as an empty string; settings_get alone cannot tell it from a key set to
    // nothing.
    EXPECT_EQ(settings_get("NEVER_SET_ANYWHERE", 64), "");
}

// Loading a file adds to the store or overwrites keys but does not clear it first, so SHARED comes
// from the later file and ONLY_A survives. Reading follows the capacity rule of the commands: size
// 4 gives alp, size 1 gives nothing.
TEST(Settings, EarlierFilesStayVisibleAndGetCuts) {
    SimBox box;
    box.write("/etc/a", "SHARED=from-a\nONLY_A=alpha\n");
    box.write("/etc/b", "SHARED=from-b\n");
    ASSERT_TRUE(settings_load("/etc/a"));
    ASSERT_TRUE(settings_load("/etc/b"));
    EXPECT_EQ(settings_get("SHARED", 64), "from-b");
    EXPECT_EQ(settings_get("ONLY_A", 64), "alpha");
    EXPECT_EQ(settings_get("ONLY_A", 4), "alp");
    EXPECT_EQ(settings_get("ONLY_A", 1), "");
    // Later commands inherit the store.
    EXPECT_EQ(command_output("printf %s \"$ONLY_A\"", 64), "alpha");
}

TEST(Settings, LineWriteRoundTrip) {
    SimBox box;
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    setting_line_write(f, "KEY", "a \"b\" $c");
    setting_line_write(f, "EMPTY", "");
    // A memory stream sets data and size only on a flush or close, so both are read after this,
    // and the buffer is then the caller's to free.
    std::fclose(f);
    // The value goes between double quotes as it is: inner quotes and the dollar sign are not
    // escaped.
    EXPECT_EQ(std::string(data, size), "KEY=\"a \"b\" $c\"\nEMPTY=\"\"\n");
    std::free(data);
}

// ---- atomic replace ----

TEST(FileReplace, WritesNewContentKeepingTheMode) {
    SimBox box;
    box.write("/etc/f", "old\n");
    // The mode is set explicitly so that the result does not depend on the umask of the test run.
    chmod(box.path("/etc/f").c_str(), 0640);
    ASSERT_TRUE(file_replace("/etc/f", "new\n"));
    EXPECT_EQ(box.read("/etc/f"), "new\n");
    struct stat st;
    ASSERT_EQ(stat(box.path("/etc/f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A target that does not exist yet is created, and empty content still leaves a file behind.
    ASSERT_TRUE(file_replace("/etc/fresh", ""));
    EXPECT_TRUE(box.exists("/etc/fresh"));
    EXPECT_EQ(box.read("/etc/fresh"), "");
}

TEST(FileReplace, FollowsSymbolicLinks) {
    SimBox box;
    box.write("/etc/real/target", "old\n");
    // A chain of two links: link2 holds an absolute path to link1, and link1 a relative one that
    // counts from its own directory, /etc. Both kinds have to be resolved to reach the target.
    ASSERT_EQ(symlink("real/target", box.path("/etc/link1").c_str()), 0);
    ASSERT_EQ(symlink(box.path("/etc/link1").c_str(), box.path("/etc/link2").c_str()), 0);
    ASSERT_TRUE(file_replace("/etc/link2", "new\n"));
    EXPECT_EQ(box.read("/etc/real/target"), "new\n");
    struct stat st;
    // lstat shows the links themselves; had the new file been put in place of a link, it would be
    // a regular file here.
    ASSERT_EQ(lstat(box.path("/etc/link2").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(box.path("/etc/link1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(FileReplace, FailedWriteLeavesTheOldFile) {
    SimBox box;
    box.write("/etc/f", "old content\n");
    // A file-size limit makes the write itself fail half way.
    signal(SIGXFSZ, SIG_IGN);
    // The 100 bytes below pass the limit of 16, while the old content of 12 bytes was written
    // before it. The limit stays in force afterwards, so the later write in this test is an empty
    // one.
    struct rlimit limit = {16, 16};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_FALSE(file_replace("/etc/f", std::string(100, 'n')));
    EXPECT_EQ(box.read("/etc/f"), "old content\n");
    // ls -A also lists names with a leading dot, which is how the temporary names begin.
    EXPECT_EQ(command_output("ls -A " + box::cmd_path("/etc"), 4096).find(".f."), std::string::npos)
        << "temporary file left behind";

    // A target that is no file, or a directory that does not exist.
    box.write("/etc/dir/x", "");
    EXPECT_FALSE(file_replace("/etc/dir", "new"));
    EXPECT_FALSE(file_replace("/etc/nodir/f", "new"));
}

TEST(FileReplace, LinkThatLeadsNowhereFailsAndStays) {
    SimBox box;
    // The two links name each other, so following them never reaches a file and the replace has to
    // give up without touching either.
    ASSERT_EQ(symlink("loop2", box.path("/etc/loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", box.path("/etc/loop2").c_str()), 0);
    EXPECT_FALSE(file_replace("/etc/loop1", "new\n"));
    for (const char* p : {"/etc/loop1", "/etc/loop2"}) {
        struct stat st;
        ASSERT_EQ(lstat(box.path(p).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << p;
    }
    // A dangling link is followed: the file it names is created.
    ASSERT_EQ(symlink("made", box.path("/etc/dangling").c_str()), 0);
    ASSERT_TRUE(file_replace("/etc/dangling", "new\n"));
    EXPECT_EQ(box.read("/etc/made"), "new\n");
}

// Only names of the program's own temporary pattern for that file go, and
// only regular files.
TEST(FileReplace, RemovesItsOwnLeftoversOnly) {
    SimBox box;
    box.write("/etc/real/eth0", "old\n");
    ASSERT_EQ(symlink("real/eth0", box.path("/etc/eth0").c_str()), 0);
    // A leftover is the file's name between dots, then exactly six letters or digits: a1B2c3 fits,
    // a1B2c is too short, a1B2c34 too long and a1-2c3 has a wrong character. The dir123 and lnk123
    // names do fit, but stand for a directory and a link.
    struct Case {
        const char* name;
        bool removed;
    } cases[] = {
        {".eth0.a1B2c3", true},   {".eth0.XXXXXX", true},  {".eth0.a1B2c", false},
        {".eth0.a1B2c34", false}, {".eth0.a1-2c3", false}, {".eth1.a1B2c3", false},
        {"eth0.a1B2c3", false},   {".eth0a1B2c3x", false}, {".eth0.dir123", false},
        {".eth0.lnk123", false},
    };
    for (const auto& c : cases)
        if (std::string(c.name) != ".eth0.dir123" && std::string(c.name) != ".eth0.lnk123")
            box.write(std::string("/etc/real/") + c.name, "left\n");
    box.write("/etc/real/.eth0.dir123/x", "");
    // The link points to the existing regular file eth0, so only a look at the link itself, not at
    // its target, tells it from a leftover.
    ASSERT_EQ(symlink("eth0", box.path("/etc/real/.eth0.lnk123").c_str()), 0);
    // Next to the link, not next to the file: not ours.
    box.write("/etc/.eth0.a1B2c3", "left\n");

    ASSERT_TRUE(file_replace("/etc/eth0", "new\n"));
    EXPECT_EQ(box.read("/etc/real/eth0"), "new\n");
    for (const auto& c : cases) {
        struct stat st;
        // A failing lstat means that the name is gone. stat would follow lnk123 and judge its
        // target instead.
        EXPECT_EQ(lstat(box.path(std::string("/etc/real/") + c.name).c_str(), &st) != 0, c.removed)
            << c.name;
    }
    EXPECT_TRUE(box.exists("/etc/.eth0.a1B2c3"));
}

TEST(FileReplace, KeepsTheOwner) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file away needs root";
    SimBox box;
    box.write("/etc/f", "old\n");
    // Owner and group differ from those of the running root user, so a new file that merely kept
    // its creator's ids would be noticed.
    ASSERT_EQ(chown(box.path("/etc/f").c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod(box.path("/etc/f").c_str(), 0604), 0);
    ASSERT_TRUE(file_replace("/etc/f", "new\n"));
    struct stat st;
    ASSERT_EQ(stat(box.path("/etc/f").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// ---- root brackets ----

TEST(RootBrackets, RunTheBoxTools) {
    SimBox box;
    rootfs_unlock();
    rootfs_lock();
    rootfs_remount_rw();
    rootfs_remount_ro();
    // Comparing the whole log checks the order of the four calls and also that no other tool call
    // was recorded.
    EXPECT_EQ(box.call_lines(), (std::vector<std::string>{
                                    "readonly stop",
                                    "readonly start",
                                    "mount -o remount,rw /",
                                    "mount -o remount,ro /",
                                }));
}

TEST(RootBrackets, OnTheBoxTheCommandsAreThePlainOnes) {
    // No sysroot: the commands are run as on the box. The search path finds
    // a recorder of our own before any real mount.
    unsetenv("OMBRIX_SYSROOT");
    TempDir temp("ombrix-path-");
    const std::string& dir = temp.path();
    std::string log = dir + "/log";
    std::string tool = dir + "/mount";
    std::FILE* f = std::fopen(tool.c_str(), "w");
    std::fprintf(f, "#!/bin/sh\necho \"mount $*\" >>'%s'\n", log.c_str());
    std::fclose(f);
    chmod(tool.c_str(), 0755);
    setenv("PATH", (dir + ":" + std::getenv("PATH")).c_str(), 1);
    ASSERT_EQ(box::sysroot(), "");
    rootfs_remount_rw();
    rootfs_remount_ro();
    EXPECT_EQ(command_output("cat '" + log + "'", 1024),
              "mount -o remount,rw /\nmount -o remount,ro /\n");
}
