// Writes keys <prefix><i> = i into a preference store, one after another, and prints each i once
// its set has returned, until it is killed. A third argument sets the store's log size limit.
#include <cstdio>
#include <string>

#include "engine/prefs/PreferenceStore.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s STORE-FILE KEY-PREFIX [WAL-LIMIT-BYTES]\n", argv[0]);
        return 2;
    }
    tarn::SqliteCheckpointPolicy policy;
    if (argc == 4) policy.walLimitBytes = std::stoll(argv[3]);
    auto store = tarn::PreferenceStore::Open(argv[1], {}, policy);
    const std::string prefix = argv[2];
    for (int i = 0; i < 100000000; ++i) {
        store->SetInt(prefix + std::to_string(i), i);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
