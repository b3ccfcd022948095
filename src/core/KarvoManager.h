// The command manager: normalises one command line and runs it.
#pragma once

#include <string>

#include "core/List.h"
#include "core/Types.h"

class CmdObject;
class Token;

// Set by main before normalising when the line asks for help (and not for the legacy help).
extern u8 maskObjectNumbers;
// 1 when the adapter of the last command executed uses the "drive" wording (OEM mode 2).
extern u8 driveWording;

// The command manager: normalises one command line and runs it.
class KarvoManager {
public:
    static KarvoManager* getInstance();
    virtual ~KarvoManager();

    // Appends the normalised line to out; returns 0.
    int normalizeCommandLine(const char* line, std::string& out);
    // Runs one normalised line: 0, -1, or the controller loop's result. A null command object
    // makes the manager create a default one.
    int execute(const std::string& line, CmdObject* command);
    // Applies the global switches of a legacy line and marks their tokens processed.
    void applyGlobalSwitches(List<Token*>* tokens);
    // Writes the "Command Status" block of a controller that is not run (the number as written;
    // kNoController leaves the member out); returns 0.
    int reportControllerStatus(bool failed, const std::string& description, int controller);
    static constexpr int kNoController = -1;
    u8 objectSyntaxRan() const { return objectSyntaxRanFlag; }
    // How many lines have reached the controller loop in this process.
    u32 linesRun() const { return linesRunCount; }

private:
    KarvoManager() : objectSyntaxRanFlag(0), linesRunCount(0) {}
    KarvoManager(const KarvoManager&) = delete;
    KarvoManager& operator=(const KarvoManager&) = delete;

    u8 objectSyntaxRanFlag;
    u32 linesRunCount;
};

// Releases the controller layer when main returns.
class KarvoCleaner {
public:
    KarvoCleaner() {}
    virtual ~KarvoCleaner();
};

// The entry logic of main, apart from the process entry itself.
int arcoMain(int argc, char** argv);
// The run of one normalised line as main runs it: the output set up, the line executed, the controller
// layer released; returns the exit code.
int runCommandLine(const std::string& line);
// runCommandLine with execute in place of the manager's run of the line (which returns the exit code). An
// exception that leaves execute ends the run with one line and exit code 1: "Memory Allocation Failed."
// for a std::bad_alloc or a std::length_error, "Internal Error." for any other; the controller layer is
// released and the console copy written either way. Memory running out throws nothing here: the
// program's operator new returns null (src/core/Allocator.cpp), so a bad_alloc that gets here is one
// thrown as such, mostly a std::bad_array_new_length (a new[] of an impossible count), and a
// length_error a container asked for more than its largest size. A standard container that is given a
// null block uses it: the run then dies by SIGSEGV or an abort, never reaching this line; the bounds
// on every length from outside keep input from getting there.
int runCommandLineWith(const std::string& line, int (*execute)(const std::string& line));
// Joins the arguments after the program name, each followed by one blank, into a zeroed buffer
// from malloc (the caller frees it); null when it cannot be allocated.
char* joinArguments(int argc, char** argv);
// 1 when argument 2 onwards asks for help and none asks for the legacy help, 0 when not,
// -1 when an upper-case copy cannot be allocated.
int asksForObjectHelp(int argc, char** argv);
// Replaces "-HELP", "-h" and "-?" (any case) by "h".
void rewriteHelpWords(int argc, char** argv);
// The normalised line of an argument vector, as main runs it (the help line for no arguments); sets
// maskObjectNumbers for a help request. 0, or -1 when memory runs out.
int buildCommandLine(int argc, char** argv, std::string& line);
// Turns the manager's result into the exit code, printing the exit-code lines.
int exitCodeFor(int result, bool objectSyntax);
