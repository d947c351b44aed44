// jsonclassgen: data classes from a sample JSON document, written to a folder or to standard
// output. A thin command line over JsonClassGenerator; every generator option is a flag.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "apps/jsonclassgen/Languages.h"
#include "apps/jsonclassgen/OptionChecks.h"
#include "apps/jsonclassgen/RunErrors.h"
#include "platform/cli/CommandLine.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/TextSink.h"

namespace {

using Quorvel::JsonClassGenerator::JsonClassGenerator;

// The pages of a large sample made present in one call rather than one page fault at a time
// (12 000 of them for 50 MB). Kernels before Linux 5.14 refuse it, and the pages come by
// faults as before.
void Populate(char* data, size_t size) {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    if (size >= (1u << 20) && end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}

// The whole sample: a file, or standard input for "-". A UTF-8 byte-order mark at its start
// belongs to the file, not to the JSON. Errors name the file and the cause.
std::string ReadSample(const std::string& path, const std::string& name) {
    std::string text;
    std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) throw platform::Exception(name + ": cannot read it: " + std::strerror(errno));
    // Read straight into the text: a file's size is known up front (one more byte shows the
    // end), so a large sample is neither copied nor grown step by step; a pipe grows in blocks.
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        text.reserve(static_cast<size_t>(info.st_size) + 1);
        Populate(text.data(), text.capacity());
        text.resize(static_cast<size_t>(info.st_size) + 1);
    }
    size_t size = 0;
    int error = 0;
    for (;;) {
        if (size == text.size()) text.resize(std::max<size_t>(text.size() * 2, 1u << 20));
        const size_t got = std::fread(text.data() + size, 1, text.size() - size, file);
        size += got;
        if (got == 0) {
            if (std::ferror(file)) error = errno;
            break;
        }
    }
    if (file != stdin) std::fclose(file);
    if (error) throw platform::Exception(name + ": cannot read it: " + std::strerror(error));
    text.resize(size);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

// The folder of the output files, made before the run so that a path that cannot be a
// folder is named as such.
void MakeOutputFolder(const std::string& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return;
    std::filesystem::create_directories(folder, error);
    if (error) throw platform::Exception(folder + ": cannot make the output folder: " + error.message());
}

}  // namespace

int main(int argc, char** argv) {
    platform::cli::CommandLine cli("jsonclassgen", "Writes data classes for the objects of a sample JSON document.");
    CLI::App& app = cli.App();
    std::string sample;
    jsonclassgen::OptionSet checked;
    checked.lang = "cs";
    std::optional<std::string> out;
    bool properties = false, internal = false, noHelper = false, pascalCase = false, nested = false, obfuscation = false,
         singleFile = false, nullable = false, examples = false;

    std::vector<std::string> languages;
    for (const auto& [name, factory] : jsonclassgen::Languages()) languages.push_back(name);

    app.add_option("SAMPLE", sample, "Sample JSON file (an object, or an array of objects); - reads standard input")
        ->required();
    app.add_option("--main-class", checked.mainClass, "Name of the root class and of its file (an identifier)")
        ->required();
    app.add_option("--out", out, "Folder of the output files; without it everything goes to standard output");
    app.add_option("--lang", checked.lang, "Target language: cs, ts, vb, or java (file header only)")
        ->check(CLI::IsMember(languages))
        ->capture_default_str();
    app.add_option("--namespace", checked.ns,
                   "Namespace of the root class (of every class without --secondary-namespace)");
    app.add_option("--secondary-namespace", checked.secondaryNs,
                   "Namespace of the other classes; their files go to a sub-folder");
    app.add_flag("--properties", properties, "Members as properties (cs: with --explicit only; vb: always)");
    app.add_flag("--internal", internal, "Classes visible inside their library only (cs, ts, vb)");
    app.add_flag("--explicit", checked.explicitMode,
                 "Classes read their members themselves through JsonClassHelper (cs only)");
    app.add_flag("--no-helper", noHelper, "Do not write JsonClassHelper.cs (with --explicit and --out only)");
    app.add_flag("--pascal-case", pascalCase, "Pascal-cased member names with the JSON name in an attribute (cs, vb)");
    app.add_flag("--nested", nested, "Nest the other classes in a wrapper class named after the root class (cs, vb)");
    app.add_flag("--obfuscation", obfuscation, "Obfuscation attributes on the classes (cs, vb)");
    app.add_flag("--single-file", singleFile, "All classes in one file, named after the root class (with --out only)");
    app.add_flag("--nullable", nullable, "Every value kind nullable");
    app.add_flag("--examples", examples, "Documentation comments with example values (cs, ts, vb)");
    cli.Note("Options that work only with others:");
    cli.Note("  --explicit only with --lang cs; --no-helper only with --explicit and --out.");
    cli.Note("  --single-file only with --out (standard output is always one text).");
    cli.Note("  --secondary-namespace names a namespace only with --namespace; alone it only names the sub-folder.");
    cli.Note("  --properties in C# only with --explicit.");
    cli.Note("Keys that are no identifiers (spaces, dashes) compile in C# and Visual Basic only with");
    cli.Note("  --pascal-case; a key that some array entries lack stays required, so --explicit reads");
    cli.Note("  such a sample only with --nullable.");
    cli.Note("Example: jsonclassgen order.json --main-class Order --namespace Shop --out generated");
    if (auto code = cli.Parse(argc, argv)) return *code;

    return cli.Run([&] {
        jsonclassgen::CheckOptions(checked);
        const std::string sampleName = sample == "-" ? "standard input" : sample;
        // The generator keeps the only copy of the sample: a large one is never held twice.
        std::string text = ReadSample(sample, sampleName);
        if (out) MakeOutputFolder(*out);

        // Standard output is the text sink: "\n" line ends, no byte-order mark.
        platform::text::StreamTextSink stdoutSink(std::cout);
        JsonClassGenerator generator;
        generator.Example(std::move(text));
        generator.MainClass(checked.mainClass);
        generator.CodeWriter(jsonclassgen::Languages().at(checked.lang)());
        generator.Namespace(checked.ns);
        generator.SecondaryNamespace(checked.secondaryNs);
        generator.UseProperties(properties);
        generator.InternalVisibility(internal);
        generator.ExplicitDeserialization(checked.explicitMode);
        generator.NoHelperClass(noHelper);
        generator.UsePascalCase(pascalCase);
        generator.UseNestedClasses(nested);
        generator.ApplyObfuscationAttributes(obfuscation);
        generator.SingleFile(singleFile);
        generator.AlwaysUseNullableValues(nullable);
        generator.ExamplesInDocumentation(examples);
        if (out)
            generator.TargetFolder(*out);
        else
            generator.OutputStream(&stdoutSink);
        try {
            generator.GenerateClasses();
        } catch (const platform::Exception& e) {
            throw std::runtime_error(jsonclassgen::DescribeRunError(e, generator, sampleName, *generator.Example(),
                                                                    generator.CodeWriter()->DisplayName()));
        }
        std::cout.flush();
        if (!std::cout) throw std::runtime_error("standard output: cannot write to it");
        return platform::cli::kExitOk;
    });
}
