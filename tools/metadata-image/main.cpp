// metadata-image: writes the metadata library image of one library from a list of its
// types (one a line; blank lines and lines starting with '#' are skipped).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/code/MetadataImage.h"
#include "platform/errors/Exceptions.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes a metadata library image"};
    std::string library, typesFile, output;
    app.add_option("--library", library, "Library name, as the image is looked up (mscorlib.dll)")->required();
    app.add_option("--types", typesFile, "File listing the library's types")->required()->check(CLI::ExistingFile);
    app.add_option("--output", output, "Image file to write")->required();
    CLI11_PARSE(app, argc, argv);

    platform::code::MetadataImage image;
    image.library = library;
    std::ifstream in(typesFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        auto last = line.find_last_not_of(" \t");
        image.types.push_back(line.substr(first, last - first + 1));
    }
    if (in.bad()) {
        std::cerr << "metadata-image: cannot read " << typesFile << "\n";
        return 1;
    }
    std::string bytes;
    try {
        bytes = image.Write();
    } catch (const platform::Exception& e) {
        std::cerr << "metadata-image: " << typesFile << ": " << e.what() << "\n";
        return 1;
    }
    // Written beside and renamed, so that a failed run leaves no half image for the build.
    std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::cerr << "metadata-image: cannot write " << temporary << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << "metadata-image: cannot rename " << temporary << " to " << output << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
