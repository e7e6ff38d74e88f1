// Writes keys <prefix><i> = i into a preference store, one after another, and prints each i once
// its set has returned, until it is killed.
#include <cstdio>
#include <string>

#include "engine/prefs/PreferenceStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s STORE-FILE KEY-PREFIX\n", argv[0]);
        return 2;
    }
    auto store = tarn::PreferenceStore::Open(argv[1]);
    const std::string prefix = argv[2];
    for (int i = 0; i < 100000000; ++i) {
        store->SetInt(prefix + std::to_string(i), i);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
