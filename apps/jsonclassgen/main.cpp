// jsonclassgen: data classes from a sample JSON document, written to a folder or to standard
// output. A thin command line over JsonClassGenerator; every generator option is a flag.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
// belongs to the file, not to the JSON.
std::string ReadSample(const std::string& path) {
    std::string text;
    std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) throw platform::Exception("Could not open the sample file " + path + ": " + std::strerror(errno));
    // Read straight into the text: a file's size is known up front (one more byte shows the
    // end), so a large sample is neither copied nor grown step by step; a pipe grows in blocks.
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        text.reserve(static_cast<size_t>(info.st_size) + 1);
        Populate(text.data(), text.capacity());
        text.resize(static_cast<size_t>(info.st_size) + 1);
    }
    size_t size = 0;
    for (;;) {
        if (size == text.size()) text.resize(std::max<size_t>(text.size() * 2, 1u << 20));
        const size_t got = std::fread(text.data() + size, 1, text.size() - size, file);
        size += got;
        if (got == 0) break;
    }
    const bool failed = std::ferror(file);
    if (file != stdin) std::fclose(file);
    if (failed)
        throw platform::Exception(path == "-" ? "Could not read the sample from standard input."
                                              : "Could not read the sample file " + path + ".");
    text.resize(size);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

void Fail(const std::string& message) {
    std::cout.flush();
    std::cerr << message << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes data classes for the objects of a sample JSON document."};
    std::string sample;
    std::string mainClass;
    std::optional<std::string> out;
    std::string lang = "cs";
    std::optional<std::string> ns;
    std::optional<std::string> secondaryNs;
    bool properties = false, internal = false, explicitMode = false, noHelper = false, pascalCase = false,
         nested = false, obfuscation = false, singleFile = false, nullable = false, examples = false;

    std::vector<std::string> languages;
    for (const auto& [name, factory] : jsonclassgen::Languages()) languages.push_back(name);

    app.add_option("SAMPLE", sample, "Sample JSON file; - reads standard input")->required();
    app.add_option("--main-class", mainClass, "Name of the root class")->required();
    app.add_option("--out", out, "Folder of the output files; without it the output goes to standard output");
    app.add_option("--lang", lang, "Target language")->check(CLI::IsMember(languages));
    app.add_option("--namespace", ns, "Namespace of the root class");
    app.add_option("--secondary-namespace", secondaryNs, "Namespace of the other classes");
    app.add_flag("--properties", properties, "Members as properties");
    app.add_flag("--internal", internal, "Classes visible inside their library only");
    app.add_flag("--explicit", explicitMode, "Classes read their members themselves (C# only)");
    app.add_flag("--no-helper", noHelper, "Do not write JsonClassHelper.cs");
    app.add_flag("--pascal-case", pascalCase, "Pascal-cased member names with the JSON name in an attribute");
    app.add_flag("--nested", nested, "Nest the classes in a wrapper class named after the root class");
    app.add_flag("--obfuscation", obfuscation, "Obfuscation attributes on the classes");
    app.add_flag("--single-file", singleFile, "All classes in one file");
    app.add_flag("--nullable", nullable, "Every value kind nullable");
    app.add_flag("--examples", examples, "Documentation comments with example values");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 1;
    }

    // Standard output is the text sink: "\n" line ends, no byte-order mark.
    platform::text::StreamTextSink stdoutSink(std::cout);
    try {
        JsonClassGenerator generator;
        generator.Example(ReadSample(sample));
        generator.MainClass(mainClass);
        generator.CodeWriter(jsonclassgen::Languages().at(lang)());
        generator.Namespace(ns);
        generator.SecondaryNamespace(secondaryNs);
        generator.UseProperties(properties);
        generator.InternalVisibility(internal);
        generator.ExplicitDeserialization(explicitMode);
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
        generator.GenerateClasses();
    } catch (const platform::Exception& e) {
        // An error without a message of its own shows its kind ("invalid cast").
        Fail(e.Message().empty() ? e.Kind() : e.Message());
        return 1;
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "Could not write to standard output.\n";
        return 1;
    }
    return 0;
}
