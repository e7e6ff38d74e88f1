// Opens both stores in FOLDER (prefs.sqlite and analytics.sqlite) at the wall-clock moment START
// (nanoseconds since the epoch), so that several copies started together open at once; writes
// "opened<ID>" to each and exits 0 when both are on disk, else prints the log and exits 1.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/analytics/LocalEventStore.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER START-NANOSECONDS ID\n", argv[0]);
        return 2;
    }
    tarn::Log::SetStderrEnabled(false);
    const std::filesystem::path folder = argv[1];
    std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::nanoseconds(std::stoll(argv[2]))));
    auto prefs = tarn::PreferenceStore::Open(folder / "prefs.sqlite");
    auto events = tarn::LocalEventStore::Open(folder / "analytics.sqlite");
    prefs->SetInt(std::string("opened") + argv[3], 1);
    events->LogEvent(std::string("opened") + argv[3]);
    if (!prefs->InMemory() && !events->InMemory()) return 0;
    for (const auto& entry : tarn::Log::Entries()) std::printf("%s\n", entry.text.c_str());
    return 1;
}
