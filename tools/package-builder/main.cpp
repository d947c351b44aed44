// package-builder: builds a package folder (version file, manifest, package files) from a
// source folder, for the CDN or for the application's built-in files.
#include "PackageBuilder.h"

#include <iostream>

#include "platform/cli/CommandLine.h"

#ifndef AOT_BUNDLE_KEY
#error "AOT_BUNDLE_KEY must be defined (the build's scramble key of encrypted bundles)"
#endif
static_assert(AOT_BUNDLE_KEY >= 0 && AOT_BUNDLE_KEY <= 0xFF, "AOT_BUNDLE_KEY is one byte");

int main(int argc, char** argv) {
    platform::cli::CommandLine cli("package-builder", "Builds an asset package folder from a source folder.");
    CLI::App& app = cli.App();
    packagebuilder::BuildSettings settings;
    std::string builtinManifest;
    app.add_option("--package", settings.package, "Package name")->required();
    app.add_option("--pipeline", settings.pipeline, "RawFileBuildPipeline (raw files) or BuiltinBuildPipeline (bundles)")
        ->required()
        ->check(CLI::IsMember({"RawFileBuildPipeline", "BuiltinBuildPipeline"}).description(""))
        ->type_name("PIPELINE");
    app.add_option("--version", settings.version, "Package version")->required();
    app.add_option("--source", settings.source, "Folder of the source files (the files directly in it)")->required();
    app.add_option("--out", settings.out, "Folder to write the package into; made if missing")->required();
    app.add_option("--encrypt", settings.encryptPatterns, "Store source files matching these patterns scrambled")
        ->take_all()
        ->allow_extra_args(false)
        ->type_name("PATTERN");
    app.add_option("--builtin-manifest", builtinManifest, "Built-in file manifest (JSON) to add the package's files to");
    cli.Note("--encrypt works only with --pipeline BuiltinBuildPipeline.");
    cli.Note("--builtin-manifest: an existing file is read first and keeps the entries of other packages.");
    if (auto code = cli.Parse(argc, argv)) return *code;
    if (!builtinManifest.empty()) settings.builtinManifest = builtinManifest;
    settings.key = static_cast<std::uint8_t>(AOT_BUNDLE_KEY);

    return cli.Run([&] {
        if (!settings.encryptPatterns.empty() && settings.pipeline != "BuiltinBuildPipeline")
            throw platform::cli::UsageError("--encrypt works only with --pipeline BuiltinBuildPipeline");
        auto summary = packagebuilder::Build(settings);
        std::cout << "package-builder: " << settings.package << " " << settings.version << ": " << summary.files
                  << " files (" << summary.encrypted << " encrypted) -> " << summary.manifest.string() << std::endl;
        return platform::cli::kExitOk;
    });
}
