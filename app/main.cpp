#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "App.h"
#include "AppOptions.h"
#include "LayoutCheck.h"
#include "engine/analytics/LocalEventStore.h"
#include "engine/authoring/ContentReference.h"
#include "engine/authoring/ContentSchema.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/FontMetrics.h"

namespace {

int CheckContent(const std::string& folder) {
    tarn::Log::SetStderrEnabled(false);
    tarn::Runtime checker;
    // Installed as the runtime's library, as in a game run, so that fields naming files of their own
    // (skeletons, sounds) find them in this folder.
    tarn::ContentErrors errors = tarn::ContentLibrary::Install(checker, folder).CheckAll();
    for (const auto& error : errors) std::printf("%s\n", error.ToString().c_str());
    return errors.empty() ? 0 : 1;
}

int DumpAnalytics(const std::string& file) {
    std::vector<tarn::StoredEvent> events;
    std::string error;
    if (!tarn::LocalEventStore::ReadFile(file, events, error)) {
        std::fprintf(stderr, "cannot read analytics file %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    for (const auto& event : events) std::printf("%s\n", tarn::LocalEventStore::ToJsonLine(event).c_str());
    return 0;
}

int WriteReference(const std::string& folder) {
    std::string error;
    if (!tarn::WriteContentReference(folder, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int WriteSchema(const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << tarn::ContentSchemaText();
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write the content schema to %s\n", file.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = AppOptions::Parse(argc, argv, options)) return *exitCode;
    // The game's own fonts, so that text looks and measures the same on every machine.
    tarn::FontMetrics::UseFontFolder(options.contentDir + "/fonts");
    if (!options.referenceDir.empty() || !options.schemaFile.empty()) {
        int failed = options.referenceDir.empty() ? 0 : WriteReference(options.referenceDir);
        if (!options.schemaFile.empty() && !failed)
            failed = WriteSchema(options.schemaFile);
        return failed;
    }
    if (!options.checkContent.empty()) return CheckContent(options.checkContent);
    if (options.checkLayout) return LayoutCheck::Run(options.contentDir, options.deviceGiven ? options.device : "");
    if (!options.dumpAnalytics.empty()) return DumpAnalytics(options.dumpAnalytics);
#ifdef __EMSCRIPTEN__
    // The page's frame callback keeps using the game after main returns.
    static App* game = new App(std::move(options));
    return game->Run();
#else
    return App(std::move(options)).Run();
#endif
}
