/*
 * Google Test cases for the console and its commands. They cover how a line splits into a command
 * name and arguments, and how unknown or unparsable lines are answered. They check that the
 * console owns the commands it accepts, keeps the first command of a name and lists names in byte
 * order. They also check the help text built from a command's parameters. Each test builds its own
 * console, and tEchoCommand's answer shows exactly which arguments reached the command body.
 */
#include "Console/tConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Every test string goes through this helper, built as narrow text with kStringEncodingChar.
tString T(const char* text)
{
    return tString(text, kStringEncodingChar);
}

std::string Text(const tString& text)
{
    // Reads the result back as UTF-8 so that expectations compare as plain std::string.
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

// Answers its arguments joined by commas, and counts its destruction.
class tEchoCommand : public tConsoleCommand
{
public:
    // The optional counter lets a test see when the console deletes a command it owns.
    tEchoCommand(const char* name, int* destroyed = nullptr)
        : tConsoleCommand(T(name), T("Repeats its arguments.")), fDestroyed(destroyed)
    {
    }
    ~tEchoCommand() override
    {
        if (fDestroyed != nullptr)
            ++*fDestroyed;
    }
    tString mExecute(const std::vector<tString>& arguments) override
    {
        // With arguments x and y the answer is "echo:[x][y]"; with none it is just "echo:".
        tString out = mGetName() + ":";
        for (const tString& argument : arguments)
            out = out + "[" + argument + "]";
        return out;
    }

private:
    int* fDestroyed;
};

TEST(tConsole, UnknownCommandsAndUnparsableLines)
{
    tConsole console;
    // Only the first word is named in the answer; the words after it do not change it.
    EXPECT_EQ(Text(console.mRun(T("help"))), "help: command not found");
    EXPECT_EQ(Text(console.mRun(T("help me now"))), "help: command not found");
    EXPECT_EQ(Text(console.mRun(T(" help"))), "Could not parse line");
    // An empty line answers with empty text, not the parse message, even though mLineToCommand
    // rejects an empty line in the next test.
    EXPECT_EQ(Text(console.mRun(T(""))), "");
}

TEST(tConsole, SplitsLinesAtSingleSpaces)
{
    struct
    {
        const char* line;
        bool parsed;
        const char* name;
        std::vector<std::string> arguments;
    } const cases[] = {
        {"show", true, "show", {}},         {"show a b", true, "show", {"a", "b"}},
        {"show a  b", true, "show", {"a"}}, {"show  a", true, "show", {}},
        {"show a ", true, "show", {"a"}},   {"show ", true, "show", {}},
        {" show", false, "", {}},           {"", false, "", {}},
    };
    for (const auto& c : cases)
    {
        tString name;
        // The stale entry shows that the call empties the argument list first, also when parsing
        // fails.
        std::vector<tString> arguments{T("stale")};
        // In the table an empty piece between two spaces ends the arguments, while a single
        // trailing space adds none.
        EXPECT_EQ(tConsole::mLineToCommand(T(c.line), name, arguments), c.parsed) << c.line;
        EXPECT_EQ(Text(name), c.name) << c.line;
        std::vector<std::string> texts;
        for (const tString& argument : arguments)
            texts.push_back(Text(argument));
        EXPECT_EQ(texts, c.arguments) << c.line;
    }
}

TEST(tConsole, RunsRegisteredCommands)
{
    tConsole console;
    ASSERT_TRUE(console.mAddCommand(new tEchoCommand("echo")));
    EXPECT_EQ(Text(console.mRun(T("echo a  b"))), "echo:[a]");
    EXPECT_EQ(Text(console.mRun(T("echo x y"))), "echo:[x][y]");
    EXPECT_EQ(Text(console.mRun(T("Echo x"))), "Echo: command not found") << "case-sensitive";
    // mRunCommand takes the name and arguments directly, without splitting a line.
    EXPECT_EQ(Text(console.mRunCommand(T("echo"), {T("direct")})), "echo:[direct]");
}

TEST(tConsole, OwnsItsCommandsAndKeepsTheFirstOfAName)
{
    int destroyed = 0;
    {
        tConsole console;
        EXPECT_FALSE(console.mAddCommand(nullptr));
        auto* first = new tEchoCommand("echo", &destroyed);
        ASSERT_TRUE(console.mAddCommand(first));
        auto* second = new tEchoCommand("echo", &destroyed);
        // The refused duplicate stays with the caller, so the test deletes it itself, which gives
        // the first count.
        EXPECT_FALSE(console.mAddCommand(second));
        EXPECT_EQ(console.mFindCommand(T("echo")), first);
        delete second;
        EXPECT_EQ(destroyed, 1);

        ASSERT_TRUE(console.mAddCommand(new tEchoCommand("beta", &destroyed)));
        ASSERT_TRUE(console.mAddCommand(new tEchoCommand("Zeta", &destroyed)));
        std::vector<std::string> names;
        for (const auto& entry : console.mGetCommands())
            names.push_back(Text(entry.first));
        // Names come in byte order, so uppercase "Zeta" sorts before lowercase "beta".
        EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "beta", "echo"}));
        EXPECT_EQ(console.mFindCommand(T("missing")), nullptr);
    }
    // Four destructions: the refused duplicate by hand, then "echo", "beta" and "Zeta" when the
    // console leaves scope.
    EXPECT_EQ(destroyed, 4);
}

TEST(tConsoleCommand, Documentation)
{
    tEchoCommand bare("list");
    // The prefix survives because mPrintDocumentation appends rather than replaces.
    tString out = T("> ");
    bare.mPrintDocumentation(out);
    // Without parameters the signature reads "(void)"; with them each name is bracketed, and an
    // empty parameter text still yields "* to - ".
    EXPECT_EQ(Text(out), "> list (void)<br>Repeats its arguments.<br>");

    tEchoCommand command("copy");
    command.mAddParam(T("from"), T("where to read"));
    command.mAddParam(T("to"), T(""));
    tString documented;
    command.mPrintDocumentation(documented);
    EXPECT_EQ(Text(documented), "copy [from] [to]<br>Repeats its arguments.<br>"
                                "* from - where to read<br>* to - <br>");
}

TEST(tConsoleCommand, ParameterConstructors)
{
    class tFixed : public tConsoleCommand
    {
    public:
        using tConsoleCommand::tConsoleCommand;
        tString mExecute(const std::vector<tString>&) override { return tString(); }
    };
    const tConsoleCommand::tParameter parameters[] = {{T("a"), T("first")}, {T("b"), T("second")}};
    tFixed fromArray(T("array"), parameters, 2, T("doc"));
    // A null array adds no parameters even though the count says 2.
    tFixed fromNull(T("none"), nullptr, 2, T("doc"));
    tFixed fromVector(T("vector"),
                      std::vector<tConsoleCommand::tParameter>(parameters, parameters + 1),
                      T("doc"));
    tString out;
    fromArray.mPrintDocumentation(out);
    EXPECT_EQ(Text(out), "array [a] [b]<br>doc<br>* a - first<br>* b - second<br>");
    out = tString();
    fromNull.mPrintDocumentation(out);
    EXPECT_EQ(Text(out), "none (void)<br>doc<br>");
    out = tString();
    fromVector.mPrintDocumentation(out);
    EXPECT_EQ(Text(out), "vector [a]<br>doc<br>* a - first<br>");
    EXPECT_EQ(Text(parameters[1].mGetName()), "b");
    EXPECT_EQ(Text(parameters[1].mGetDocumentation()), "second");
}

} // namespace
