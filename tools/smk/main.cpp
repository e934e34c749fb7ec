// smk: dump, pack and check fixture files and fixture libraries.
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/smk/CommandLine.h"
#include "tools/smk/Commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Standard output carries UTF-8 bytes unchanged ("\n" stays "\n"), and a
// console shows them as UTF-8 while the tool runs.
class Utf8Output {
public:
    // Keeps the code page that was in effect so the destructor can put it back; a stored 0 is
    // never restored.
    Utf8Output() : m_codePage(GetConsoleOutputCP())
    {
        // Binary mode stops the C runtime from turning "\n" into "\r\n", so UTF-8 bytes reach
        // standard output unchanged.
        _setmode(_fileno(stdout), _O_BINARY);
        SetConsoleOutputCP(CP_UTF8);
    }
    // Copying is refused so that only one object restores the saved code page.
    Utf8Output(const Utf8Output&) = delete;
    Utf8Output& operator=(const Utf8Output&) = delete;
    ~Utf8Output()
    {
        if (m_codePage != 0) SetConsoleOutputCP(m_codePage);
    }

private:
    UINT m_codePage;
};
#endif

int Run(int argc, char** argv)
{
    CLI::App app("Dump, pack and check the fixture files of a fixture library.", "smk");
    // With exactly one subcommand required, a successful parse means one of dump, pack or check
    // was given.
    app.require_subcommand(1);
    // Options start with "-" on every system: "/work/lib" is a folder, not an option.
    app.allow_windows_style_options(false);

    std::string fixtureFile;
    CLI::App* dump = app.add_subcommand("dump", "Print a fixture file as JSON.");
    dump->add_option("FILE", fixtureFile, "The fixture file (.smk)")->required();

    std::string jsonFile;
    std::string outputFile;
    CLI::App* pack = app.add_subcommand("pack", "Write the fixture file for a JSON document.");
    pack->add_option("JSON", jsonFile, "The JSON document, as dump prints it")->required();
    pack->add_option("OUT", outputFile, "The fixture file to write (replaced if it exists)")->required();

    std::vector<std::string> folders;
    CLI::App* check = app.add_subcommand("check", "Report problems of the fixture files in library folders.");
    check->add_option("DIR", folders, "Library folders (not searched below)")->required();

    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    // The pointers point into the strings of arguments, which must stay alive and unresized until
    // parse is done.
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::CallForHelp& e) {
        // CLI11 prints the help text and returns its exit code for a help request.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "smk: " << e.what() << "\n(smk --help shows how to use it)\n";
        // Other parse errors are reported here and end with the tool's usage exit code.
        return kExitUsage;
    }

    if (dump->parsed()) return DumpCommand(PathFromArgument(fixtureFile), std::cout, std::cerr);
    if (pack->parsed()) return PackCommand(PathFromArgument(jsonFile), PathFromArgument(outputFile), std::cerr);

    // Reached only when check was parsed, since neither dump nor pack was.
    std::vector<std::filesystem::path> paths;
    for (const std::string& folder : folders) paths.push_back(PathFromArgument(folder));
    return CheckCommand(paths, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv)
{
    try {
#ifdef _WIN32
        // The code page is restored when utf8 leaves the try block, so the error messages below
        // are written after it.
        Utf8Output utf8;
#endif
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "smk: unexpected error: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "smk: unexpected error\n";
    }
    // Reached only when an exception escaped Run.
    return kExitFailure;
}
