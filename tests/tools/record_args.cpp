// Stands in for the system's link opener: writes its arguments, one per line, to the file named by
// TARN_RECORD_ARGS_OUT, so a test can see exactly what the engine started it with.
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    const char* out = std::getenv("TARN_RECORD_ARGS_OUT");
    if (!out) return 2;
    std::ofstream file(out, std::ios::binary);
    file << argc - 1 << '\n';
    for (int i = 1; i < argc; ++i) file << argv[i] << '\n';
    return file ? 0 : 1;
}
