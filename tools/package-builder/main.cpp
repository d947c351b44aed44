// package-builder: builds a package folder (version file, manifest, package files) from a
// source folder, for the CDN or for the application's built-in files.
#include "PackageBuilder.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

#ifndef AOT_BUNDLE_KEY
#error "AOT_BUNDLE_KEY must be defined (the build's scramble key of encrypted bundles)"
#endif
static_assert(AOT_BUNDLE_KEY >= 0 && AOT_BUNDLE_KEY <= 0xFF, "AOT_BUNDLE_KEY is one byte");

int main(int argc, char** argv) {
    CLI::App app{"Builds an asset package folder"};
    packagebuilder::BuildSettings settings;
    std::string builtinManifest;
    app.add_option("--package", settings.package, "Package name")->required();
    app.add_option("--pipeline", settings.pipeline, "RawFileBuildPipeline or BuiltinBuildPipeline")
        ->required()
        ->check(CLI::IsMember({"RawFileBuildPipeline", "BuiltinBuildPipeline"}));
    app.add_option("--version", settings.version, "Package version")->required();
    app.add_option("--source", settings.source, "Folder of the source files")->required();
    app.add_option("--out", settings.out, "Folder to write the package into")->required();
    app.add_option("--encrypt", settings.encryptPatterns, "Store matching source files scrambled (builtin pipeline)")
        ->take_all()
        ->allow_extra_args(false);
    app.add_option("--builtin-manifest", builtinManifest, "Built-in file manifest to add the package's files to");
    CLI11_PARSE(app, argc, argv);
    if (!builtinManifest.empty()) settings.builtinManifest = builtinManifest;
    settings.key = static_cast<std::uint8_t>(AOT_BUNDLE_KEY);

    try {
        auto summary = packagebuilder::Build(settings);
        std::cout << "package-builder: " << settings.package << " " << settings.version << ": " << summary.files
                  << " files (" << summary.encrypted << " encrypted) -> " << summary.manifest.string() << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "package-builder: error: " << e.what() << std::endl;
        return 1;
    }
}
